// Reads entries out of one bundle container: the index is read when the reader opens, each
// entry by seek and read when asked. Owns its stream; one reader per use, main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qel::assets {

class BundleReader {
public:
    // origin names the bundle in errors; the container starts at offset in stream; entries are
    // read readChunk bytes at a time. Throws AssetError when the header or the index is damaged.
    BundleReader(std::unique_ptr<std::istream> stream, std::uint64_t offset, std::string origin,
                 std::size_t readChunk = DefaultReadChunk);

    static constexpr std::size_t DefaultReadChunk = 1 << 16;

    bool Contains(std::string_view entry) const { return index_.find(entry) != index_.end(); }
    // The entry's bytes, or none when the bundle has no such entry.
    std::optional<std::string> Read(std::string_view entry);

private:
    struct Span {
        std::uint64_t offset;
        std::uint64_t size;
    };
    void ReadIndex();
    void ReadExactly(char* into, std::uint64_t size, std::string_view what);

    std::unique_ptr<std::istream> stream_;
    std::uint64_t offset_;
    std::string origin_;
    std::size_t readChunk_;
    std::uint64_t length_ = 0;
    std::map<std::string, Span, std::less<>> index_;
};

} // namespace qel::assets
