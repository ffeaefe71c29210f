// Dates and times: text by pattern against known texts (a leap day, midnight, before 1970, the
// year 1), arithmetic across a month's and a year's end, differences and their totals, the
// parts, comparison, the clock in a fixed zone, and the errors that name what is wrong.
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

using namespace qel::engine;
using Language = DateTime::Language;

namespace {

struct FormatCase {
    DateTime date;
    const char* pattern;
    Language language;
    const char* text;
};

const DateTime leapDay(2024, 2, 29, 13, 5, 9, 7);
const DateTime midnight(2025, 1, 1);
const DateTime before1970(1969, 12, 31, 23, 59, 59, 999);

const FormatCase formatCases[] = {
    {leapDay, "yyyy-MM-dd HH:mm:ss", Language::Chinese, "2024-02-29 13:05:09"},
    {leapDay, "yyyy年MM月dd日", Language::Chinese, "2024年02月29日"},
    {leapDay, "HH:mm", Language::English, "13:05"},
    {leapDay, "dddd", Language::Chinese, "星期四"},
    {leapDay, "dddd", Language::English, "Thursday"},
    {leapDay, "ddd", Language::Chinese, "周四"},
    {leapDay, "ddd, d MMM yyyy", Language::English, "Thu, 29 Feb 2024"},
    {leapDay, "MMMM", Language::Chinese, "二月"},
    {leapDay, "MMMM", Language::English, "February"},
    {leapDay, "yy/M/d H:m:s", Language::English, "24/2/29 13:5:9"},
    {leapDay, "h:mm tt", Language::English, "1:05 PM"},
    {leapDay, "tt h点", Language::Chinese, "下午 1点"},
    {leapDay, "ss.fff f ffff", Language::English, "09.007 0 0070"},
    {leapDay, "'Day' d \"of\" M, \\y", Language::English, "Day 29 of 2, y"},
    {leapDay, "yyyy-M-d", Language::Chinese, "2024-2-29"},
    {midnight, "yyyy-MM-dd HH:mm:ss", Language::Chinese, "2025-01-01 00:00:00"},
    {midnight, "hh:mm tt dddd", Language::English, "12:00 AM Wednesday"},
    {midnight, "t", Language::Chinese, "上"},
    {before1970, "yyyy-MM-dd HH:mm:ss.fff", Language::Chinese, "1969-12-31 23:59:59.999"},
    {before1970, "dddd", Language::English, "Wednesday"},
    {DateTime(1900, 3, 1), "yyyy年M月d日 dddd", Language::Chinese, "1900年3月1日 星期四"},
    {DateTime(1, 1, 1), "yyyy-MM-dd dddd", Language::English, "0001-01-01 Monday"},
    {DateTime(9999, 12, 31, 23, 59, 59, 999), "yyyy-MM-dd HH:mm:ss.fff", Language::English, "9999-12-31 23:59:59.999"},
};

TEST(DateTimeTest, FormatsByPatternInChineseAndEnglish)
{
    for (const FormatCase& c : formatCases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.date.ToString(c.pattern, c.language), c.text);
    }
    EXPECT_EQ(leapDay.ToString(), "2024-02-29 13:05:09");
    EXPECT_EQ(leapDay.ToString("dddd"), "星期四");
}

TEST(DateTimeTest, ABrokenPatternFailsNamingIt)
{
    for (const char* pattern : {"'open", "HH\\", "ss.ffffffff"}) {
        SCOPED_TRACE(pattern);
        try {
            (void)leapDay.ToString(pattern);
            ADD_FAILURE() << "formatted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + pattern + "\""), std::string::npos) << e.what();
        }
    }
}

struct AddCase {
    const char* what;
    DateTime from;
    std::shared_ptr<DateTime> (*add)(const DateTime&);
    const char* to;
};

const AddCase addCases[] = {
    {"a day over a month's end", DateTime(2024, 1, 31, 8), [](const DateTime& d) { return d.AddDays(1); }, "2024-02-01 08:00:00.000"},
    {"onto a leap day", DateTime(2024, 2, 28), [](const DateTime& d) { return d.AddDays(1); }, "2024-02-29 00:00:00.000"},
    {"past February without one", DateTime(2023, 2, 28), [](const DateTime& d) { return d.AddDays(1); }, "2023-03-01 00:00:00.000"},
    {"minutes over a year's end", DateTime(2024, 12, 31, 23, 30), [](const DateTime& d) { return d.AddMinutes(45); }, "2025-01-01 00:15:00.000"},
    {"a second back over a year's end", midnight, [](const DateTime& d) { return d.AddSeconds(-1); }, "2024-12-31 23:59:59.000"},
    {"hours back over a month's end", DateTime(2024, 3, 1, 6), [](const DateTime& d) { return d.AddHours(-30); }, "2024-02-29 00:00:00.000"},
    {"half a day", DateTime(2024, 12, 31, 18), [](const DateTime& d) { return d.AddDays(0.5); }, "2025-01-01 06:00:00.000"},
    {"a millisecond back to 1969", DateTime(1970, 1, 1), [](const DateTime& d) { return d.AddMilliseconds(-1); }, "1969-12-31 23:59:59.999"},
    {"a month onto a shorter one", DateTime(2024, 1, 31, 9), [](const DateTime& d) { return d.AddMonths(1); }, "2024-02-29 09:00:00.000"},
    {"months back over a year's end", DateTime(2024, 1, 15), [](const DateTime& d) { return d.AddMonths(-2); }, "2023-11-15 00:00:00.000"},
    {"a year from a leap day", leapDay, [](const DateTime& d) { return d.AddYears(1); }, "2025-02-28 13:05:09.007"},
    {"the date of a time", leapDay, [](const DateTime& d) { return d.get_Date(); }, "2024-02-29 00:00:00.000"},
};

TEST(DateTimeTest, ArithmeticCrossesMonthAndYearEnds)
{
    for (const AddCase& c : addCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.add(c.from)->ToString("yyyy-MM-dd HH:mm:ss.fff"), c.to);
    }
}

TEST(DateTimeTest, TheDifferenceIsATimeSpanWithItsPartsAndTotals)
{
    const auto span = DateTime(2025, 1, 1).Subtract(DateTime(2024, 12, 30, 11, 59, 30, 500));
    EXPECT_EQ(span->get_Days(), 1);
    EXPECT_EQ(span->get_Hours(), 12);
    EXPECT_EQ(span->get_Minutes(), 0);
    EXPECT_EQ(span->get_Seconds(), 29);
    EXPECT_EQ(span->get_Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span->get_TotalHours(), 36 + 29.5 / 3600);
    EXPECT_DOUBLE_EQ(span->get_TotalSeconds(), 36 * 3600 + 29.5);
    EXPECT_EQ(span->ToString(), "1.12:00:29.500");

    const auto february = DateTime(2024, 3, 1).Subtract(DateTime(2024, 2, 1));
    EXPECT_DOUBLE_EQ(february->get_TotalDays(), 29);
    const auto back = DateTime(2024, 2, 1).Subtract(DateTime(2024, 2, 1, 0, 30));
    EXPECT_EQ(back->get_Minutes(), -30);
    EXPECT_DOUBLE_EQ(back->get_TotalMinutes(), -30);
    EXPECT_EQ(back->ToString(), "-00:30:00");
    EXPECT_EQ(back->CompareTo(*february), -1);
}

TEST(DateTimeTest, PartsAndComparison)
{
    EXPECT_EQ(leapDay.get_Year(), 2024);
    EXPECT_EQ(leapDay.get_Month(), 2);
    EXPECT_EQ(leapDay.get_Day(), 29);
    EXPECT_EQ(leapDay.get_Hour(), 13);
    EXPECT_EQ(leapDay.get_Minute(), 5);
    EXPECT_EQ(leapDay.get_Second(), 9);
    EXPECT_EQ(leapDay.get_Millisecond(), 7);
    EXPECT_EQ(leapDay.get_DayOfWeek(), DateTime::DayOfWeek::Thursday);
    EXPECT_EQ(leapDay.get_DayOfYear(), 60);
    EXPECT_EQ(before1970.get_DayOfYear(), 365);
    EXPECT_EQ(before1970.CompareTo(midnight), -1);
    EXPECT_EQ(midnight.CompareTo(before1970), 1);
    EXPECT_TRUE(leapDay.Equals(*DateTime(2024, 2, 29).AddMilliseconds(13 * 3600000 + 5 * 60000 + 9007)));
    EXPECT_EQ(DateTime::Compare(leapDay, leapDay), 0);
}

TEST(DateTimeTest, NowIsTheLocalClockAndUtcNowTheUniversalOne)
{
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    ::setenv("TZ", "CST-8", 1); // eight hours east, no daylight saving, no zone files needed
    ::tzset();
    const auto utc = DateTime::get_UtcNow();
    const auto local = DateTime::get_Now();
    const auto today = DateTime::get_Today();
    saved ? ::setenv("TZ", previous.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
    EXPECT_NEAR(local->Subtract(*utc)->get_TotalHours(), 8, 0.01);
    EXPECT_TRUE(today->Equals(*local->get_Date()) || today->Equals(*local->get_Date()->AddDays(1)));
    EXPECT_EQ(today->get_Hour() + today->get_Minute() + today->get_Second() + today->get_Millisecond(), 0);
}

TEST(DateTimeTest, WhatIsNoDateFailsNamingIt)
{
    struct Broken {
        void (*make)();
        const char* message;
    };
    const Broken cases[] = {
        {[] { DateTime(2023, 2, 29); }, "day 29 is not from 1 to 28 (2023-02)"},
        {[] { DateTime(2024, 13, 1); }, "month 13 is not from 1 to 12"},
        {[] { DateTime(0, 1, 1); }, "year 0 is not from 1 to 9999"},
        {[] { DateTime(2024, 1, 1, 24); }, "hour 24 is not from 0 to 23"},
        {[] { (void)DateTime(9999, 12, 31, 12).AddDays(1); }, "DateTime.AddDays: the result is not within the years 1 to 9999"},
        {[] { (void)DateTime(1, 1, 1).AddMonths(-1); }, "DateTime.AddMonths: the result is not within the years 1 to 9999"},
        {[] { (void)DateTime(2024, 1, 1).AddSeconds(1e300); }, "DateTime.AddSeconds: 1e+300 is not a span"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.make();
            ADD_FAILURE() << "made";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
