// The bytes of one table file with a read position, and the encoder that writes the same format:
// compact unsigned integers, UTF-8 strings and lists of strings. A string read views the buffer's
// own bytes (or a corrected copy the buffer keeps), so that a table holding its buffer reads its
// texts without copying them. A buffer belongs to whoever builds the table from it; it is not
// shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Utf8.h"

namespace qel {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    // A compact unsigned integer taken as a signed 32-bit count (the five-byte form can be negative).
    // The one-byte form, which most lengths take, is read here; the longer ones out of line.
    std::int32_t ReadSize()
    {
        if (position_ < bytes_.size() && bytes_[position_] < 0x80) [[likely]]
            return bytes_[position_++];
        return ReadLongSize();
    }
    // A length-prefixed UTF-8 text; invalid sequences read as U+FFFD, as a UTF-8 decoder gives them.
    // The view stays valid as long as this buffer, moved or not (never as long as a copy of it).
    std::string_view ReadString()
    {
        const std::size_t start = position_;
        const std::int32_t length = ReadSize();
        if (length < 0 || static_cast<std::size_t>(length) > Remaining()) [[unlikely]]
            ThrowBadString(start, length);
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + position_),
                                    static_cast<std::size_t>(length));
        position_ += text.size();
        if (engine::IsValidUtf8(text)) [[likely]]
            return text;
        return Corrected(text);
    }
    // A counted list of strings, viewed as ReadString views them; the count is cut to the bytes
    // left, since each element needs one.
    std::vector<std::string_view> ReadStringList();

    // Appends in the shortest form; sizes above the signed 32-bit range are refused.
    void WriteSize(std::size_t value);
    void WriteString(std::string_view text);
    // Any list of texts; a braced list is one of views.
    template <class List = std::vector<std::string_view>>
    void WriteStringList(const List& list)
    {
        WriteSize(list.size());
        for (const auto& text : list)
            WriteString(text);
    }

private:
    std::int32_t ReadLongSize();
    std::int32_t ReadLength(std::string_view what);
    // Names the string at start whose length is negative or runs past the end.
    [[noreturn]] void ThrowBadString(std::size_t start, std::int32_t length) const;
    // A copy of text with its invalid sequences replaced, kept by this buffer.
    std::string_view Corrected(std::string_view text);

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    // The texts that needed their invalid sequences replaced; a list never moves its elements.
    std::forward_list<std::string> replaced_;
};

} // namespace qel
