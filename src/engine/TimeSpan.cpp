/*
 * Orders spans by signed milliseconds and formats them as text.
 */
#include "engine/TimeSpan.h"

#include <cstdlib>

#include <fmt/format.h>

namespace qel::engine {

int TimeSpan::CompareTo(const TimeSpan& other) const
{
    return milliseconds_ < other.milliseconds_ ? -1 : milliseconds_ > other.milliseconds_ ? 1 : 0;
}

std::string TimeSpan::ToString() const
{
    // The sign is written once, from the whole span, and the parts by magnitude: -1500 ms gives
    // "-00:00:01.500", though its hours are 0.
    std::string text = milliseconds_ < 0 ? "-" : "";
    if (get_Days() != 0)
        text += fmt::format("{}.", std::llabs(get_Days()));
    text += fmt::format("{:02}:{:02}:{:02}", std::abs(get_Hours()), std::abs(get_Minutes()), std::abs(get_Seconds()));
    if (get_Milliseconds() != 0)
        text += fmt::format(".{:03}", std::abs(get_Milliseconds()));
    return text;
}

} // namespace qel::engine
