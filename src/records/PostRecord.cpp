/*
 * Sends the bodiless creating request on activation and passes its outcome to one of three
 * handlers. A failed request first gets the chance of a repeat with a fresh signature; only when
 * that is declined does Refuse choose the handler from the answer's code.
 */
#include "records/PostRecord.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace qel {

using engine::Log;

PostRecord::PostRecord()
{
    QEL_HOTFIX_CTOR(void());
    HttpVerb = EmHttpVerb::POST;
}

void PostRecord::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(Webrequest, OnEnable);
    Webrequest::OnEnable();
    StartRequest({});
}

engine::Routine PostRecord::OnRequestFinish(bool isSucc, std::string resStr)
{
    if (isSucc) {
        Log::Info(Masked("isSucc, res = " + resStr));
        // The parsed answer is a temporary that ends with this statement, so the handler must copy
        // whatever it keeps.
        CallHandler(handlers.SetPutRequest, "SetPutRequest", TypeName, PlatformAnswer::Parse(resStr).Object().value());
        get_gameObject().SetActive(false);
        co_return;
    }
    Log::Error(Masked("err, res = " + resStr));
    co_await engine::NextFrame();
    const PlatformAnswer answer = PlatformAnswer::Parse(resStr);
    if (!SendAgainOnSignatureFailure(answer))
        Refuse(answer.Code(), answer.MessageOrGeneric());
}

void PostRecord::Refuse(std::optional<std::int64_t> code, const std::string& message)
{
    // An absent code never equals 700, so an unreachable platform ends in OnHttpError.
    if (code == TokenRefusedCode)
        CallHandler(handlers.OnTokenError, "OnTokenError", TypeName, message);
    else
        CallHandler(handlers.OnHttpError, "OnHttpError", TypeName, message);
}

} // namespace qel
