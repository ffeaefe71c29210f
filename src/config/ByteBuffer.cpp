/*
 * Decodes and encodes compact integers, whose first byte tells by its leading one bits how many
 * bytes follow, high byte first. Strings and lists are built on them as a length or count followed
 * by the content. Reads check the bytes left before they move the position and report the offset
 * where the value starts; writes append at the end and leave the position alone.
 */
#include "config/ByteBuffer.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <utf8cpp/utf8.h>

#include "config/ByteBufferError.h"

namespace qel {
namespace {

// Total length of a compact integer, from its first byte.
std::size_t CompactLength(std::uint8_t first)
{
    // Each further leading one bit adds a byte: 0xxxxxxx is one byte, 10xxxxxx two, 110xxxxx
    // three, 1110xxxx four, 1111xxxx five.
    if (first < 0x80)
        return 1;
    if (first < 0xC0)
        return 2;
    if (first < 0xE0)
        return 3;
    if (first < 0xF0)
        return 4;
    return 5;
}

// Mask of the value bits that the first byte carries; the five-byte form keeps none.
std::uint32_t FirstByteMask(std::size_t length)
{
    static constexpr std::uint32_t masks[] = {0x7F, 0x3F, 0x1F, 0x0F, 0x00};
    return masks[length - 1];
}

} // namespace

std::int32_t ByteBuffer::ReadLongSize()
{
    const std::size_t start = position_;
    if (Remaining() == 0)
        throw ByteBufferError(start, fmt::format("compact integer at byte {} is past the end of the data", start));
    const std::size_t length = CompactLength(bytes_[start]);
    if (Remaining() < length)
        throw ByteBufferError(start, fmt::format("compact integer at byte {} needs {} bytes, {} left", start, length,
                                                 Remaining()));
    // Bytes 0x81 0x2C have length 2: the mask 0x3F leaves 1, and (1 << 8) | 0x2C gives 300.
    std::uint32_t value = bytes_[start] & FirstByteMask(length);
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 8) | bytes_[start + i];
    position_ += length;
    // A five-byte value with its top bit set turns negative here; ReadLength and ReadString refuse
    // it.
    return static_cast<std::int32_t>(value);
}

std::int32_t ByteBuffer::ReadLength(std::string_view what)
{
    const std::size_t start = position_;
    const std::int32_t length = ReadSize();
    if (length < 0)
        throw ByteBufferError(start, fmt::format("{} at byte {} has the negative length {}", what, start, length));
    return length;
}

void ByteBuffer::ThrowBadString(std::size_t start, std::int32_t length) const
{
    if (length < 0)
        throw ByteBufferError(start, fmt::format("string at byte {} has the negative length {}", start, length));
    throw ByteBufferError(start, fmt::format("string at byte {} of length {} runs past the end ({} left)", start,
                                             length, Remaining()));
}

std::string_view ByteBuffer::Corrected(std::string_view text)
{
    // The entry is filled before a view of it is returned, and it stays until the buffer goes.
    std::string& corrected = replaced_.emplace_front();
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(corrected));
    return corrected;
}

std::vector<std::string_view> ByteBuffer::ReadStringList()
{
    const auto announced = static_cast<std::size_t>(ReadLength("list"));
    // Bounds the reserve below, so that a corrupt count cannot ask for more entries than there are
    // bytes.
    const std::size_t count = std::min(announced, Remaining());
    std::vector<std::string_view> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(ReadString());
    return list;
}

void ByteBuffer::WriteSize(std::size_t value)
{
    if (value > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error(fmt::format("size {} does not fit a table file's 32-bit count", value));
    // Smallest value that needs the next form, and each form's first-byte prefix.
    static constexpr std::uint32_t limits[] = {0x80, 0x4000, 0x200000, 0x10000000};
    static constexpr std::uint8_t prefixes[] = {0x00, 0x80, 0xC0, 0xE0, 0xF0};
    const auto v = static_cast<std::uint32_t>(value);
    std::size_t length = 1;
    while (length < 5 && v >= limits[length - 1])
        ++length;
    // The five-byte form keeps no value bits in its first byte.
    const std::size_t following = length == 5 ? 4 : length - 1;
    std::uint8_t first = prefixes[length - 1];
    // For 300 (0x12C) the length is 2 and one byte follows: the first byte is 0x80 | 0x01 = 0x81,
    // then comes 0x2C.
    if (length < 5)
        first |= static_cast<std::uint8_t>(v >> (8 * following));
    bytes_.push_back(first);
    for (std::size_t i = following; i-- > 0;)
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteBuffer::WriteString(std::string_view text)
{
    WriteSize(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

} // namespace qel
