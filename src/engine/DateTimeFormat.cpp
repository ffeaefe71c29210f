/*
 * Builds the text in one pass over the pattern, where each step takes a quoted text, an escaped
 * character or a run of one repeated character and appends to the same string. Runs go to Field,
 * which writes through Number, Fraction or the name tables, or returns false so that Format copies
 * the run unchanged. A refused pattern throws, so no partly built text reaches the caller.
 */
#include "engine/DateTimeFormat.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

namespace qel::engine {
namespace {

// Field uses positions directly: index 0 is January, Sunday and the half before noon, so the order
// within each table matters.
struct Names {
    std::array<const char*, 12> months;
    std::array<const char*, 12> shortMonths;
    std::array<const char*, 7> days;
    std::array<const char*, 7> shortDays;
    std::array<const char*, 2> halves; // before and after noon
    std::array<const char*, 2> shortHalves;
};

constexpr Names Chinese{
    {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
    {"周日", "周一", "周二", "周三", "周四", "周五", "周六"},
    {"上午", "下午"},
    {"上", "下"},
};

constexpr Names English{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"AM", "PM"},
    {"A", "P"},
};

[[noreturn]] void Refuse(std::string_view pattern, std::string_view why)
{
    throw std::invalid_argument(fmt::format("DateTime.ToString: the pattern \"{}\" {}", pattern, why));
}

// run is a minimum width, never a limit: 5 with run 2 gives 05, while 2024 with run 3 stays 2024.
void Number(std::string& out, int value, std::size_t run)
{
    out += run >= 2 ? fmt::format("{:0{}}", value, run) : fmt::format("{}", value);
}

std::string Fraction(int millisecond, std::size_t run)
{
    // Three digits and four zeros make the seven that f can ask for. 45 ms becomes 0450000, and a
    // run of 2 cuts it to 04 without rounding.
    std::string digits = fmt::format("{:03}0000", millisecond);
    return digits.substr(0, run);
}

// Appends the field of `run` letters `letter`; false when the letter is no field.
bool Field(std::string& out, const DateTime& date, const Names& names, char letter, std::size_t run,
           std::string_view pattern)
{
    const std::size_t half = date.get_Hour() < 12 ? 0 : 1;
    switch (letter) {
    case 'y':
        if (run <= 2)
            Number(out, date.get_Year() % 100, run);
        else
            Number(out, date.get_Year(), run);
        return true;
    case 'M':
        // Three letters take the short name, four or more the full one. Months count from 1 and
        // the tables from 0, hence the subtraction.
        if (run <= 2)
            Number(out, date.get_Month(), run);
        else
            out += (run == 3 ? names.shortMonths : names.months)[static_cast<std::size_t>(date.get_Month() - 1)];
        return true;
    case 'd':
        if (run <= 2)
            Number(out, date.get_Day(), run);
        else
            out += (run == 3 ? names.shortDays : names.days)[static_cast<std::size_t>(date.get_DayOfWeek())];
        return true;
    case 'H':
        // The width is capped at two, so HHHH reads the same as HH; only the year pads further.
        Number(out, date.get_Hour(), std::min<std::size_t>(run, 2));
        return true;
    case 'h':
        // Hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 = 12, and hour 13 gives 1.
        Number(out, (date.get_Hour() + 11) % 12 + 1, std::min<std::size_t>(run, 2));
        return true;
    case 'm':
        Number(out, date.get_Minute(), std::min<std::size_t>(run, 2));
        return true;
    case 's':
        Number(out, date.get_Second(), std::min<std::size_t>(run, 2));
        return true;
    case 'f':
        if (run > 7)
            Refuse(pattern, "has more than seven f");
        out += Fraction(date.get_Millisecond(), run);
        return true;
    case 't':
        out += (run == 1 ? names.shortHalves : names.halves)[half];
        return true;
    default:
        return false;
    }
}

} // namespace

std::string DateTimeFormat::Format(const DateTime& date, std::string_view pattern, DateTime::Language language)
{
    // Every language other than English gets the Chinese names.
    const Names& names = language == DateTime::Language::English ? English : Chinese;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so the other kind, or a backslash, can
            // stand inside it.
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos)
                Refuse(pattern, fmt::format("has no closing {} for the one at position {}", c, i));
            out += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 == pattern.size())
                Refuse(pattern, "ends with a \\");
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        // yyyyMM splits into a run of 4 and a run of 2. A run is at least 1, so the loop always
        // advances.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (!Field(out, date, names, c, run, pattern))
            out += pattern.substr(i, run);
        i += run;
    }
    return out;
}

} // namespace qel::engine
