/*
 * Reads the exam timing out of a JSON object, member by member, and stops with a RecordsError at
 * the first one that cannot be used.
 */
#include "records/ExamInfo.h"

#include <charconv>

#include "launch/LaunchValue.h"
#include "records/RecordsError.h"

namespace qel {
namespace {

template <class Integer>
Integer Member(const nlohmann::ordered_json& data, const char* name)
{
    const auto found = data.find(name);
    if (found == data.end() || found->is_null())
        throw RecordsError(std::string("the exam record's \"data\" has no \"") + name + "\"");
    const std::string text = JsonTextForm(*found);
    Integer value = 0;
    // The whole text must be consumed, so "12.5" is refused because parsing stops at the point. A
    // value too large for Integer is refused as well: 3000000000 fits the 64-bit times but not the
    // 32-bit examDuration.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw RecordsError(std::string("the exam record's \"") + name + "\" is not a whole number: " + text);
    return value;
}

} // namespace

ExamInfo ExamInfo::FromAnswerData(const nlohmann::ordered_json& data)
{
    if (!data.is_object())
        throw RecordsError("the exam record's answer has no \"data\" object");
    ExamInfo info;
    info.currentTime = Member<std::int64_t>(data, "currentTime");
    info.startTime = Member<std::int64_t>(data, "startTime");
    info.endTime = Member<std::int64_t>(data, "endTime");
    info.examDuration = Member<std::int32_t>(data, "examDuration");
    info.examStartTime = Member<std::int64_t>(data, "examStartTime");
    return info;
}

} // namespace qel
