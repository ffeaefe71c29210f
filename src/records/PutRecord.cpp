/*
 * Sends the score record and guards it against loss on the way. OnEnable compacts the record,
 * writes the kept copy and starts the request; OnRequestFinish then either drops the copy and runs
 * the end action, or leads to a signature repeat or the warning. Transport failures come in
 * through Refuse, which starts a delayed repeat with the same body until the schedule is used up.
 * The kept copy and the failure count last through these repeats, because a repeat calls
 * StartRequest and not OnEnable.
 */
#include "records/PutRecord.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "records/RecordsError.h"
#include "script/EventManager.h"

namespace qel {

using engine::Log;

PutRecord::PutRecord()
{
    QEL_HOTFIX_CTOR(void());
    HttpVerb = EmHttpVerb::PUT;
}

void PutRecord::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(Webrequest, OnEnable);
    Webrequest::OnEnable();
    if (!obj) {
        Log::Warning("PutRecord {}: no score record to send; raising OnForceQuit", get_gameObject().GetPath());
        EventManager::ExecuteEvent("OnForceQuit");
        // Tested again after the event, so that a record set while it was being raised is still
        // sent.
        if (!obj)
            return;
    }
    std::string record = CompactRecord(*obj);
    Log::Info(Masked(record));
    // Written before the request starts, so the copy already exists if the run breaks off during
    // sending.
    Keep(record);
    retry_.Reset();
    StartRequest(std::move(record));
}

std::string PutRecord::CompactRecord(const nlohmann::ordered_json& record)
{
    // Invalid UTF-8 is replaced instead of making dump throw. The dump has no layout of its own,
    // so the erasing below acts on spaces inside strings: {"name":"Li Wei"} becomes
    // {"name":"LiWei"}.
    std::string text = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::erase_if(text, [](char c) { return c == '\n' || c == ' ' || c == '\r'; });
    return text;
}

void PutRecord::Keep(const std::string& record)
{
    // emplace discards the entry of an earlier activation. After a failed Write the entry stays,
    // with an empty File(), which ShowRefusal tests before it names a path.
    kept_.emplace(ID, std::string(VerbName(HttpVerb)), Url, MethodName, record, std::stoll(GetTimeStamp()));
    try {
        kept_->Write();
    } catch (const RecordsError& e) {
        Log::Error(Masked(fmt::format("PutRecord {}: the score record is sent without a kept copy: {}",
                                      get_gameObject().GetPath(), e.what())));
    }
}

engine::Routine PutRecord::OnRequestFinish(bool isSucc, std::string resStr)
{
    if (isSucc) {
        Log::Info("-------------------0000000000");
        Log::Info(Masked("isSucc, res = " + resStr));
        if (kept_)
            kept_->Remove();
        kept_.reset();
        // Kept aside: the action may end the session and replace the component's fields.
        const std::function<void()> endAction = OnPutEndAction;
        get_gameObject().SetActive(false);
        if (endAction)
            endAction();
        co_return;
    }
    co_await engine::NextFrame();
    Log::Error(Masked("err, res = " + resStr));
    const PlatformAnswer answer = PlatformAnswer::Parse(resStr);
    // A refusal with an answer skips the retry schedule: apart from a signature failure, the same
    // body is not sent again.
    if (!SendAgainOnSignatureFailure(answer))
        ShowRefusal(answer.MessageOrGeneric());
}

void PutRecord::Refuse(std::optional<std::int64_t>, const std::string& message)
{
    // Counts this failure and gives the wait before the next attempt, or none when no attempt is
    // left.
    const std::optional<double> delay = retry_.AfterFailure();
    if (!delay) {
        Log::Error(Masked(fmt::format("PutRecord {}: attempt {} of {} failed as well ({}); giving up",
                                      get_gameObject().GetPath(), retry_.Failures(), engine::RetrySchedule::MaxAttempts, message)));
        ShowRefusal(message);
        return;
    }
    Log::Warning(Masked(fmt::format("PutRecord {}: attempt {} of {} failed in transport ({}); sending again in {} s",
                                    get_gameObject().GetPath(), retry_.Failures(), engine::RetrySchedule::MaxAttempts, message,
                                    *delay)));
    StartRoutine("SendAgain", SendAgainAfter(*delay, jsondata));
}

void PutRecord::RefuseFailure(const std::string& message)
{
    ShowRefusal(message);
}

// body is taken by value because the routine's frame outlives the call that started it.
engine::Routine PutRecord::SendAgainAfter(double seconds, std::string body)
{
    co_await engine::WaitSeconds(seconds);
    StartRequest(std::move(body));
}

void PutRecord::ShowRefusal(const std::string& message)
{
    // Logged before the handler is called, since CallHandler throws when httpWarningAction is
    // unset and the path would then go unreported.
    if (kept_ && !kept_->File().empty())
        Log::Error("PutRecord {}: the score record was not accepted; it is kept in {}", get_gameObject().GetPath(),
                   kept_->File().string());
    CallHandler(handlers.httpWarningAction, "httpWarningAction", TypeName, message);
}

} // namespace qel
