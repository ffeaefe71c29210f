/*
 * Keeps a list of step tables and builds a graded JSON record from it on request. The list is
 * replaced by the bound value, the submit event or the setter, all ending in luaTables_. Both
 * event handlers call GetSetupLuatables, which opens groups with CreateScore, fills them through
 * CreateScoreItem and lets FinishGroup work out grades, times and sums. Handlers are registered in
 * Awake and dropped in OnDestroy.
 */
#include "scoring/QelGetSetupCount.h"

#include "binding/BindConvert.h"
#include "binding/LuaReferences.h"
#include "engine/Log.h"
#include "script/EventManager.h"
#include "scoring/StepFields.h"
#include "scoring/ValidText.h"
#include "scoring/StepTime.h"

namespace qel {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {

// Only an exact match earns the top word: 5 of 5 does, and so does 0 of 0, while 4 of 5 gets
// Average.
std::string Grade(std::int64_t score, std::int64_t maxScore)
{
    return score == maxScore ? QelGetSetupCount::Excellent : QelGetSetupCount::Average;
}

std::vector<lua::LuaTable> Copies(const std::vector<lua::LuaTable>& tables)
{
    std::vector<lua::LuaTable> copies;
    copies.reserve(tables.size());
    for (const lua::LuaTable& table : tables)
        copies.push_back(SameReference(table));
    return copies;
}

// The key must be present, since operator[] on a const nlohmann object is undefined for a missing
// key. A value that is not a number makes get throw.
std::int64_t Integer(const Json& object, const char* key)
{
    return object[key].get<std::int64_t>();
}

} // namespace

QelGetSetupCount::QelGetSetupCount()
{
    QEL_HOTFIX_CTOR(void());
}

std::optional<std::vector<lua::LuaTable>> QelGetSetupCount::get_LuaTables() const
{
    QEL_HOTFIX(get_LuaTables);
    if (!luaTables_)
        return std::nullopt;
    return Copies(*luaTables_);
}

// No value returns to the state before the first read, in which no record is built. An empty
// vector is different: it gives a record with score 0 and no groups.
void QelGetSetupCount::set_LuaTables(const std::optional<std::vector<lua::LuaTable>>& tables)
{
    QEL_HOTFIX(set_LuaTables, tables);
    if (!tables) {
        luaTables_.reset();
        return;
    }
    luaTables_ = Copies(*tables);
}

void QelGetSetupCount::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Awake);
    QelBindSingle::Awake();
    // SetupSubmitMsg is a public field and may change later; Unregister relies on this copy.
    registeredName_ = SetupSubmitMsg;
    EventManager::RegisterEvent(SetupSubmitMsg, Handler(*this, &QelGetSetupCount::OnSetupSubmit));
    EventManager::RegisterEvent("StartSetScoreData", Handler(*this, &QelGetSetupCount::OnStartSetScoreData));
}

void QelGetSetupCount::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, OnDestroy);
    QelBindSingle::OnDestroy();
    Unregister();
}

// Does nothing when Awake never ran or the handlers are already dropped, because registeredName_
// is then empty.
void QelGetSetupCount::Unregister()
{
    if (!registeredName_)
        return;
    EventManager::UnRegisterEvent(*registeredName_, Handler(*this, &QelGetSetupCount::OnSetupSubmit));
    EventManager::UnRegisterEvent("StartSetScoreData", Handler(*this, &QelGetSetupCount::OnStartSetScoreData));
    registeredName_.reset();
}

void QelGetSetupCount::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    // A value that is not a table leaves the earlier list in place.
    if (const auto* list = std::get_if<lua::LuaTable>(&Value().Get()))
        TakeSteps(*list);
}

// Replaces the whole list, also with an empty one. MaxSteps limits the entries looked at, not the
// steps kept, so entries that are no tables use up part of it.
void QelGetSetupCount::TakeSteps(const lua::LuaTable& list)
{
    const std::size_t length = ArrayLength(list);
    if (length > MaxSteps)
        Log::Error("{}: the step list {} has {} entries; only the first {} are scored", get_gameObject().GetPath(), Path,
                   length, MaxSteps);
    std::vector<lua::LuaTable> steps;
    // Lua arrays count from 1. With three entries of which the second is a string, two steps are
    // kept.
    for (std::size_t k = 1; k <= std::min(length, MaxSteps); ++k) {
        const BindValue item = ArrayItem(list, k);
        // Entries that are not tables are no steps.
        if (const auto* step = std::get_if<lua::LuaTable>(&item.Get()))
            steps.push_back(SameReference(*step));
    }
    luaTables_ = std::move(steps);
}

void QelGetSetupCount::OnSetupSubmit(const lua::LuaTable& tab)
{
    QEL_HOTFIX(OnSetupSubmit, tab);
    // Without a valid table the earlier list stays, and the event is still answered from it.
    if (tab.IsValid())
        TakeSteps(tab);
    if (auto record = GetSetupLuatables())
        EventManager::ExecuteEvent("GetScoreData", *record);
}

void QelGetSetupCount::OnStartSetScoreData()
{
    QEL_HOTFIX(OnStartSetScoreData);
    // Before any list has been read no event is raised, so a listener keeps whatever record it
    // had.
    if (auto record = GetSetupLuatables())
        EventManager::ExecuteEvent("SetScoreData", *record);
}

// ordered_json keeps keys in insertion order, so the order of these lines is the order of the
// record. FinishGroup later overwrites all values but scoreItemList, scoringModel and title;
// startTime turns from the number 0 into text there.
Json QelGetSetupCount::CreateScore(const std::string& title)
{
    Json group = Json::object();
    group["endTime"] = "";
    group["evaluation"] = Excellent;
    group["expectTime"] = 0;
    group["maxScore"] = 0;
    group["repeatCount"] = 0;
    group["score"] = 0;
    group["scoreItemList"] = Json::array();
    group["scoringModel"] = ScoringModel;
    group["seq"] = 0;
    group["startTime"] = 0;
    group["timeUsed"] = 0;
    group["title"] = title;
    return group;
}

Json QelGetSetupCount::CreateScoreItem(const lua::LuaTable& lt)
{
    const StepFields step = StepFields::Read(lt);
    if (step.title.empty())
        Log::Error("is empty{}", step.childId);
    // A missing start is allowed and stands for the end time, so it is not reported by itself.
    const std::string& effectiveStart = step.startTime.empty() ? step.endTime : step.startTime;
    if (!StepTime::SecondsBetween(effectiveStart, step.endTime))
        Log::Error("step {}: its start time '{}' and end time '{}' are not both numbers of milliseconds; it counts "
                   "with time used 1",
                   step.childId, step.startTime, step.endTime);
    Json item = Json::object();
    item["endTime"] = step.endTime;
    item["evaluation"] = Excellent;
    // A fixed amount per step, which FinishGroup adds up: three steps give the group 30.
    item["expectTime"] = 10;
    item["maxScore"] = step.maxScore;
    item["repeatCount"] = step.repeatCount;
    item["score"] = step.score;
    item["scoringModel"] = ScoringModel;
    item["seq"] = 0;
    item["startTime"] = step.startTime;
    // Provisional: FinishGroup works out timeUsed again once an empty start has been filled in.
    item["timeUsed"] = StepTime::SecondsBetween(step.startTime, step.endTime).value_or(1);
    item["title"] = step.title;
    return item;
}

std::optional<Json> QelGetSetupCount::GetSetupLuatables()
{
    if (!luaTables_)
        return std::nullopt;
    Json record = Json::object();
    record["score"] = 0;
    record["scoreList"] = Json::array();
    // ordered_json holds its members in a vector, so adding a new key to record could invalidate
    // this reference. "score" is therefore put in first and only reassigned below.
    Json& groups = record["scoreList"];
    std::string previous;
    for (const lua::LuaTable& step : *luaTables_) {
        const std::string model = ToText(step.Get<BindValue>("model")).value_or("");
        // Only neighbours are joined: models A, A, B, A give three groups, of two, one and one
        // steps. Each step with an empty model opens a group of its own, because previous is then
        // empty too.
        if (previous.empty() || previous != model) {
            if (model.empty())
                Log::Error(" 有空值");
            groups.push_back(CreateScore(ValidText(model)));
        }
        // The first step always opens a group, as previous starts empty, so back() has an element
        // here.
        groups.back()["scoreItemList"].push_back(CreateScoreItem(step));
        previous = model;
    }
    std::int64_t total = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        FinishGroup(groups[i], static_cast<std::int64_t>(i + 1));
        total += Integer(groups[i], "score");
    }
    record["score"] = total;
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    Log::Info(record.dump(2, ' ', false, Json::error_handler_t::replace));
    return record;
}

// Needs a group with at least one step, which GetSetupLuatables ensures by adding a step right
// after opening each group. Changes the steps in place and then writes their sums into the group.
void QelGetSetupCount::FinishGroup(Json& group, std::int64_t seq) const
{
    Json& items = group["scoreItemList"];
    // Both taken before any step is changed.
    std::string groupStart = items[0]["startTime"].get<std::string>();
    std::string groupEnd = items[0]["endTime"].get<std::string>();
    std::int64_t expectTime = 0, maxScore = 0, repeatCount = 0, score = 0, timeUsed = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Json& item = items[i];
        if (item["startTime"].get<std::string>().empty())
            item["startTime"] = item["endTime"];
        const std::string start = item["startTime"].get<std::string>();
        const std::string end = item["endTime"].get<std::string>();
        item["evaluation"] = Grade(Integer(item, "score"), Integer(item, "maxScore"));
        item["seq"] = static_cast<std::int64_t>(i + 1);
        const std::int64_t seconds = StepTime::SecondsBetween(start, end).value_or(0);
        // Equal start and end times give 0 seconds and are counted as 1; so are times that cannot
        // be read.
        item["timeUsed"] = seconds == 0 ? 1 : seconds;
        // Compared as numbers, since as text "900" would sort after "1000".
        if (!groupStart.empty() && !start.empty() && StepTime::OrZero(start) < StepTime::OrZero(groupStart))
            groupStart = start;
        if (!groupEnd.empty() && !end.empty() && StepTime::OrZero(groupEnd) < StepTime::OrZero(end))
            groupEnd = end;
        expectTime += Integer(item, "expectTime");
        maxScore += Integer(item, "maxScore");
        repeatCount += Integer(item, "repeatCount");
        score += Integer(item, "score");
        timeUsed += Integer(item, "timeUsed");
    }
    group["endTime"] = groupEnd;
    // Graded on the sums: steps of 10 of 10 and 3 of 5 make 13 of 15, hence Average.
    group["evaluation"] = Grade(score, maxScore);
    group["expectTime"] = expectTime;
    group["maxScore"] = maxScore;
    group["repeatCount"] = repeatCount;
    group["score"] = score;
    group["seq"] = seq;
    group["startTime"] = groupStart.empty() ? groupEnd : groupStart;
    // The steps' seconds added up, not the span from group start to group end, so pauses between
    // steps do not count.
    group["timeUsed"] = timeUsed == 0 ? 1 : timeUsed;
}

} // namespace qel
