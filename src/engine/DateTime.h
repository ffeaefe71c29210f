// A date and time of day on a wall clock, to the millisecond, from the year 1 to 9999: now (local
// or UTC), today, a date from its parts, adding years to milliseconds, the difference of two as a
// TimeSpan, comparison, the parts, and text by a pattern ("yyyy-MM-dd HH:mm:ss", "yyyy年MM月dd日",
// "dddd") with Chinese or English names (DateTimeFormat). It holds no time zone: the difference of
// a local and a UTC time is the zone's offset. Immutable; what makes a new one returns it shared,
// as scripts hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "engine/Describe.h"

namespace qel::engine {

class TimeSpan;

class DateTime {
public:
    enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
    BOOST_DESCRIBE_NESTED_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)
    // The names of months and days in text; the numbers are those of LanguageManager.Language.
    enum class Language { Chinese = 0, English = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Language, Chinese, English)

    QEL_CLASS(DateTime, (),
              (get_Now, get_UtcNow, get_Today, get_Year, get_Month, get_Day, get_Hour, get_Minute, get_Second,
               get_Millisecond, get_DayOfWeek, get_DayOfYear, get_Date, AddYears, AddMonths, AddDays, AddHours,
               AddMinutes, AddSeconds, AddMilliseconds, Subtract, CompareTo, Equals, Compare,
               (std::string() const)ToString, (std::string(std::string_view) const)ToString,
               (std::string(std::string_view, Language) const)ToString),
              (), ())

    // Throws std::out_of_range naming the part that is not a date or time of day (month 13,
    // February 30, hour 24, ...).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    // For scripts: `native.DateTime(year, month, day [, hour [, minute [, second [, millisecond]]]])`.
    static std::shared_ptr<DateTime> Create(int year, int month, int day, std::optional<int> hour,
                                            std::optional<int> minute, std::optional<int> second,
                                            std::optional<int> millisecond);

    // The local time of the machine's zone.
    static std::shared_ptr<DateTime> get_Now();
    static std::shared_ptr<DateTime> get_UtcNow();
    // Now's date at midnight.
    static std::shared_ptr<DateTime> get_Today();
    // Milliseconds since the epoch, UTC, on the runtime's wall clock (which a recorded run's replay
    // reads again); the machine's without a runtime.
    static std::int64_t UtcMilliseconds();
    // Milliseconds since the epoch, UTC, on the machine's clock, whatever the runtime replays.
    static std::int64_t MachineUtcMilliseconds();

    int get_Year() const;
    int get_Month() const;
    int get_Day() const;
    int get_Hour() const;
    int get_Minute() const;
    int get_Second() const;
    int get_Millisecond() const;
    DayOfWeek get_DayOfWeek() const;
    // 1 for the 1st of January.
    int get_DayOfYear() const;
    // The same date at midnight.
    std::shared_ptr<DateTime> get_Date() const;

    // Whole months and years keep the day when the month has it, else take the month's last day
    // (31 January + 1 month = 29 February 2024). Every Add throws std::out_of_range when the
    // result leaves the years 1 to 9999; fractions of a unit count, rounded to the millisecond.
    [[nodiscard]] std::shared_ptr<DateTime> AddYears(int years) const;
    [[nodiscard]] std::shared_ptr<DateTime> AddMonths(int months) const;
    [[nodiscard]] std::shared_ptr<DateTime> AddDays(double days) const;
    [[nodiscard]] std::shared_ptr<DateTime> AddHours(double hours) const;
    [[nodiscard]] std::shared_ptr<DateTime> AddMinutes(double minutes) const;
    [[nodiscard]] std::shared_ptr<DateTime> AddSeconds(double seconds) const;
    [[nodiscard]] std::shared_ptr<DateTime> AddMilliseconds(double milliseconds) const;
    // This minus other: positive when other is earlier.
    [[nodiscard]] std::shared_ptr<TimeSpan> Subtract(const DateTime& other) const;

    // -1, 0 or 1 as this is earlier than, the same as or later than other.
    [[nodiscard]] int CompareTo(const DateTime& other) const;
    bool Equals(const DateTime& other) const { return CompareTo(other) == 0; }
    static int Compare(const DateTime& a, const DateTime& b) { return a.CompareTo(b); }

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    // By the pattern, with Chinese names.
    std::string ToString(std::string_view pattern) const;
    std::string ToString(std::string_view pattern, Language language) const;

    // Milliseconds since 1970-01-01 00:00 on the same wall clock; negative before.
    std::int64_t SinceEpoch() const { return sinceEpoch_; }

private:
    struct Epoch {
        std::int64_t milliseconds;
    };
    explicit DateTime(Epoch at);
    static std::shared_ptr<DateTime> At(std::int64_t milliseconds, const char* operation);
    std::shared_ptr<DateTime> Plus(double amount, std::int64_t unit, const char* operation) const;
    // Days since 1970-01-01, and the milliseconds into that day.
    std::int64_t Days() const;
    std::int64_t MillisecondOfDay() const;

    std::int64_t sinceEpoch_ = 0;
};

} // namespace qel::engine
