/*
 * Requests a score record on each update, keeps it in jo and passes it to a bound Lua function as
 * source text. GetLuaTable walks the record from the top: PutGroup writes each group and calls
 * PutStep for each of its steps, all appending to one LuaSourceText. RecordFields supplies
 * defaults for absent members, so an incomplete record still gives a complete table.
 */
#include "scoring/QelSetScoreData.h"

#include <algorithm>

#include "scoring/LuaSourceText.h"
#include "scoring/RecordFields.h"
#include "script/EventManager.h"

namespace qel {

using Json = nlohmann::ordered_json;

namespace {

// The fields a step and a group share, first in both records.
void PutScoreFields(LuaSourceText& text, const Json& entry)
{
    RecordFields::PutText(text, entry, "endTime");
    RecordFields::PutText(text, entry, "evaluation");
    RecordFields::PutNumber(text, entry, "expectTime");
    RecordFields::PutNumber(text, entry, "maxScore");
    RecordFields::PutNumber(text, entry, "repeatCount");
    RecordFields::PutNumber(text, entry, "score");
}

// Fields in the order of the record; step titles lose their line breaks.
void PutStep(LuaSourceText& text, const Json& step)
{
    text.OpenElement();
    PutScoreFields(text, step);
    RecordFields::PutText(text, step, "scoringModel");
    RecordFields::PutNumber(text, step, "seq");
    RecordFields::PutText(text, step, "startTime");
    RecordFields::PutNumber(text, step, "timeUsed");
    std::string title = RecordFields::Text(step, "title");
    // Removed without a space in their place: "a", CR, LF, "b" becomes "ab".
    std::erase_if(title, [](char c) { return c == '\n' || c == '\r'; });
    text.Text("title", title);
    text.Close();
}

// Writes the fields in the order in which QelGetSetupCount::CreateScore creates them, with the
// steps between score and scoringModel.
void PutGroup(LuaSourceText& text, const Json& group)
{
    text.OpenElement();
    PutScoreFields(text, group);
    text.OpenList("scoreItemList");
    for (const Json& step : RecordFields::List(group, "scoreItemList"))
        PutStep(text, step);
    // Ends the step list; without it the fields below would land inside scoreItemList instead of
    // the group.
    text.Close();
    RecordFields::PutText(text, group, "scoringModel");
    RecordFields::PutNumber(text, group, "seq");
    RecordFields::PutText(text, group, "startTime");
    RecordFields::PutNumber(text, group, "timeUsed");
    RecordFields::PutText(text, group, "title");
    text.Close();
}

} // namespace

QelSetScoreData::QelSetScoreData()
{
    QEL_HOTFIX_CTOR(void());
}

void QelSetScoreData::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Awake);
    QelBindFunction::Awake();
    EventManager::RegisterEvent("SetScoreData", Handler(*this, &QelSetScoreData::OnSetScoreData));
    registered_ = true;
}

void QelSetScoreData::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, OnDestroy);
    QelBindFunction::OnDestroy();
    // Skips the removal when Awake never registered the handler or it has been removed already.
    if (!std::exchange(registered_, false))
        return;
    EventManager::UnRegisterEvent("SetScoreData", Handler(*this, &QelSetScoreData::OnSetScoreData));
}

void QelSetScoreData::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
    if (!Table().IsValid())
        return;
    // Answered at once: jo is fresh by the next line.
    EventManager::ExecuteEvent("StartSetScoreData");
    // If nobody answered, jo still holds the last record, or nothing before the first, and then no
    // call is made.
    if (jo && HasFunction())
        Function().Call(GetLuaTable(*jo));
}

// A record with score 5 and no groups gives return {score=5,scoreList={},}.
std::string QelSetScoreData::GetLuaTable(const Json& record) const
{
    LuaSourceText text;
    RecordFields::PutNumber(text, record, "score");
    text.OpenList("scoreList");
    for (const Json& group : RecordFields::List(record, "scoreList"))
        PutGroup(text, group);
    text.Close();
    return text.Chunk();
}

void QelSetScoreData::OnSetScoreData(const Json& record)
{
    // Stores a copy, so the record stays usable after the event has ended.
    jo = record;
}

} // namespace qel
