// Cutting blanks off both ends of a text, for readers of outside text (answers, headers, version
// files, values from scripts). The view points into the text given.
#pragma once

#include <string_view>

namespace qel::engine {

inline constexpr std::string_view AsciiSpace = " \t\n\r\v\f";

[[nodiscard]] inline std::string_view Trimmed(std::string_view text, std::string_view blanks = AsciiSpace)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace qel::engine
