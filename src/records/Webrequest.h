// The base of the platform request components: a scene component that, when its scene object
// becomes active, fills its route template and sends one signed request, then reads the answer
// in a frame-stepped routine. Every request carries the learner's bearer token and a signature
// over token, body, signing key and time. The session controller owns the component's object,
// fills the fields and the handlers, and activates it. Main thread; at most one request in flight.
// Scripts see the addresses and the routine, never the key or the token, and the credentials go
// only to the session's own API address, wherever scripts point the request.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/web/WebRequest.h"
#include "lua/HotfixSlot.h"
#include "records/EmHttpVerb.h"
#include "records/PlatformAnswer.h"
#include "records/RecordHandlers.h"

namespace qel {

class Webrequest : public engine::Component {
    // PrivateKey and Token are left out on purpose: what is described, scripts can read.
    QEL_CLASS(Webrequest, (engine::Component),
              (Url, MethodName, Type, ID, ExamID, institutionNo, HttpVerb, jsondata, silenceSeconds, maxSignatureRepeats,
               OnEnable, OnDisable, StartRequest, GetTimeStamp, GetSha256Info, GetMD5Info, GetSignature, SignatureAt,
               FilterResult, FillRoute, IsInFlight),
              (), ())
    // No constructor slot: it would run while a derived component is still being built, and
    // scripts would meet it as a plain Webrequest for good.
    QEL_HOTFIX_CLASS(Webrequest)

    using RequestCallback = std::function<void(bool success, const std::string& answer)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The timestamp sent with a signature, and the signature made with it.
    struct Signature {
        std::string timestamp;
        std::string sign;
    };

    // API base address.
    std::string Url;
    // The route; a template ("{id}", "{type}", "{examTrainingProjectId}") until activation fills it.
    std::string MethodName;
    // The values of "{type}", "{id}" and "{examTrainingProjectId}"; empty ones fill in as nothing.
    std::string Type;
    std::string ID;
    std::string ExamID;
    // The signing key and the access token: log them only through Masked().
    std::string PrivateKey;
    std::string Token;
    // The API base address the key and the token belong to: a request to an address outside it
    // goes without the token and is signed without either (empty: no address is).
    std::string credentialBase;
    // Sent as "vexal-No" when not empty.
    std::string institutionNo;
    EmHttpVerb HttpVerb = EmHttpVerb::GET;
    // The body of the request in flight (empty: none).
    std::string jsondata;
    // A request that receives nothing for this long fails as a transport failure (0: no limit).
    double silenceSeconds = 30;
    // How often a signature refusal sends the same request again before it counts as a refusal.
    std::int32_t maxSignatureRepeats = 3;

    // Where the component's outcomes go; set by the session controller.
    RecordHandlers handlers;
    // Where the time of the signature comes from.
    Clock clock = &std::chrono::system_clock::now;

    // Activation step: fills the route template (subclasses then send their request).
    void OnEnable() override;
    // A request in flight is abandoned (aborted) when the object stops being active.
    void OnDisable() override;

    // Ignored while a request is in flight; otherwise keeps id (when not empty) in ID and
    // jsonString in jsondata and starts Request.
    void StartRequest(std::string jsonString, RequestCallback callBack = {}, std::string id = {});
    // The frame-stepped request routine: send, wait for the transport, read the answer, run
    // OnRequestFinish to its end. An exception on the way takes RefuseFailure.
    engine::Routine Request(std::string jsonString, RequestCallback callBack);

    // Unix time in whole seconds (halves to the even neighbour), as decimal text.
    std::string GetTimeStamp() const;
    static std::string GetSha256Info(std::string_view content);
    static std::string GetMD5Info(std::string_view content);
    // The signature of a body at the current time; Sign() also gives that time.
    std::string GetSignature(std::string_view jsonref) const
    {
        QEL_HOTFIX(GetSignature, jsonref);
        return Sign(jsonref).sign;
    }
    Signature Sign(std::string_view jsonref) const;
    // MD5(SHA-256(token + body + key) + timestamp), the body being "{}" when empty. The
    // component's own signing does not call it (nor the two digests), so a patch of them never
    // sees the credentials.
    static std::string SignatureAt(std::string_view token, std::string_view body, std::string_view key,
                                   std::string_view timestamp);

    // A hook that may refuse an answer whose "code" is "0"; accepts every one here.
    virtual bool FilterResult(const nlohmann::ordered_json& respObj);

    // route with every placeholder replaced by its value, percent-encoded.
    static std::string FillRoute(std::string_view route, std::string_view id, std::string_view type,
                                 std::string_view examId);

    bool IsInFlight() const
    {
        QEL_HOTFIX(IsInFlight);
        return _starting;
    }
    // text with the component's token and key masked: the form of every line it logs.
    std::string Masked(std::string_view text) const;

protected:
    // The answer's handling; the base waits one frame.
    virtual engine::Routine OnRequestFinish(bool isSucc, std::string resStr);
    // The component's refusal path, with the answer's "code" and its message for the learner;
    // also taken by a transport failure without a JSON answer, with the transport's error text.
    virtual void Refuse(std::optional<std::int64_t> code, const std::string& message);
    // An exception ended the request (an answer that cannot be used, a handler that failed): the
    // refusal path with the error's text; without repeats where the component would repeat.
    virtual void RefuseFailure(const std::string& message);
    // Sends the same request again when answer is a signature refusal and repeats are left.
    bool SendAgainOnSignatureFailure(const PlatformAnswer& answer);

private:
    void Begin(std::string jsonString, RequestCallback callBack, std::string id);
    engine::WebRequest BuildRequest(const std::string& address, const std::string& body) const;
    Signature SignWith(std::string_view token, std::string_view key, std::string_view body) const;
    // Whether address lies under credentialBase, so that the credentials may go with it.
    bool CarriesCredentials(std::string_view address) const;
    engine::Routine Exchange(std::string jsonString, RequestCallback callBack);
    engine::Routine TransportFailed(engine::WebResult result, RequestCallback callBack);
    // Reports an exception that escaped the request; quits the run when even that fails, so that
    // no session waits on a request that has ended.
    void Failed(const std::exception_ptr& error);

    bool _starting = false;
    std::int32_t signatureRepeats_ = 0;
    RequestCallback callBack_;
    std::optional<engine::WebRequest> inFlight_;
};

} // namespace qel
