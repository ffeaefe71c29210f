/*
 * Turns time texts into integers; OrZero and SecondsBetween both go through Parse, so they accept
 * the same texts.
 */
#include "scoring/StepTime.h"

#include <charconv>

#include "engine/TextTrim.h"

namespace qel {

std::optional<std::int64_t> StepTime::Parse(std::string_view text)
{
    text = engine::Trimmed(text);
    // from_chars takes a minus but no plus, so "+5" loses its sign here, while "+-5" keeps it and
    // fails.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early, as in "12a", counts as failure.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::int64_t StepTime::OrZero(std::string_view text)
{
    return Parse(text).value_or(0);
}

std::optional<std::int64_t> StepTime::SecondsBetween(std::string_view start, std::string_view end)
{
    const auto from = Parse(start);
    const auto to = Parse(end);
    if (!from || !to)
        return std::nullopt;
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(*to, *from, &difference))
        return std::nullopt;
    return difference / 1000;
}

} // namespace qel
