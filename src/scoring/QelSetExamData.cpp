/*
 * Requests the exam data on each update and passes its timing to a bound Lua function as source
 * text. The request is an event; OnSetExamData stores the answer in jo, which UpdateView then
 * reads and GetLuaTable turns into a chunk.
 */
#include "scoring/QelSetExamData.h"

#include "engine/Log.h"
#include "scoring/LuaSourceText.h"
#include "scoring/RecordFields.h"
#include "scoring/StepTime.h"
#include "script/EventManager.h"

namespace qel {

using Json = nlohmann::ordered_json;

QelSetExamData::QelSetExamData()
{
    QEL_HOTFIX_CTOR(void());
}

void QelSetExamData::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Awake);
    QelBindFunction::Awake();
    EventManager::RegisterEvent("SetExamData", Handler(*this, &QelSetExamData::OnSetExamData));
    registered_ = true;
}

void QelSetExamData::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnDestroy);
    QelBindFunction::OnDestroy();
    // Unregisters only after an Awake and only once, since exchange clears the flag as it reads
    // it.
    if (!std::exchange(registered_, false))
        return;
    EventManager::UnRegisterEvent("SetExamData", Handler(*this, &QelSetExamData::OnSetExamData));
}

void QelSetExamData::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
    if (!Table().IsValid())
        return;
    // Must come before the call, so that an answer raised during this event is already in jo.
    // Without a new answer the previous one is used.
    EventManager::ExecuteEvent("StartSetExamData");
    if (jo && HasFunction())
        Function().Call(GetLuaTable(*jo));
}

std::string QelSetExamData::GetLuaTable(const Json& answer) const
{
    static const Json none = Json::object();
    // An answer without "data" falls back to an empty object, so examStartTime becomes empty text.
    const Json& data = answer.is_object() && answer.contains("data") ? answer["data"] : none;
    LuaSourceText text;
    RecordFields::PutText(text, data, "examStartTime");
    if (RecordFields::Number(data, "examDuration")) {
        RecordFields::PutNumber(text, data, "examDuration");
        return text.Chunk();
    }
    // The platform may send the number as its text, as the exam timing reads it.
    const std::string written = RecordFields::Text(data, "examDuration");
    const auto parsed = StepTime::Parse(written);
    if (!parsed)
        engine::Log::Error("{}: the exam data's examDuration '{}' is not a number; the exam text holds 0",
                           get_gameObject().GetPath(), written);
    text.Number("examDuration", parsed.value_or(0));
    return text.Chunk();
}

void QelSetExamData::OnSetExamData(const Json& answer)
{
    jo = answer;
}

} // namespace qel
