/*
 * Holds a moment as one signed count of milliseconds from 1970-01-01 00:00 and works out the
 * calendar parts from it on request, through the day arithmetic of std::chrono. Dates given as
 * parts are checked by the public constructor; clock readings and computed dates go through At,
 * which checks the range. Days, hours and smaller units are added as spans of fixed length by
 * Plus, while years become months, whose length depends on the calendar.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/DateTimeFormat.h"
#include "engine/Runtime.h"
#include "engine/TimeSpan.h"

namespace qel::engine {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t PerDay = TimeSpan::MillisecondsPerDay;
constexpr const char* DefaultPattern = "yyyy-MM-dd HH:mm:ss";

// Day 0 is 1970-01-01, and earlier dates are negative. Nothing is checked here, so callers pass
// only dates that exist.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    const chr::sys_days days{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)}};
    return days.time_since_epoch().count();
}

chr::year_month_day CivilFromDays(std::int64_t days)
{
    return chr::year_month_day{chr::sys_days{chr::days{days}}};
}

// The first and the last millisecond of the years 1 to 9999.
const std::int64_t Earliest = DaysFromCivil(1, 1, 1) * PerDay;
const std::int64_t Latest = DaysFromCivil(10000, 1, 1) * PerDay - 1;

// Rounds down where plain division rounds towards zero. One millisecond before 1970 is -1, which
// must fall on day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void CheckPart(const char* part, int value, int first, int last)
{
    if (value < first || value > last)
        throw std::out_of_range(fmt::format("DateTime: {} {} is not from {} to {}", part, value, first, last));
}

int DaysInMonth(int year, int month)
{
    return static_cast<int>(static_cast<unsigned>((chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last).day()));
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    CheckPart("year", year, 1, 9999);
    CheckPart("month", month, 1, 12);
    // Needs a valid year and month, hence their checks come first. February gives 29 in 2024 and
    // 28 in 2023.
    const int days = DaysInMonth(year, month);
    if (day < 1 || day > days)
        throw std::out_of_range(fmt::format("DateTime: day {} is not from 1 to {} ({}-{:02})", day, days, year, month));
    CheckPart("hour", hour, 0, 23);
    CheckPart("minute", minute, 0, 59);
    CheckPart("second", second, 0, 59);
    CheckPart("millisecond", millisecond, 0, 999);
    sinceEpoch_ = DaysFromCivil(year, month, day) * PerDay + hour * TimeSpan::MillisecondsPerHour +
                  minute * TimeSpan::MillisecondsPerMinute + second * 1000 + millisecond;
}

// Takes the count unchecked; At has tested the range before it gets here.
DateTime::DateTime(Epoch at) : sinceEpoch_(at.milliseconds) {}

std::shared_ptr<DateTime> DateTime::Create(int year, int month, int day, std::optional<int> hour,
                                           std::optional<int> minute, std::optional<int> second,
                                           std::optional<int> millisecond)
{
    return std::make_shared<DateTime>(year, month, day, hour.value_or(0), minute.value_or(0), second.value_or(0),
                                      millisecond.value_or(0));
}

std::shared_ptr<DateTime> DateTime::At(std::int64_t milliseconds, const char* operation)
{
    if (milliseconds < Earliest || milliseconds > Latest)
        throw std::out_of_range(fmt::format("DateTime.{}: the result is not within the years 1 to 9999", operation));
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    return std::shared_ptr<DateTime>(new DateTime(Epoch{milliseconds}));
}

std::int64_t DateTime::UtcMilliseconds()
{
    if (Runtime::HasCurrent())
        return Runtime::Current().WallClockMilliseconds();
    return MachineUtcMilliseconds();
}

std::int64_t DateTime::MachineUtcMilliseconds()
{
    return chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<DateTime> DateTime::get_Now()
{
    const std::int64_t utc = UtcMilliseconds();
    // Rounded down, so that a time before 1970 falls in the second that contains it.
    const std::time_t seconds = FloorDiv(utc, 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        throw std::runtime_error("DateTime.Now: the local time zone cannot be read");
    // The offset is in seconds east of UTC and holds for this very moment, daylight saving
    // included. A zone at UTC+8 adds 28,800,000 milliseconds, so the stored count reads as the
    // local wall clock.
    return At(utc + local.tm_gmtoff * 1000, "Now");
}

std::shared_ptr<DateTime> DateTime::get_UtcNow()
{
    return At(UtcMilliseconds(), "UtcNow");
}

std::shared_ptr<DateTime> DateTime::get_Today()
{
    return get_Now()->get_Date();
}

std::int64_t DateTime::Days() const
{
    return FloorDiv(sinceEpoch_, PerDay);
}

std::int64_t DateTime::MillisecondOfDay() const
{
    // From 0 to 86,399,999 even before 1970, because Days rounds down: a count of -1 is day -1 and
    // millisecond 86,399,999, read as 23:59:59.999. The time parts below rely on this to use plain
    // division and remainder.
    return sinceEpoch_ - Days() * PerDay;
}

int DateTime::get_Year() const
{
    return static_cast<int>(CivilFromDays(Days()).year());
}

int DateTime::get_Month() const
{
    return static_cast<int>(static_cast<unsigned>(CivilFromDays(Days()).month()));
}

int DateTime::get_Day() const
{
    return static_cast<int>(static_cast<unsigned>(CivilFromDays(Days()).day()));
}

int DateTime::get_Hour() const
{
    return static_cast<int>(MillisecondOfDay() / TimeSpan::MillisecondsPerHour);
}

int DateTime::get_Minute() const
{
    return static_cast<int>(MillisecondOfDay() / TimeSpan::MillisecondsPerMinute % 60);
}

int DateTime::get_Second() const
{
    return static_cast<int>(MillisecondOfDay() / 1000 % 60);
}

int DateTime::get_Millisecond() const
{
    return static_cast<int>(MillisecondOfDay() % 1000);
}

DateTime::DayOfWeek DateTime::get_DayOfWeek() const
{
    // The encoding counts from Sunday as 0, as the enum does; day 0, a Thursday, gives 4.
    return static_cast<DayOfWeek>(chr::weekday{chr::sys_days{chr::days{Days()}}}.c_encoding());
}

int DateTime::get_DayOfYear() const
{
    // The difference is 0 on 1 January, hence the 1 added; 1 February gives 31 + 1 = 32.
    return static_cast<int>(Days() - DaysFromCivil(get_Year(), 1, 1) + 1);
}

std::shared_ptr<DateTime> DateTime::get_Date() const
{
    return At(Days() * PerDay, "Date");
}

std::shared_ptr<DateTime> DateTime::AddMonths(int months) const
{
    // Months counted from January of the year 0, in 64 bits so that no int argument can overflow
    // the sum. January 2024 less one month is 24288 - 1 = 24287; dividing by 12 gives the year
    // 2023 with 11 left over, which is December.
    const std::int64_t monthIndex = static_cast<std::int64_t>(get_Year()) * 12 + (get_Month() - 1) + months;
    const std::int64_t year = FloorDiv(monthIndex, 12);
    if (year < 1 || year > 9999)
        throw std::out_of_range("DateTime.AddMonths: the result is not within the years 1 to 9999");
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    // A shortened day is not remembered: 31 January 2024 plus a month is 29 February, and a month
    // back from there is 29 January.
    const int day = std::min(get_Day(), DaysInMonth(static_cast<int>(year), month));
    return At(DaysFromCivil(static_cast<int>(year), month, day) * PerDay + MillisecondOfDay(), "AddMonths");
}

std::shared_ptr<DateTime> DateTime::AddYears(int years) const
{
    // Keeps the product below within an int. No larger step could stay in range, and a smaller one
    // that leaves it is caught by AddMonths, whose name the error then bears.
    if (years < -10000 || years > 10000)
        throw std::out_of_range("DateTime.AddYears: the result is not within the years 1 to 9999");
    return AddMonths(years * 12);
}

std::shared_ptr<DateTime> DateTime::Plus(double amount, std::int64_t unit, const char* operation) const
{
    // Rounded to the nearest millisecond, halves away from zero: 1.5 days become 129,600,000,
    // while 0.0004 seconds become 0 and leave the time as it was.
    const double milliseconds = std::round(amount * static_cast<double>(unit));
    // Beyond the span of the years 1 to 9999 the sum could overflow; it is out of range anyway.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > static_cast<double>(Latest - Earliest))
        throw std::out_of_range(fmt::format("DateTime.{}: {} is not a span within the years 1 to 9999", operation, amount));
    return At(sinceEpoch_ + static_cast<std::int64_t>(milliseconds), operation);
}

std::shared_ptr<DateTime> DateTime::AddDays(double days) const
{
    return Plus(days, PerDay, "AddDays");
}

std::shared_ptr<DateTime> DateTime::AddHours(double hours) const
{
    return Plus(hours, TimeSpan::MillisecondsPerHour, "AddHours");
}

std::shared_ptr<DateTime> DateTime::AddMinutes(double minutes) const
{
    return Plus(minutes, TimeSpan::MillisecondsPerMinute, "AddMinutes");
}

std::shared_ptr<DateTime> DateTime::AddSeconds(double seconds) const
{
    return Plus(seconds, 1000, "AddSeconds");
}

std::shared_ptr<DateTime> DateTime::AddMilliseconds(double milliseconds) const
{
    return Plus(milliseconds, 1, "AddMilliseconds");
}

std::shared_ptr<TimeSpan> DateTime::Subtract(const DateTime& other) const
{
    return std::make_shared<TimeSpan>(sinceEpoch_ - other.sinceEpoch_);
}

int DateTime::CompareTo(const DateTime& other) const
{
    // Compares wall clock readings, so a local and a UTC time taken at the same moment differ by
    // the zone's offset.
    return sinceEpoch_ < other.sinceEpoch_ ? -1 : sinceEpoch_ > other.sinceEpoch_ ? 1 : 0;
}

std::string DateTime::ToString() const
{
    return ToString(DefaultPattern, Language::Chinese);
}

std::string DateTime::ToString(std::string_view pattern) const
{
    return ToString(pattern, Language::Chinese);
}

std::string DateTime::ToString(std::string_view pattern, Language language) const
{
    return DateTimeFormat::Format(*this, pattern, language);
}

} // namespace qel::engine
