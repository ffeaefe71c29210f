// Text built piece by piece: scripts append text, numbers and lines, insert and remove parts, and
// take the whole text at the end, in time that grows with the text's length, not with the number
// of pieces squared. Positions and lengths count characters (UTF-8 sequences), from 0. Scripts
// hold one as a shared object (`native.StringBuilder()`); not for use from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Describe.h"

namespace qel::engine {

class StringBuilder {
    QEL_CLASS(StringBuilder, (),
              ((void(std::string_view))Append, (void(std::int64_t))Append, (void(double))Append,
               (void())AppendLine, (void(std::string_view))AppendLine, Insert, Remove, Clear, get_Length, ToString),
              (), ())

    StringBuilder() = default;
    explicit StringBuilder(std::string text);
    // For scripts: `native.StringBuilder()` or `native.StringBuilder(text)`.
    static std::shared_ptr<StringBuilder> Create(std::optional<std::string> text);

    void Append(std::string_view text);
    // Integers in decimal; other numbers in the shortest text that reads back as the same number.
    void Append(std::int64_t number);
    void Append(double number);
    // Ends the line with "\n".
    void AppendLine();
    void AppendLine(std::string_view text);
    // Before the character at index; index = Length appends. Throws std::out_of_range otherwise.
    void Insert(std::int64_t index, std::string_view text);
    // length characters from startIndex; throws std::out_of_range when they are not all there.
    void Remove(std::int64_t startIndex, std::int64_t length);
    void Clear();
    // In characters.
    std::int64_t get_Length() const { return static_cast<std::int64_t>(length_); }
    const std::string& ToString() const { return text_; }

private:
    // The byte offset of the character at index (0..Length), for the message the operation's name.
    std::size_t ByteOffset(std::int64_t index, const char* operation) const;
    void AppendCounted(std::string_view text);

    std::string text_;
    std::size_t length_ = 0;
};

} // namespace qel::engine
