/*
 * Turns the first bound value into a yes or no. Check deals with a missing value, Compare converts
 * and compares, and an empty result from Compare means the value could not be converted, which
 * Check logs using the wording from Needed.
 */
#include "binding/QelBindBoolen.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"
#include <boost/describe/enum_to_string.hpp>

namespace qel {
namespace {

// Runs the comparison only on a converted value and passes a failed conversion on as none, which
// keeps "cannot be read" apart from a plain false.
template <class T, class F>
std::optional<bool> With(std::optional<T> converted, F compare)
{
    if (!converted)
        return std::nullopt;
    return compare(*converted);
}

const char* Needed(EmCheckType type)
{
    switch (type) {
    case EmCheckType::Bool:
        return "a boolean";
    case EmCheckType::String:
        return "a text";
    default:
        return "a 32-bit integer";
    }
}

} // namespace

bool QelBindBoolen::Check()
{
    QEL_HOTFIX(Check);
    const bool missing = Values.empty() || Values[0].IsNone();
    if (missing) {
        engine::Log::Error("{3}:Values.Length={0};Values[0]==null?{1};path:{2}", Values.size(), missing ? "True" : "False", Path,
                           get_gameObject().get_name());
        return false;
    }
    const std::optional<bool> answer = Compare(Values[0]);
    if (!answer) {
        engine::Log::Error("{0}:path:{1};CheckType {2}: the value {3} cannot be read as {4}", get_gameObject().get_name(), Path,
                           boost::describe::enum_to_string(CheckType, "unknown"), Values[0].Describe(), Needed(CheckType));
        return false;
    }
    // The inequality flips the answer when IsReverse is set: 5 checked as Greater than 3 is true,
    // reversed false. The failures above return earlier, so they stay false whatever IsReverse
    // says.
    return *answer != IsReverse;
}

std::optional<bool> QelBindBoolen::Compare(const BindValue& v) const
{
    const int n = NumberValue;
    switch (CheckType) {
    case EmCheckType::Equals:
        return With(ToInt(v), [n](int i) { return i == n; });
    // The value is rounded before it is compared: 2.5 becomes 2, so it does not count as greater
    // than 2.
    case EmCheckType::Greater:
        return With(ToInt(v), [n](int i) { return i > n; });
    case EmCheckType::GreaterEquals:
        return With(ToInt(v), [n](int i) { return i >= n; });
    case EmCheckType::Less:
        return With(ToInt(v), [n](int i) { return i < n; });
    case EmCheckType::LessEquals:
        return With(ToInt(v), [n](int i) { return i <= n; });
    case EmCheckType::Bool:
        return With(ToBool(v), [this](bool b) { return b == BoolValue; });
    case EmCheckType::String:
        return With(ToText(v), [this](const std::string& s) { return s == StringValue; });
    }
    // Reached only when CheckType holds a number outside the enumeration.
    return false;
}

} // namespace qel
