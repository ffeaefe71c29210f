// The times of a scored step: texts of milliseconds since the Unix epoch, read as 64-bit decimal
// integers for arithmetic (spaces around and a "+" sign allowed, as for any bound number). A text
// that is empty or not such a number has no value; where group times are compared it counts as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qel {

struct StepTime {
    // The text as a 64-bit decimal integer; none when it is not one.
    static std::optional<std::int64_t> Parse(std::string_view text);
    // Parse, or 0: how a time that is not a number takes part in a comparison.
    static std::int64_t OrZero(std::string_view text);
    // (end - start) / 1000 in whole seconds, truncating toward zero; none when a time is not a
    // number or the difference does not fit.
    static std::optional<std::int64_t> SecondsBetween(std::string_view start, std::string_view end);
};

} // namespace qel
