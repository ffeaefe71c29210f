/*
 * Reads a Lua step table into a plain struct, converting each field leniently so that scoring can
 * go on with incomplete steps.
 */
#include "scoring/StepFields.h"

#include "binding/BindConvert.h"
#include "binding/BindValue.h"
#include "scoring/ValidText.h"

namespace qel {
namespace {

std::string TextField(const lua::LuaTable& step, const char* key)
{
    return ValidText(ToText(step.Get<BindValue>(key)).value_or(""));
}

// A missing or unconvertible value counts as 0.
std::int32_t IntField(const lua::LuaTable& step, const char* key)
{
    return ToInt(step.Get<BindValue>(key)).value_or(0);
}

} // namespace

StepFields StepFields::Read(const lua::LuaTable& step)
{
    // Designated initializers must follow the order in which StepFields declares its members.
    return {
        .title = TextField(step, "title"),
        .childId = TextField(step, "childId"),
        .score = IntField(step, "score"),
        .maxScore = IntField(step, "maxScore"),
        .repeatCount = IntField(step, "repeatCount"),
        .startTime = TextField(step, "startTime"),
        .endTime = TextField(step, "endTime"),
    };
}

} // namespace qel
