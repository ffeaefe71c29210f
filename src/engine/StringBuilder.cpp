/*
 * Stores UTF-8 bytes together with a running character count, so the length is known without a
 * scan. The appending methods go through AppendCounted, which updates both; Insert and Remove
 * first turn character positions into byte offsets with ByteOffset, walking from the start of the
 * text.
 */
#include "engine/StringBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace qel::engine {
namespace {

bool StartsCharacter(char byte)
{
    // UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9), C3 masks to C0 and counts; A9
    // masks to 80 and does not.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), &StartsCharacter));
}

} // namespace

// The count reads the member text_, which is declared and so initialized first; the parameter has
// been moved from by then.
StringBuilder::StringBuilder(std::string text) : text_(std::move(text)), length_(CharacterCount(text_)) {}

std::shared_ptr<StringBuilder> StringBuilder::Create(std::optional<std::string> text)
{
    return std::make_shared<StringBuilder>(std::move(text).value_or(std::string()));
}

void StringBuilder::AppendCounted(std::string_view text)
{
    text_.append(text);
    length_ += CharacterCount(text);
}

void StringBuilder::Append(std::string_view text)
{
    AppendCounted(text);
}

void StringBuilder::Append(std::int64_t number)
{
    AppendCounted(fmt::format("{}", number));
}

void StringBuilder::Append(double number)
{
    AppendCounted(fmt::format("{}", number));
}

void StringBuilder::AppendLine()
{
    AppendCounted("\n");
}

void StringBuilder::AppendLine(std::string_view text)
{
    AppendCounted(text);
    AppendCounted("\n");
}

std::size_t StringBuilder::ByteOffset(std::int64_t index, const char* operation) const
{
    if (index < 0 || index > get_Length())
        throw std::out_of_range(fmt::format("StringBuilder.{}: position {} is not from 0 to the length {}", operation,
                                            index, get_Length()));
    if (index == get_Length())
        return text_.size();
    std::size_t offset = 0;
    // Each pass steps over one lead byte and its continuation bytes. For index 2 in "aéb" the
    // offset goes from 0 to 1, then over both bytes of "é" to 3.
    for (std::int64_t passed = 0; passed < index; ++passed)
        do
            ++offset;
        while (offset < text_.size() && !StartsCharacter(text_[offset]));
    return offset;
}

void StringBuilder::Insert(std::int64_t index, std::string_view text)
{
    // ByteOffset throws on a bad index before the text or the count changes.
    text_.insert(ByteOffset(index, "Insert"), text);
    length_ += CharacterCount(text);
}

void StringBuilder::Remove(std::int64_t startIndex, std::int64_t length)
{
    // Subtracting from the length, with both values known not to be negative, avoids the overflow
    // that startIndex + length could have.
    if (length < 0 || startIndex < 0 || startIndex > get_Length() - length)
        throw std::out_of_range(fmt::format("StringBuilder.Remove: {} characters from position {} are not all within "
                                            "the length {}",
                                            length, startIndex, get_Length()));
    const std::size_t from = ByteOffset(startIndex, "Remove");
    // Remove(1, 1) on "aéb" gives the bytes 1 to 3: two bytes go, but the length drops by one.
    const std::size_t to = ByteOffset(startIndex + length, "Remove");
    text_.erase(from, to - from);
    length_ -= static_cast<std::size_t>(length);
}

void StringBuilder::Clear()
{
    text_.clear();
    length_ = 0;
}

} // namespace qel::engine
