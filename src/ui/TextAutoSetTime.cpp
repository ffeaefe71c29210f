/*
 * Parses a textual offset, applies it to the current time and writes the resulting date into up to
 * two text components. Start drives it all, once; OffsetDate picks the number type by unit, so
 * that Parsed accepts fractions only where the unit allows them. OffsetDate and DateText are
 * static and use no component state, which lets other date texts share them.
 */
#include "ui/TextAutoSetTime.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "engine/GameObject.h"

namespace qel {
namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <class T>
T Parsed(const std::string& offset, const char* kind, const std::string& where)
{
    std::string_view text = Trimmed(offset);
    // std::from_chars accepts a minus sign but no plus, so "+3" has to lose its sign first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "3 days" fails, and so does "1.5" for years, where the int
    // parse stops at the point. An empty or blank offset fails as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("{}: TimeOffset \"{}\" is not {}", where, offset, kind));
    return value;
}

} // namespace

TextAutoSetTime::TextAutoSetTime()
{
    QEL_HOTFIX_CTOR(void());
}

void TextAutoSetTime::Start()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Start);
    if (TimeText == nullptr)
        TimeText = get_gameObject().GetComponent<engine::Text>();
    const std::string where = "TextAutoSetTime on \"" + get_gameObject().GetPath() + "\"";
    // The offset is parsed only for a text that is set, so with neither present a malformed one
    // goes unnoticed.
    if (TimeText != nullptr)
        TimeText->text = DateText(*OffsetDate(MyTimeType, TimeOffset, where));
    if (TextPro != nullptr)
        TextPro->text = DateText(*OffsetDate(MyTimeType, TimeOffset, where));
}

std::shared_ptr<engine::DateTime> TextAutoSetTime::OffsetDate(TimeType type, const std::string& offset,
                                                              const std::string& where)
{
    const auto now = engine::DateTime::get_Now();
    switch (type) {
    case TimeType::Year:
        return now->AddYears(Parsed<int>(offset, "a whole number of years", where));
    case TimeType::Mouth:
        return now->AddMonths(Parsed<int>(offset, "a whole number of months", where));
    case TimeType::Day:
        return now->AddDays(Parsed<double>(offset, "a number of days", where));
    case TimeType::Hours:
        return now->AddHours(Parsed<double>(offset, "a number of hours", where));
    case TimeType::Minutes:
        return now->AddMinutes(Parsed<double>(offset, "a number of minutes", where));
    case TimeType::Seconds:
        return now->AddSeconds(Parsed<double>(offset, "a number of seconds", where));
    }
    // Reached only by a value outside the enumerators; the time then stays unshifted and the
    // offset unparsed.
    return now;
}

std::string TextAutoSetTime::DateText(const engine::DateTime& date)
{
    // The time of day is dropped, so an offset in hours shows only when it crosses midnight: 23:00
    // plus 2 hours gives the next day.
    return fmt::format("{}-{}-{}", date.get_Year(), date.get_Month(), date.get_Day());
}

} // namespace qel
