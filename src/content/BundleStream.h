// A read-only file stream over a bundle scrambled with the stream method: every byte it delivers
// is the stored byte XORed with the key, nothing else changes (seeking works as on the file).
// Made by GameDecryptionServices for one bundle read and owned by the reader; one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <span>
#include <vector>

namespace qel {

class BundleStream final : public std::istream {
public:
    static constexpr std::size_t DefaultBufferSize = 4096;

    // Throws std::runtime_error naming the file when it cannot be opened. The mode always
    // includes reading and binary; writing is refused.
    BundleStream(const std::filesystem::path& path, std::ios::openmode mode, std::uint8_t key);
    BundleStream(const std::filesystem::path& path, std::ios::openmode mode, std::uint8_t key, std::size_t bufferSize);
    BundleStream(const BundleStream&) = delete;
    BundleStream& operator=(const BundleStream&) = delete;

    // Reads up to count bytes into array at offset (which must fit), de-scrambled; returns how
    // many the file delivered (0 at its end). Bytes of array outside those are left as they were.
    std::size_t Read(std::span<char> array, std::size_t offset, std::size_t count);

private:
    class Buffer final : public std::streambuf {
    public:
        Buffer(const std::filesystem::path& path, std::ios::openmode mode, std::uint8_t key, std::size_t size);

    protected:
        int_type underflow() override;
        pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;
        pos_type seekpos(pos_type position, std::ios::openmode which) override;

    private:
        std::filebuf file_;
        std::uint8_t key_;
        std::vector<char> buffer_;
    };

    Buffer buffer_;
};

} // namespace qel
