/*
 * Tests a text against Lua's name rules with plain ASCII comparisons, so the locale has no say,
 * and then against the reserved words.
 */
#include "binding/LuaName.h"

#include <algorithm>
#include <array>

namespace qel {
namespace {

constexpr std::array<std::string_view, 22> Reserved = {"and",   "break", "do",   "else", "elseif", "end",    "false", "for",
                                                       "function", "goto", "if", "in",   "local",  "nil",    "not",   "or",
                                                       "repeat", "return", "then", "true", "until", "while"};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

bool IsLuaName(std::string_view text)
{
    // The empty test comes first because front() of an empty view is undefined.
    if (text.empty() || !IsLetter(text.front()))
        return false;
    if (!std::ranges::all_of(text, [](char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }))
        return false;
    // Case counts, as it does in Lua: "end" is refused, "End" passes.
    return std::ranges::find(Reserved, text) == Reserved.end();
}

} // namespace qel
