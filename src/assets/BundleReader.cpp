/*
 * Reads a bundle container through a seekable stream. The constructor measures the container and
 * loads its index into a map, checking each entry's bounds, so that Read only has to look up a
 * name, seek and copy. Both go through ReadExactly, which turns a short read into an AssetError.
 * Reads move the shared stream position.
 */
#include "assets/BundleReader.h"

#include <algorithm>
#include <vector>

#include "assets/AssetError.h"
#include "assets/BundleFormat.h"

namespace qel::assets {
namespace {

// The first byte is the lowest: 01 02 00 00 gives 1 + 2 * 256 = 513. Going through unsigned char
// keeps bytes from 0x80 up from being sign-extended.
template <class T>
T LittleEndian(const char* bytes)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

} // namespace

// A readChunk of 0 is raised to 1, since empty pieces would keep ReadExactly looping forever.
// length_ must be set before ReadIndex, which checks entries against it.
BundleReader::BundleReader(std::unique_ptr<std::istream> stream, std::uint64_t offset, std::string origin,
                           std::size_t readChunk)
    : stream_(std::move(stream)), offset_(offset), origin_(std::move(origin)), readChunk_(std::max<std::size_t>(readChunk, 1))
{
    stream_->seekg(0, std::ios::end);
    const auto end = stream_->tellg();
    if (end < 0 || static_cast<std::uint64_t>(end) < offset_)
        throw AssetError(origin_ + ": bundle is shorter than its leading offset");
    length_ = static_cast<std::uint64_t>(end) - offset_;
    stream_->seekg(static_cast<std::streamoff>(offset_));
    ReadIndex();
}

void BundleReader::ReadExactly(char* into, std::uint64_t size, std::string_view what)
{
    // With 65536-byte chunks, 150000 bytes are read as 65536, 65536 and 18928.
    for (std::uint64_t done = 0; done < size;) {
        const auto piece = std::min<std::uint64_t>(readChunk_, size - done);
        stream_->read(into + done, static_cast<std::streamsize>(piece));
        if (static_cast<std::uint64_t>(stream_->gcount()) != piece)
            throw AssetError(origin_ + ": bundle is truncated in " + std::string(what));
        done += piece;
    }
}

void BundleReader::ReadIndex()
{
    char head[12];
    ReadExactly(head, sizeof head, "its header");
    if (std::string_view(head, 8) != bundle_format::Magic)
        throw AssetError(origin_ + ": not a bundle (wrong magic)");
    const auto count = LittleEndian<std::uint32_t>(head + 8);
    if (count > bundle_format::MaxEntries)
        throw AssetError(origin_ + ": bundle index is damaged (entry count)");
    for (std::uint32_t i = 0; i < count; ++i) {
        char lengthBytes[4];
        ReadExactly(lengthBytes, 4, "its index");
        const auto nameLength = LittleEndian<std::uint32_t>(lengthBytes);
        if (nameLength == 0 || nameLength > bundle_format::MaxNameLength)
            throw AssetError(origin_ + ": bundle index is damaged (name length)");
        std::string name(nameLength, '\0');
        ReadExactly(name.data(), nameLength, "its index");
        char spanBytes[16];
        ReadExactly(spanBytes, 16, "its index");
        const Span span{LittleEndian<std::uint64_t>(spanBytes), LittleEndian<std::uint64_t>(spanBytes + 8)};
        // Subtracting avoids the overflow that offset + size could have. In a container of 100
        // bytes, offset 90 with size 20 fails because 20 > 10.
        if (span.offset > length_ || span.size > length_ - span.offset)
            throw AssetError(origin_ + ": entry " + name + " lies outside the bundle");
        if (!index_.emplace(std::move(name), span).second)
            throw AssetError(origin_ + ": bundle index lists an entry twice");
    }
}

std::optional<std::string> BundleReader::Read(std::string_view entry)
{
    auto found = index_.find(entry);
    if (found == index_.end())
        return std::nullopt;
    // An earlier short read leaves error bits set that would make the seek fail.
    stream_->clear();
    stream_->seekg(static_cast<std::streamoff>(offset_ + found->second.offset));
    std::string bytes(found->second.size, '\0');
    ReadExactly(bytes.data(), bytes.size(), std::string(entry));
    return bytes;
}

} // namespace qel::assets
