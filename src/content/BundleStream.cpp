/*
 * Delivers a scrambled file as plain bytes through the standard stream interface. The inner buffer
 * reads a block from the file, XORs it in place and hands it out; every seek drops that block, so
 * the next read fetches from the new place. Since the key is the same for each byte, no position
 * has to be tracked for de-scrambling.
 */
#include "content/BundleStream.h"

#include <stdexcept>

namespace qel {

// A size of 0 becomes 1, because an empty buffer could never receive a byte and would look like
// the end of the file.
BundleStream::Buffer::Buffer(const std::filesystem::path& path, std::ios::openmode mode, std::uint8_t key, std::size_t size)
    : key_(key), buffer_(std::max<std::size_t>(size, 1))
{
    if (mode & std::ios::out)
        throw std::invalid_argument("BundleStream: " + path.string() + " can only be opened for reading");
    if (!file_.open(path, mode | std::ios::in | std::ios::binary))
        throw std::runtime_error("BundleStream: cannot open " + path.string());
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

BundleStream::Buffer::int_type BundleStream::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::streamsize got = file_.sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    for (std::streamsize i = 0; i < got; ++i)
        buffer_[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]) ^ key_);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    // to_int_type keeps a 0xFF byte distinct from eof.
    return got > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

BundleStream::Buffer::pos_type BundleStream::Buffer::seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which)
{
    // The file stands past what is still buffered; a relative seek counts from the reader's place.
    if (direction == std::ios::cur)
        offset -= egptr() - gptr();
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return file_.pubseekoff(offset, direction, which);
}

BundleStream::Buffer::pos_type BundleStream::Buffer::seekpos(pos_type position, std::ios::openmode which)
{
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return file_.pubseekpos(position, which);
}

BundleStream::BundleStream(const std::filesystem::path& path, std::ios::openmode mode, std::uint8_t key)
    : BundleStream(path, mode, key, DefaultBufferSize)
{
}

BundleStream::BundleStream(const std::filesystem::path& path, std::ios::openmode mode, std::uint8_t key, std::size_t bufferSize)
    : std::istream(nullptr), buffer_(path, mode, key, bufferSize)
{
    // The base is constructed before buffer_, so the buffer can be attached only here; this also
    // clears the bad state left by the null buffer.
    rdbuf(&buffer_);
}

std::size_t BundleStream::Read(std::span<char> array, std::size_t offset, std::size_t count)
{
    // Subtracting instead of adding offset and count avoids an overflow that would pass the check.
    if (offset > array.size() || count > array.size() - offset)
        throw std::out_of_range("BundleStream::Read: offset and count lie outside the array");
    read(array.data() + offset, static_cast<std::streamsize>(count));
    const auto got = static_cast<std::size_t>(gcount());
    // A short read sets eofbit and failbit; clearing them keeps the stream usable, while badbit
    // stays.
    if (eof())
        clear(rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    return got;
}

} // namespace qel
