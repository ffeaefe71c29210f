// A length of time to the millisecond, positive or negative: the difference of two DateTime
// values, with its parts (days, hours, minutes, seconds, milliseconds, each with the span's sign)
// and its totals in each unit. Immutable; scripts hold one as a shared object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Describe.h"

namespace qel::engine {

class TimeSpan {
    QEL_CLASS(TimeSpan, (),
              (get_Days, get_Hours, get_Minutes, get_Seconds, get_Milliseconds, get_TotalDays, get_TotalHours,
               get_TotalMinutes, get_TotalSeconds, get_TotalMilliseconds, CompareTo, ToString),
              (), ())

    explicit TimeSpan(std::int64_t milliseconds) : milliseconds_(milliseconds) {}

    // Whole days; the other parts are what is left, below a day, an hour, ...
    std::int64_t get_Days() const { return milliseconds_ / MillisecondsPerDay; }
    int get_Hours() const { return static_cast<int>(milliseconds_ / MillisecondsPerHour % 24); }
    int get_Minutes() const { return static_cast<int>(milliseconds_ / MillisecondsPerMinute % 60); }
    int get_Seconds() const { return static_cast<int>(milliseconds_ / 1000 % 60); }
    int get_Milliseconds() const { return static_cast<int>(milliseconds_ % 1000); }
    double get_TotalDays() const { return static_cast<double>(milliseconds_) / MillisecondsPerDay; }
    double get_TotalHours() const { return static_cast<double>(milliseconds_) / MillisecondsPerHour; }
    double get_TotalMinutes() const { return static_cast<double>(milliseconds_) / MillisecondsPerMinute; }
    double get_TotalSeconds() const { return static_cast<double>(milliseconds_) / 1000; }
    double get_TotalMilliseconds() const { return static_cast<double>(milliseconds_); }

    // -1, 0 or 1 as this span is shorter than, as long as or longer than other.
    int CompareTo(const TimeSpan& other) const;
    // "[-][d.]hh:mm:ss[.fff]": "1.02:03:04", "-00:30:00", "00:00:01.500".
    std::string ToString() const;

    std::int64_t InMilliseconds() const { return milliseconds_; }

    static constexpr std::int64_t MillisecondsPerMinute = 60'000;
    static constexpr std::int64_t MillisecondsPerHour = 3'600'000;
    static constexpr std::int64_t MillisecondsPerDay = 86'400'000;

private:
    std::int64_t milliseconds_;
};

} // namespace qel::engine
