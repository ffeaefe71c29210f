/*
 * Converts a BindValue to a number, a bool or text by testing which alternative it holds. An empty
 * result means that the held type has no conversion to the target, that text does not parse, or
 * that a number does not fit an int. Numeric text goes through Parsed, whose from_chars ignores
 * the locale.
 */
#include "binding/BindConvert.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/TextTrim.h"
namespace qel {
namespace {

using engine::Trimmed;

// Parses all of text as T; an explicit "+" sign is accepted, as a written number may carry one.
template <class T>
std::optional<T> Parsed(std::string_view text)
{
    text = Trimmed(text);
    // from_chars accepts no leading plus, so it is removed here. The test for a minus keeps "+-5"
    // refused, which would otherwise parse as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure, so "12px" gives nothing rather than 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> InRange(double rounded)
{
    // The range test must precede the cast, which is undefined for a double that does not fit.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt; // NaN fails both tests
    return static_cast<std::int32_t>(rounded);
}

// Only text is lowered, so word must be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return true;
}

// NaN and infinities are handled before the integer cast, which is undefined for them. Negative
// zero takes the whole-number path and prints as "0".
std::string NumberText(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    // Whole numbers print as integers while doubles hold them exactly.
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15)
        return fmt::format("{}", static_cast<std::int64_t>(d));
    // Prints the shortest digits that read back as the same double, so 0.1 stays "0.1".
    return fmt::format("{}", d);
}

} // namespace

std::optional<std::int32_t> ToInt(const BindValue& v)
{
    const BindValue::Value& value = v.Get();
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // Too large a value, such as 3000000000, gives nothing instead of wrapping.
        if (!std::in_range<std::int32_t>(*i))
            return std::nullopt;
        return static_cast<std::int32_t>(*i);
    }
    if (const auto* d = std::get_if<double>(&value))
        return InRange(std::nearbyint(*d)); // the default rounding mode: halves to even
    // Text must be a whole number: "12.5" gives nothing, although the double 12.5 rounds to 12.
    if (const auto* s = std::get_if<std::string>(&value))
        return Parsed<std::int32_t>(*s);
    return std::nullopt;
}

std::optional<float> ToFloat(const BindValue& v)
{
    const BindValue::Value& value = v.Get();
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1.0f : 0.0f;
    // Large integers lose precision here: 16777217 becomes 16777216.
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return static_cast<float>(*i);
    if (const auto* d = std::get_if<double>(&value))
        return static_cast<float>(*d);
    if (const auto* s = std::get_if<std::string>(&value))
        if (auto parsed = Parsed<double>(*s))
            return static_cast<float>(*parsed);
    return std::nullopt;
}

std::optional<bool> ToBool(const BindValue& v)
{
    const BindValue::Value& value = v.Get();
    if (const auto* b = std::get_if<bool>(&value))
        return *b;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i != 0;
    // NaN compares unequal to zero and so counts as true.
    if (const auto* d = std::get_if<double>(&value))
        return *d != 0;
    // Text converts only from the two words: "1" gives nothing, although the integer 1 is true.
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::string_view text = Trimmed(*s);
        if (EqualsIgnoringCase(text, "true"))
            return true;
        if (EqualsIgnoringCase(text, "false"))
            return false;
    }
    return std::nullopt;
}

std::optional<std::string> ToText(const BindValue& v)
{
    const BindValue::Value& value = v.Get();
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    if (const auto* b = std::get_if<bool>(&value))
        return std::string(*b ? "True" : "False");
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return fmt::format("{}", *i);
    if (const auto* d = std::get_if<double>(&value))
        return NumberText(*d);
    return std::nullopt;
}

// On failure, into keeps its previous contents. Held text is copied straight into it, without the
// temporary string that ToText would create.
bool AssignText(const BindValue& v, std::string& into)
{
    if (const auto* s = std::get_if<std::string>(&v.Get())) {
        into = *s;
        return true;
    }
    std::optional<std::string> text = ToText(v);
    if (!text)
        return false;
    into = std::move(*text);
    return true;
}

} // namespace qel
