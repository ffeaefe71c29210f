/*
 * Asks the platform about the player's version as soon as the component is enabled. OnEnable puts
 * the version into both the query string and a JSON body and starts the request. OnRequestFinish
 * passes a successful answer to the version handler; a failed one is sent again if its signature
 * was refused, and otherwise ends in Refuse.
 */
#include "records/GetRecord.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "launch/StartParam.h"
#include "records/PercentEncoded.h"
#include "records/RecordsError.h"

namespace qel {

using engine::Log;

GetRecord::GetRecord()
{
    QEL_HOTFIX_CTOR(void());
    HttpVerb = EmHttpVerb::GET;
}

void GetRecord::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(Webrequest, OnEnable);
    Webrequest::OnEnable();
    const StartParam* start = StartParam::get_Instance();
    if (!start)
        throw RecordsError("GetRecord " + get_gameObject().GetPath() +
                           ": no StartParam is loaded, so the player's version is unknown");
    _jsonString = {{"version", start->VersionNumber}};
    MethodName += "?" + Query(_jsonString);
    StartRequest(Body(_jsonString));
}

std::string GetRecord::Query(const Pairs& pairs)
{
    std::string query;
    for (const auto& [name, value] : pairs) {
        // The separator goes before every pair but the first, giving a=1&b=2.
        if (!query.empty())
            query += '&';
        query += PercentEncoded(name) + "=" + PercentEncoded(value);
    }
    return query;
}

std::string GetRecord::Body(const Pairs& pairs)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // A repeated name keeps its last value here, while Query writes it out each time.
    for (const auto& [name, value] : pairs)
        body[name] = value;
    return body.dump();
}

// The text is taken by value because the coroutine still reads it after waiting for the next
// frame.
engine::Routine GetRecord::OnRequestFinish(bool isSucc, std::string resStr)
{
    if (isSucc) {
        CallHandler(handlers.OnVersionAnswer, "OnVersionAnswer", TypeName, PlatformAnswer::Parse(resStr).Object().value());
        co_return;
    }
    Log::Error(Masked("err, res = " + resStr));
    co_await engine::NextFrame();
    const PlatformAnswer answer = PlatformAnswer::Parse(resStr);
    if (!SendAgainOnSignatureFailure(answer))
        Refuse(answer.Code(), answer.MessageOrGeneric());
}

// The code is ignored; the handler gets the message alone.
void GetRecord::Refuse(std::optional<std::int64_t>, const std::string& message)
{
    CallHandler(handlers.httpWarningAction, "httpWarningAction", TypeName, message);
}

} // namespace qel
