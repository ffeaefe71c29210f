/*
 * Builds the text of a Lua chunk by appending to one string that starts as "return {". Each field
 * call writes a name, a value and a trailing comma, while OpenList and OpenElement raise a shared
 * depth counter that Close lowers. The calls return the object so that they can be chained, and
 * their order is the order of the fields in the text. Chunk closes a copy, so writing can go on
 * afterwards.
 */
#include "scoring/LuaSourceText.h"

#include <cmath>

#include <fmt/format.h>

namespace qel {

// Bytes from 0x80 up are copied unchanged, so UTF-8 text passes through as it is.
std::string LuaSourceText::Literal(std::string_view value)
{
    std::string literal;
    literal.reserve(value.size() + 2);
    literal += '\'';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'')
            literal += '\\';
        // A line break followed by 7 becomes \0107, which Lua reads as byte 10 and then the
        // character 7.
        if (byte < 0x20 || byte == 0x7f) {
            // Three digits always, so that a digit after it is not read as part of the escape.
            literal += fmt::format("\\{:03d}", byte);
            continue;
        }
        literal += c;
    }
    literal += '\'';
    return literal;
}

// The name is written without quoting or checks, so it must be a valid Lua identifier and not a
// reserved word.
void LuaSourceText::Name(std::string_view name)
{
    text_ += name;
    text_ += '=';
}

LuaSourceText& LuaSourceText::Text(std::string_view name, std::string_view value)
{
    Name(name);
    text_ += Literal(value);
    text_ += ',';
    return *this;
}

LuaSourceText& LuaSourceText::Number(std::string_view name, std::int64_t value)
{
    Name(name);
    text_ += fmt::format("{},", value);
    return *this;
}

LuaSourceText& LuaSourceText::Number(std::string_view name, double value)
{
    Name(name);
    // Lua has no literal for NaN or infinity, so these are written as divisions that yield them.
    if (std::isnan(value))
        text_ += "0/0,";
    else if (std::isinf(value))
        text_ += value > 0 ? "1/0," : "-1/0,";
    else
        text_ += fmt::format("{},", value); // the shortest form that reads back the same
    return *this;
}

LuaSourceText& LuaSourceText::OpenList(std::string_view name)
{
    Name(name);
    text_ += '{';
    ++open_;
    return *this;
}

LuaSourceText& LuaSourceText::OpenElement()
{
    text_ += '{';
    ++open_;
    return *this;
}

LuaSourceText& LuaSourceText::Close()
{
    // At depth 0 only the outer table is open; Chunk ends that one, so a surplus Close adds
    // nothing.
    if (open_ > 0) {
        text_ += "},";
        --open_;
    }
    return *this;
}

std::string LuaSourceText::Chunk() const
{
    std::string chunk = text_;
    for (int i = 0; i < open_; ++i)
        chunk += "},";
    chunk += '}';
    return chunk;
}

} // namespace qel
