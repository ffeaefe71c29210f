/*
 * Converts launch values: JSON to text, and decimal text to an integer or none.
 */
#include "launch/LaunchValue.h"

#include <charconv>

namespace qel {

std::string JsonTextForm(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

std::optional<std::int32_t> ParseDecimal32(std::string_view text)
{
    // from_chars accepts "-" but not "+", so one plus is stripped below; without this check "+-5"
    // would read as -5.
    if (text.starts_with("+-"))
        return std::nullopt;
    if (text.starts_with('+'))
        text.remove_prefix(1);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses "12a", the error check 2147483648.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

} // namespace qel
