/*
 * Sends a scene component's HTTP request and passes the answer to a callback and to overridable
 * hooks. OnEnable fills the route; StartRequest goes through Begin to the Request routine, whose
 * inner routine Exchange builds, signs, sends and reads. Failed transports branch off to
 * TransportFailed, and exceptions end in Failed. _starting keeps StartRequest from overlapping a
 * running request, and inFlight_ lets OnDisable abort it. jsondata and callBack_ stay stored so
 * that a signature refusal can repeat the request.
 */
#include "records/Webrequest.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "launch/SessionEnd.h"
#include "records/Digests.h"
#include "records/MaskedLine.h"
#include "records/PercentEncoded.h"

namespace qel {
namespace {

using engine::Log;

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    // The search resumes behind the inserted value, so a value that contains the placeholder is
    // not expanded again and the loop ends. With "/a/{id}/{id}" and "7", the first hit is at 3,
    // the next search starts at 4, and the result is "/a/7/7".
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// The transport for the verb; a body goes out whatever the verb (a GET may carry one), except
// with HEAD, whose answer has no body either.
engine::WebRequest Transport(EmHttpVerb verb, const std::string& address, const std::string& body)
{
    switch (verb) {
    case EmHttpVerb::GET:
        if (body.empty())
            return engine::WebRequest::Get(address);
        // A GET with a body is built as a POST and then renamed, because Get takes no body.
        return std::move(engine::WebRequest::Post(address, body).SetMethodName("GET"));
    case EmHttpVerb::HEAD:
        return engine::WebRequest::Head(address);
    case EmHttpVerb::POST:
        return engine::WebRequest::Post(address, body);
    case EmHttpVerb::PUT:
        return engine::WebRequest::Put(address, body);
    default:
        return std::move(engine::WebRequest::Post(address, body).SetMethodName(std::string(VerbName(verb))));
    }
}

// The signing itself. It does not go through the patchable digests and SignatureAt: a script's
// patch of those would be handed the key and the token.
std::string SignatureOf(std::string_view token, std::string_view body, std::string_view key, std::string_view timestamp)
{
    // An empty body is signed as the two characters "{}", though nothing is sent: token "t" and
    // key "k" hash "t{}k". The braces arrive as an argument, so fmt does not read them as a
    // placeholder.
    const std::string_view signedBody = body.empty() ? std::string_view("{}") : body;
    return Md5Hex(Sha256Hex(fmt::format("{}{}{}", token, signedBody, key)) + std::string(timestamp));
}

bool IsTransportFailure(const engine::WebResult& result)
{
    return result.error != engine::WebError::None || result.statusCode >= 400;
}

} // namespace

void Webrequest::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnEnable);
    // The filled route overwrites the template, so ID, Type and ExamID must be set before
    // activation; a later change to them finds no placeholder left to fill.
    MethodName = FillRoute(MethodName, ID, Type, ExamID);
}

void Webrequest::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDisable);
    // The abort needs the stored request, so it comes before the reset. Clearing _starting lets
    // StartRequest work again after the next activation.
    if (inFlight_)
        inFlight_->Abort();
    inFlight_.reset();
    _starting = false;
}

std::string Webrequest::FillRoute(std::string_view route, std::string_view id, std::string_view type,
                                  std::string_view examId)
{
    QEL_HOTFIX_STATIC(FillRoute, route, id, type, examId);
    std::string filled(route);
    ReplaceAll(filled, "{id}", PercentEncoded(id));
    ReplaceAll(filled, "{type}", PercentEncoded(type));
    ReplaceAll(filled, "{examTrainingProjectId}", PercentEncoded(examId));
    return filled;
}

void Webrequest::StartRequest(std::string jsonString, RequestCallback callBack, std::string id)
{
    QEL_HOTFIX(StartRequest, jsonString, callBack, id);
    if (_starting) {
        Log::Warning("{} {}: a request is in flight; the new one is ignored", GetTypeName(), get_gameObject().GetPath());
        return;
    }
    // Only a fresh request resets the count; a repeat enters through Begin and keeps it, which is
    // what bounds the repeats.
    signatureRepeats_ = 0;
    Begin(std::move(jsonString), std::move(callBack), std::move(id));
}

void Webrequest::Begin(std::string jsonString, RequestCallback callBack, std::string id)
{
    _starting = true;
    if (!id.empty())
        ID = std::move(id);
    jsondata = std::move(jsonString);
    callBack_ = std::move(callBack);
    // Refused (and logged) when the object is inactive: nothing is in flight then.
    if (StartRoutine("Request", Request(jsondata, callBack_)) == 0)
        _starting = false;
}

// Takes its own copies of the body and the callback, so a callback that starts another request,
// and so overwrites jsondata and callBack_, does not disturb the one still running.
engine::Routine Webrequest::Request(std::string jsonString, RequestCallback callBack)
{
    std::exception_ptr failure;
    try {
        co_await Exchange(std::move(jsonString), std::move(callBack));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Failed(failure);
}

void Webrequest::Failed(const std::exception_ptr& error)
{
    const std::string message = Masked(engine::detail::ExceptionMessage(error));
    Log::Error("{} {}: the request failed: {}", GetTypeName(), get_gameObject().GetPath(), message);
    try {
        RefuseFailure(message);
    } catch (const std::exception& e) {
        Log::Error(Masked(fmt::format("{} {}: the failure cannot be reported ({}); the player quits", GetTypeName(),
                                      get_gameObject().GetPath(), e.what())));
        engine::Application::Quit(SessionEnd::WarningQuit);
    }
}

engine::Routine Webrequest::Exchange(std::string jsonString, RequestCallback callBack)
{
    const std::string address = Url + MethodName;
    Log::Info(Masked(address));
    engine::WebRequest request = BuildRequest(address, jsonString);
    inFlight_ = request;
    engine::WebResult result = co_await request.Send();
    // Cleared before any callback or hook runs, so that these may start the next request
    // themselves.
    _starting = false;
    inFlight_.reset();
    if (IsTransportFailure(result)) {
        co_await TransportFailed(std::move(result), std::move(callBack));
        co_return;
    }
    const PlatformAnswer answer = PlatformAnswer::Parse(result.body);
    // Object() is dereferenced only after IsAccepted() holds, and FilterResult can turn an
    // accepted answer down but not rescue a refused one.
    const bool accepted = answer.IsAccepted() && FilterResult(*answer.Object());
    // The callback reads the body before the line below moves it away; swapping the two would hand
    // it a moved-from string.
    if (callBack)
        callBack(accepted, result.body);
    co_await OnRequestFinish(accepted, std::move(result.body));
}

// An error status can still carry a JSON answer, which then reaches the callback and
// OnRequestFinish as unsuccessful. Without JSON there is nothing to parse, so Refuse gets the
// transport's text and neither of those two runs.
engine::Routine Webrequest::TransportFailed(engine::WebResult result, RequestCallback callBack)
{
    const std::string error = result.Describe();
    Log::Error(Masked(error + "\n" + result.body));
    if (!PlatformAnswer::LooksLikeJson(result.body)) {
        Refuse(std::nullopt, error);
        co_return;
    }
    if (callBack)
        callBack(false, result.body);
    co_await OnRequestFinish(false, std::move(result.body));
}

engine::WebRequest Webrequest::BuildRequest(const std::string& address, const std::string& body) const
{
    engine::WebRequest request = Transport(HttpVerb, address, body);
    const bool credentialed = CarriesCredentials(address);
    if (!credentialed && !(Token.empty() && PrivateKey.empty()))
        Log::Warning("{} {}: {} is outside the session's API address; it goes without the credentials", GetTypeName(),
                     get_gameObject().GetPath(), Masked(address));
    // Outside the credential base the request is still signed, but with an empty token and key, so
    // the signature headers are present either way.
    const Signature signature = credentialed ? Sign(body) : SignWith({}, {}, body);
    if (credentialed && !Token.empty())
        request.SetHeader("Authorization", "Bearer " + Token);
    request.SetHeader("Content-Type", "application/json");
    request.SetHeader("vexal-sign", signature.sign);
    request.SetHeader("vexal-timestamp", signature.timestamp);
    if (!institutionNo.empty())
        request.SetHeader("vexal-No", institutionNo);
    request.SetHeader("vexal-platform", "Android");
    request.SetIdleTimeout(silenceSeconds);
    return request;
}

// Halves show the rounding: 1700000000.5 gives "1700000000", while 1700000001.5 gives
// "1700000002".
std::string Webrequest::GetTimeStamp() const
{
    QEL_HOTFIX(GetTimeStamp);
    const std::chrono::duration<double> sinceEpoch = clock().time_since_epoch();
    // The default rounding mode rounds halves to the even neighbour.
    return fmt::format("{}", static_cast<std::int64_t>(std::nearbyint(sinceEpoch.count())));
}

std::string Webrequest::GetSha256Info(std::string_view content)
{
    QEL_HOTFIX_STATIC(GetSha256Info, content);
    return Sha256Hex(content);
}

std::string Webrequest::GetMD5Info(std::string_view content)
{
    QEL_HOTFIX_STATIC(GetMD5Info, content);
    return Md5Hex(content);
}

Webrequest::Signature Webrequest::Sign(std::string_view jsonref) const
{
    return SignWith(Token, PrivateKey, jsonref);
}

Webrequest::Signature Webrequest::SignWith(std::string_view token, std::string_view key, std::string_view body) const
{
    // The time is read once and used for both the hash and the returned pair, so the timestamp
    // header matches the signature.
    std::string timestamp = GetTimeStamp();
    std::string sign = SignatureOf(token, body, key, timestamp);
    return {std::move(timestamp), std::move(sign)};
}

// A prefix that ends where the base ends: "https://api.test" + ".evil" or "@evil" is another host.
bool Webrequest::CarriesCredentials(std::string_view address) const
{
    // The empty case needs its own test, since every address starts with an empty prefix and would
    // pass.
    if (credentialBase.empty() || !address.starts_with(credentialBase))
        return false;
    const std::string_view rest = address.substr(credentialBase.size());
    return rest.empty() || credentialBase.ends_with('/') || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string Webrequest::SignatureAt(std::string_view token, std::string_view body, std::string_view key,
                                    std::string_view timestamp)
{
    QEL_HOTFIX_STATIC(SignatureAt, token, body, key, timestamp);
    return SignatureOf(token, body, key, timestamp);
}

bool Webrequest::FilterResult(const nlohmann::ordered_json&)
{
    return true;
}

std::string Webrequest::Masked(std::string_view text) const
{
    return MaskedLine(text, {Token, PrivateKey});
}

engine::Routine Webrequest::OnRequestFinish(bool, std::string)
{
    co_await engine::NextFrame();
}

void Webrequest::RefuseFailure(const std::string& message)
{
    Refuse(std::nullopt, message);
}

void Webrequest::Refuse(std::optional<std::int64_t>, const std::string& message)
{
    Log::Error(Masked(fmt::format("{} {}: request refused: {}", GetTypeName(), get_gameObject().GetPath(), message)));
}

// True means a new request was started and the caller should leave this answer alone. With a limit
// of 3, the first three refusals send again and the fourth returns false, so the request goes out
// four times at most.
bool Webrequest::SendAgainOnSignatureFailure(const PlatformAnswer& answer)
{
    if (!answer.IsSignatureFailure())
        return false;
    if (signatureRepeats_ >= maxSignatureRepeats) {
        Log::Error("{} {}: the signature was refused {} times more; giving up", GetTypeName(), get_gameObject().GetPath(),
                   signatureRepeats_);
        return false;
    }
    ++signatureRepeats_;
    Log::Warning("{} {}: the signature was refused; sending again ({} of {})", GetTypeName(), get_gameObject().GetPath(),
                 signatureRepeats_, maxSignatureRepeats);
    // Begin takes its arguments by value, so passing the very fields it assigns is sound. The
    // empty id leaves ID as it is, and the repeat is signed anew with the current time.
    Begin(jsondata, callBack_, {});
    return true;
}

} // namespace qel
