#include "records/PutRecord.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "script/EventManager.h"

namespace qel {

using engine::Log;

void PutRecord::OnEnable()
{
    Webrequest::OnEnable();
    if (!obj) {
        Log::Warning("PutRecord {}: no score record to send; raising OnForceQuit", get_gameObject().GetPath());
        EventManager::ExecuteEvent("OnForceQuit");
        if (!obj)
            return;
    }
    std::string record = CompactRecord(*obj);
    Log::Info(Masked(record));
    StartRequest(std::move(record));
}

std::string PutRecord::CompactRecord(const nlohmann::ordered_json& record)
{
    std::string text = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::erase_if(text, [](char c) { return c == '\n' || c == ' ' || c == '\r'; });
    return text;
}

engine::Routine PutRecord::OnRequestFinish(bool isSucc, std::string resStr)
{
    if (isSucc) {
        Log::Info("-------------------0000000000");
        Log::Info(Masked("isSucc, res = " + resStr));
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
    if (!SendAgainOnSignatureFailure(answer))
        Refuse(answer.Code(), answer.MessageOrGeneric());
}

void PutRecord::Refuse(std::optional<std::int64_t>, const std::string& message)
{
    CallHandler(handlers.httpWarningAction, "httpWarningAction", TypeName, message);
}

} // namespace qel
