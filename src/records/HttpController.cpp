/*
 * Runs a session as a chain of steps, each begun by the outcome of the one before. Start calls
 * Initialize, which turns the launch message into addresses and routes and asks for a record; the
 * answer comes back through the handlers set in Prepare to SetPutRequest, which loads the content.
 * From then on bus events store the scores, send them and end the session. The ends meet in
 * EndSession, which lets the first one through to LoadReceiveMessageScene. A null postJObject
 * marks a session without a record.
 */
#include "records/HttpController.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/RoutineFailure.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Task.h"
#include "engine/web/PlainHttp.h"
#include "engine/web/WebRequest.h"
#include "launch/LaunchMessage.h"
#include "launch/LaunchParameterError.h"
#include "launch/LaunchValue.h"
#include "launch/MessageData.h"
#include "launch/RecordRoutes.h"
#include "launch/SessionAddresses.h"
#include "launch/SessionEnd.h"
#include "launch/SessionSecrets.h"
#include "launch/StartParam.h"
#include "records/InstallerCheck.h"
#include "records/InstallerLaunch.h"
#include "records/RecordsError.h"
#include "records/SessionHandOff.h"
#include "script/EventManager.h"
#include "scoring/XapiReport.h"

namespace qel {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {

// Said once per session for each address the launch names.
void WarnIfInClear(const std::string& address, std::string_view what, std::string_view cargo)
{
    if (const auto origin = engine::PlainHttpRemoteOrigin(address))
        Log::Warning("{} {} is plain http: {} travel in clear, and anyone on the way can read or change them; use https",
                     what, *origin, cargo);
}

// A handler that reaches the controller only while it exists.
template <class... A>
std::function<void(const A&...)> Bound(HttpController& controller, void (HttpController::*method)(const A&...))
{
    return [target = engine::Ref<HttpController>(controller), method](const A&... args) { ((*target).*method)(args...); };
}

// A missing member and a JSON null count as the same error. Looking up a name in a value that is
// not an object also finds nothing, so malformed "data" ends in this exception too.
std::string TextMember(const Json& object, const char* name)
{
    const auto found = object.find(name);
    if (found == object.end() || found->is_null())
        throw RecordsError(std::string("the version answer's \"data\" has no \"") + name + "\"");
    return JsonTextForm(*found);
}

// Gives empty text for a missing or null member. InstallDownloaded relies on this: an absent
// signature reaches InstallerCheck::Verify as 0 characters and is refused there by its length.
std::string OptionalText(const Json& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? std::string() : JsonTextForm(*found);
}

} // namespace

HttpController::HttpController()
{
    QEL_HOTFIX_CTOR(void());
}

void HttpController::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    Instance = *this;
}

void HttpController::Start()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Start);
    // Initialize handles launch parameter errors itself. What arrives here is the rest, such as
    // the RecordsError that Required throws when postRequest is not set on the scene.
    try {
        Initialize();
    } catch (...) {
        Fail(std::current_exception());
    }
}

void HttpController::Fail(const std::exception_ptr& error)
{
    const std::string message = SessionSecrets::Mask(engine::detail::ExceptionMessage(error));
    Log::Error("HttpController {}: the session cannot go on: {}", get_gameObject().GetPath(), message);
    ShowWarning(message);
}

// A routine can fail on a later frame, when the try block in Start is long gone, so routines that
// may throw are wrapped here before they go to StartRoutine.
engine::Routine HttpController::Guarded(engine::Routine routine)
{
    return engine::CatchFailure(std::move(routine), [this](const std::exception_ptr& failure) { Fail(failure); });
}

void HttpController::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    UnregisterEvents();
    // A newer controller may have taken over Instance in its Awake; clearing it without this test
    // would cut off the live one.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void HttpController::RegisterEvents(bool withQuitEvents)
{
    // The first call decides the set: after RegisterEvents(false), a later RegisterEvents(true)
    // returns here and the two quit events stay unregistered.
    if (registered_)
        return;
    registered_ = true;
    // Remembered so that UnregisterEvents takes off exactly the set that was put on.
    registeredQuitEvents_ = withQuitEvents;
    EventManager::RegisterEvent("GetScoreData", Handler(*this, &HttpController::SetPutData));
    EventManager::RegisterEvent("SendScoreData", Handler(*this, &HttpController::OpenPutRequest));
    EventManager::RegisterEvent("StartSetExamData", Handler(*this, &HttpController::OnStartSetExamData));
    EventManager::RegisterEvent("PutEndQuit", Handler(*this, &HttpController::OnPutEndQuit));
    if (!withQuitEvents)
        return;
    EventManager::RegisterEvent("OnForceQuit", Handler(*this, &HttpController::OnForceQuit));
    EventManager::RegisterEvent("OnNormalQuit", Handler(*this, &HttpController::OnNormalQuit));
}

void HttpController::UnregisterEvents()
{
    if (!registered_)
        return;
    registered_ = false;
    // These pairs of event name and method must stay the same as in RegisterEvents; a pair added
    // there needs its counterpart here.
    EventManager::UnRegisterEvent("GetScoreData", Handler(*this, &HttpController::SetPutData));
    EventManager::UnRegisterEvent("SendScoreData", Handler(*this, &HttpController::OpenPutRequest));
    EventManager::UnRegisterEvent("StartSetExamData", Handler(*this, &HttpController::OnStartSetExamData));
    EventManager::UnRegisterEvent("PutEndQuit", Handler(*this, &HttpController::OnPutEndQuit));
    if (!registeredQuitEvents_)
        return;
    EventManager::UnRegisterEvent("OnForceQuit", Handler(*this, &HttpController::OnForceQuit));
    EventManager::UnRegisterEvent("OnNormalQuit", Handler(*this, &HttpController::OnNormalQuit));
}

void HttpController::InitCanvases()
{
    if (WarningCanvas)
        WarningCanvas->Init();
    else
        Log::Error("HttpController {}: no WarningCanvas is set; warnings end the run without being shown", get_gameObject().GetPath());
    if (DownloadCanvas)
        DownloadCanvas->Init();
    else
        Log::Warning("HttpController {}: no DownloadCanvas is set; an installer download shows no progress", get_gameObject().GetPath());
}

// The base's is abstract, so a patch's base call runs this body.
void HttpController::Initialize()
{
    QEL_HOTFIX(Initialize);
    RegisterEvents(true);
    // ShowWarning quits the player when nobody is subscribed, so the canvases are initialised
    // before the first step that can warn.
    InitCanvases();
    // Statements an earlier run could not deliver go first; the session does not wait for them.
    XapiReport::SendKept().Detach();
    if (!TakeLaunchMessage())
        return;
    // The log gets the exact reason, while the learner sees the fixed text. Calling data() on
    // NoSessionText is enough because it views a string literal, which ends in a zero.
    try {
        ApplySessionValues();
    } catch (const LaunchParameterError& e) {
        Log::Error("the launch parameters cannot start a session: {}", e.what());
        ShowWarning(NoSessionText.data());
        return;
    }
    const auto routes = RecordRoutes::ForModule(httpInfo.module);
    if (!routes) {
        Log::Error("module {} has no record route; the session cannot start", httpInfo.module);
        ShowWarning(NoSessionText.data());
        return;
    }
    // Both routes must be set before OpenPostRequest, which copies postUrl into the request.
    // putUrl waits until SetPutRequest.
    postUrl = routes->postUrl;
    putUrl = routes->putUrl;
    OpenPostRequest();
}

// True when a message was taken and the session goes on; the development start and the
// failures end Initialize here.
bool HttpController::TakeLaunchMessage()
{
    if (!MessageData::receiveData) {
        DevelopmentStart();
        return false;
    }
    try {
        // The exchange empties the slot before the message is parsed, so a message that throws is
        // used up as well and a second Initialize would not see it again.
        onReceiveMessage(*std::exchange(MessageData::receiveData, std::nullopt));
    } catch (const LaunchParameterError& e) {
        Log::Error("the launch message cannot start a session: {}", e.what());
        return false;
    }
    return true;
}

// Starts the content straight from the scene's settings. No record is requested, so postJObject
// stays null and OpenPutRequest logs the scores instead of sending them.
void HttpController::DevelopmentStart()
{
    StartParam* start = StartParam::get_Instance();
    if (!start) {
        Log::Error("HttpController: no launch message and no StartParam on the scene; nothing to start");
        return;
    }
    if (start->UseURL) {
        Log::Error("HttpController: the scene expects a launch message, but none has arrived");
        ShowWarning(NoSessionText.data());
        return;
    }
    if (start->Branch.empty()) {
        Log::Error("案例名为空！请填上正确的案例");
        // The chooser is the way on from here.
        if (start->ChoosePanel)
            start->ShowChooseBranch(true);
        return;
    }
    // The module, the branch and, in host mode, the package path are handed over before
    // CallLoadCase, so the load starts with them in place.
    SessionHandOff::CallSetModule(start->Mode);
    SessionHandOff::BranchName = start->Branch;
    if (start->PlayMode == PlayMode::Host)
        SessionHandOff::HotfixResUrl = start->PackagePath;
    contentStartedAt_ = XapiStatements::Now();
    SessionHandOff::CallLoadCase(SessionHandOff::BranchName);
}

void HttpController::onReceiveMessage(std::string msg)
{
    // If Read throws, the assignment does not happen and httpInfo keeps its former value.
    httpInfo = LaunchMessage::Read(msg);
}

void HttpController::ApplySessionValues()
{
    // From can throw, and it runs before the first assignment, so a refused set of addresses
    // leaves the session values as they were.
    const SessionAddresses addresses = SessionAddresses::From(httpInfo);
    WarnIfInClear(addresses.httpUrl, "the platform address", "the session token and the score records");
    WarnIfInClear(addresses.hotfixResUrl, "the content base", "the content and its scripts");
    httpUrl = addresses.httpUrl;
    credentialBase_ = addresses.httpUrl;
    privateKey = httpInfo.key;
    SessionHandOff::BranchName = httpInfo.code;
    SessionHandOff::HotRenewalUrl = addresses.hotRenewalUrl;
    SessionHandOff::HotfixResUrl = addresses.hotfixResUrl;
}

// Turns a reference left unset on the scene into an exception that names the object and the field,
// in place of a null dereference later.
template <class T>
T& HttpController::Required(const engine::Ref<T>& component, std::string_view field) const
{
    if (!component)
        throw RecordsError(fmt::format("HttpController {}: {} is not set", get_gameObject().GetPath(), field));
    return *component;
}

// Copies the session values into the request as they are now, so each Open method calls it again
// before its request is made active. The handlers are replaced as a whole, and they are the only
// way a request's outcome gets back to the controller.
void HttpController::Prepare(Webrequest& request)
{
    request.Url = httpUrl;
    request.PrivateKey = privateKey;
    request.Token = httpInfo.token;
    request.credentialBase = credentialBase_;
    request.institutionNo = httpInfo.institutionNo;
    HttpController& self = *this;
    request.handlers = {
        .SetPutRequest = Bound(self, &HttpController::SetPutRequest),
        .OnTokenError = Bound(self, &HttpController::OnTokenError),
        .OnHttpError = Bound(self, &HttpController::OnHttpError),
        .httpWarningAction = Bound(self, &HttpController::ShowWarning),
        .OnVersionAnswer = Bound(self, &HttpController::OnVersionAnswer),
    };
}

void HttpController::OpenGetRequest()
{
    QEL_HOTFIX(OpenGetRequest);
    GetRecord& get = Required(getRequest, "getRequest");
    Prepare(get);
    get.MethodName = "/version";
    // Activation is what sends the request, through GetRecord::OnEnable, so the settings and the
    // method name have to be complete by this line.
    get.get_gameObject().SetActive(true);
}

void HttpController::OpenPostRequest()
{
    QEL_HOTFIX(OpenPostRequest);
    PostRecord& post = Required(postRequest, "postRequest");
    Prepare(post);
    post.MethodName = postUrl;
    post.Type = std::to_string(httpInfo.type);
    // With "examId" in the query the two ids change places: for id "7" and examId "42", ID becomes
    // "42" and ExamID "7". Without it ID is "7" and ExamID is not touched. The test looks at
    // urlInfo, so an examId held by httpInfo alone does not cause the swap.
    if (urlInfo.contains("examId")) {
        post.ID = httpInfo.examId.value_or("");
        post.ExamID = httpInfo.id;
    } else {
        post.ID = httpInfo.id;
    }
    // The request object is made active inside the routine. Guarded is needed because Required can
    // throw there.
    StartRoutine("WaifLoadingEnd", Guarded(WaifLoadingEnd()));
}

engine::Routine HttpController::WaifLoadingEnd()
{
    Required(postRequest, "postRequest").get_gameObject().SetActive(true);
    // Types 1 to 3 double as the module to set; with another type, such as 0 or 4, the module set
    // earlier stays.
    if (httpInfo.type >= 1 && httpInfo.type <= 3)
        SessionHandOff::CallSetModule(httpInfo.type);
    co_await engine::NextFrame();
}

void HttpController::SetPutRequest(const Json& jo)
{
    // From here on postJObject is not null, which tells OpenPutRequest that there is a record to
    // update.
    postJObject = jo;
    PutRecord& put = Required(putRequest, "putRequest");
    Prepare(put);
    put.MethodName = putUrl;
    // The conditional yields a copy, and binding it to the reference keeps that copy alive to the
    // end of the method. The contains test has to come first, since operator[] on a const object
    // must not be given a missing key.
    const Json& data = jo.contains("data") ? jo["data"] : Json();
    if (!data.is_object() || !data.contains("id") || data["id"].is_null())
        throw RecordsError("the accepted record answer has no \"data\".\"id\"; the score record would have no route");
    put.ID = JsonTextForm(data["id"]);
    // Drops an action left by an earlier OnPutEndQuit, so that sending scores does not end this
    // session before the content asks for it.
    put.OnPutEndAction = nullptr;
    if (httpInfo.module == 3 && httpInfo.type == 3)
        examInfo = ExamInfo::FromAnswerData(data);
    // Loading comes last, when the score request has its route and id, because the content may
    // send its events as soon as it runs. The time taken here becomes the start time in the xAPI
    // session.
    contentStartedAt_ = XapiStatements::Now();
    SessionHandOff::CallLoadCase(SessionHandOff::BranchName);
}

void HttpController::OnStartSetExamData()
{
    QEL_HOTFIX(OnStartSetExamData);
    // The content asks with one event and is answered with another, which carries the whole record
    // answer, or null after a development start.
    EventManager::ExecuteEvent("SetExamData", postJObject);
}

void HttpController::SetPutData(const Json& jo)
{
    // Only stores the scores, replacing any earlier ones. "SendScoreData" sends what is held at
    // that moment, and LoadReceiveMessageScene reads the same field for the xAPI report.
    Required(putRequest, "putRequest").obj = jo;
}

void HttpController::OpenPutRequest()
{
    QEL_HOTFIX(OpenPutRequest);
    PutRecord& put = Required(putRequest, "putRequest");
    // A development start creates no record, so there is nothing to update: the scores are
    // logged, and count as accepted.
    if (postJObject.is_null() && put.obj) {
        Log::Info("development start: no training record exists, so the score record is not sent: {}",
                  PutRecord::CompactRecord(*put.obj));
        // Set before the action runs, so a "PutEndQuit" that comes after the scores can tell that
        // no answer is still to be awaited.
        developmentScoresKept_ = true;
        if (put.OnPutEndAction)
            put.OnPutEndAction();
        return;
    }
    put.get_gameObject().SetActive(true);
}

void HttpController::OnPutEndQuit()
{
    QEL_HOTFIX(OnPutEndQuit);
    if (obj_MaskCamera)
        obj_MaskCamera->SetActive(true);
    // The quit waits for the scores to be accepted, so it is left with the request as an action
    // and not run at once.
    Required(putRequest, "putRequest").OnPutEndAction = [self = engine::Ref<HttpController>(*this)] { self->OnNormalQuit(); };
    // Covers both orders of a development start. If the scores came first, nothing will call the
    // action any more, so the quit happens here; if "PutEndQuit" came first, OpenPutRequest calls
    // the action.
    if (developmentScoresKept_)
        OnNormalQuit();
}

void HttpController::OnForceQuit()
{
    QEL_HOTFIX(OnForceQuit);
    EndSession(0, std::nullopt);
}

void HttpController::OnNormalQuit()
{
    QEL_HOTFIX(OnNormalQuit);
    EndSession(1, std::nullopt);
}

void HttpController::OnTokenError(const std::string& msg)
{
    QEL_HOTFIX(OnTokenError, msg);
    EndSession(3, msg);
}

void HttpController::OnHttpError(const std::string& msg)
{
    QEL_HOTFIX(OnHttpError, msg);
    EndSession(4, msg);
}

// The callers pass 0 for a forced end, 1 for a normal one, 3 for a refused token and 4 for a
// platform error. While sendData holds a value, later ends are ignored: a platform error during a
// normal quit does not change the 1 to a 4.
void HttpController::EndSession(std::int32_t type, std::optional<std::string> data)
{
    if (MessageData::sendData) {
        Log::Warning("the session has already ended (type {}); a second end (type {}) is ignored", MessageData::sendData->type, type);
        return;
    }
    // The task can outlast this call, so the controller holds on to it.
    exit_ = LoadReceiveMessageScene(SendData(type, httpInfo.id, std::move(data)));
}

engine::Task<void> HttpController::LoadReceiveMessageScene(SendData sendData)
{
    if (obj_MaskCamera)
        obj_MaskCamera->SetActive(true);
    // Stored before the first co_await, so an end that arrives while the report or the release is
    // still running finds it and is turned away.
    MessageData::sendData = std::move(sendData);
    std::exception_ptr failure;
    // Named, not temporaries of the awaited call: the compiler mishandles those in a coroutine.
    XapiSession session = XapiSessionNow();
    std::optional<Json> record;
    // A missing putRequest is tolerated here, unlike in the methods that use Required: the exit
    // has to go on, with a report that has no score record.
    if (putRequest)
        record = putRequest->obj;
    // A failed report is only logged, so that the release and the scene change below still take
    // place.
    try {
        co_await XapiReport::Report(std::move(session), std::move(record));
    } catch (...) {
        Log::Error("the session's xAPI statements were not reported: {}",
                   SessionSecrets::Mask(engine::detail::ExceptionMessage(std::current_exception())));
    }
    try {
        co_await SessionHandOff::CallRelease();
    } catch (...) {
        failure = std::current_exception();
    }
    // The session has ended: the host learns it even when the content was not released.
    if (failure)
        Log::Error("the content was not released: {}", engine::detail::ExceptionMessage(failure));
    engine::Runtime::Current().Scenes().LoadScene("ReceiveMessage");
}

XapiSession HttpController::XapiSessionNow() const
{
    // One reading serves both times. If the session ends before the content started,
    // contentStartedAt_ is 0 and startedAt falls back to now, giving a span of 0 ms and not one
    // counted from 1970.
    const std::int64_t now = XapiStatements::Now();
    // A development start has no platform and no learner record: a local stand-in for both.
    return {.homePage = credentialBase_.empty() ? "http://localhost" : credentialBase_,
            .recordId = httpInfo.id.empty() ? "development" : httpInfo.id,
            .contentBase = SessionHandOff::HotfixResUrl,
            .caseCode = SessionHandOff::BranchName,
            .caseName = {},
            .institutionNo = httpInfo.institutionNo,
            .startedAt = contentStartedAt_ ? contentStartedAt_ : now,
            .endedAt = now};
}

void HttpController::ShowWarning(const std::string& message)
{
    QEL_HOTFIX(ShowWarning, message);
    // With a subscriber present the method returns without quitting, so callers must stop their
    // own work after a warning.
    if (!httpWarningAction.Empty()) {
        httpWarningAction.Invoke(message);
        return;
    }
    Log::Error("no warning display is subscribed; the learner does not see: {}", message);
    engine::Application::Quit(SessionEnd::WarningQuit);
}

void HttpController::OnVersionAnswer(const Json& answer)
{
    const std::filesystem::path folder = std::filesystem::path(engine::Application::get_persistentDataPath()) / "Download";
    const std::filesystem::path file = folder / "Install.exe";
    std::filesystem::create_directories(folder);
    // Done before the answer is examined, so an installer from an earlier run is gone even when
    // the version turns out to be current or the answer is malformed.
    if (std::filesystem::exists(file)) {
        Log::Info("an earlier installer is in {}; deleting it", file.string());
        std::filesystem::remove(file);
    }
    Log::Info("-------------------0000000000");
    Log::Info("isSucc, res = {}", answer.dump());
    // A missing "data" becomes an empty object, so TextMember reports which member is lacking.
    const Json data = answer.value("data", Json::object());
    const std::string newVersion = TextMember(data, "newVersion");
    Log::Info("the platform's current version is {}", newVersion);
    StartParam* start = StartParam::get_Instance();
    if (!start)
        throw RecordsError("HttpController: no StartParam is loaded, so the player's version is unknown");
    // The versions are compared as text, without order: "1.2" and "1.2.0" differ, and a platform
    // version lower than the player's also leads to a download.
    if (start->VersionNumber == newVersion) {
        Log::Info("version {} is current; no installer is needed", newVersion);
        OpenPostRequest();
        return;
    }
    Log::Info("version {} is not the current {}; downloading the installer to {}", start->VersionNumber, newVersion, file.string());
    // A missing downloadUrl throws here, before the routine starts. The data goes along because
    // the digest and the signature are read from it after the download.
    StartRoutine("DownloadInstaller", Guarded(DownloadInstaller(TextMember(data, "downloadUrl"), file.string(), data)));
}

// The parameters are taken by value because the coroutine goes on after the caller's locals are
// gone.
engine::Routine HttpController::DownloadInstaller(std::string url, std::string file, Json versionData)
{
    // Shared between the callback, which writes the fraction, and the loop, which reads it once a
    // frame; shared ownership keeps it valid for whichever lasts longer.
    auto progress = std::make_shared<float>(0);
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetProgressCallback([progress](std::int64_t received, std::int64_t total) {
        // Without a known total the fraction stays as it was, which also avoids a division by
        // zero. 25 of 100 bytes gives 0.25.
        if (total > 0)
            *progress = static_cast<float>(received) / static_cast<float>(total);
    });
    engine::Task<engine::WebResult> sending = request.Send();
    // Polled frame by frame, not awaited, so that the subscribers get the progress while the
    // download runs.
    while (!sending.IsCompleted()) {
        OnDownLoadAction.Invoke(*progress);
        co_await engine::NextFrame();
    }
    engine::WebResult result = std::move(sending).Result();
    // Sent before the result is examined, so subscribers must not take 1 to mean success.
    OnDownLoadAction.Invoke(1.0f);
    if (!result.Succeeded() || result.body.empty()) {
        const std::string error = result.Succeeded() ? "the installer download brought no data" : result.Describe();
        Log::Error(error);
        ShowWarning(error);
        co_return;
    }
    InstallDownloaded(file, std::move(result.body), versionData);
}

// The bytes are checked in memory: a file that did not pass is never on the disk.
void HttpController::InstallDownloaded(const std::string& file, std::string data, const Json& versionData)
{
    const auto publicKey = engine::Runtime::Current().Settings().GetText(InstallerCheck::PublicKeySetting);
    // A missing key is thrown inside the block, so it is reported like a failed check. Exceptions
    // of other types pass through to Guarded.
    try {
        if (!publicKey)
            throw InstallerRejected(fmt::format("no publisher key is configured (setting \"{}\")", InstallerCheck::PublicKeySetting));
        InstallerCheck::Verify(data, OptionalText(versionData, "sha256"), OptionalText(versionData, "signature"), *publicKey);
    } catch (const InstallerRejected& e) {
        const std::string message = fmt::format("安装包校验失败，未安装：{}", e.what());
        Log::Error(message);
        ShowWarning(message);
        return;
    }
    // Checking, writing, starting and quitting must keep this order. If the write or the start
    // throws, Quit is not reached and the error goes to the warning by way of Guarded.
    engine::WriteFileAtomically(file, data);
    Log::Info("the verified installer was written to {}", file);
    const int pid = InstallerLaunch::Start(file);
    Log::Info("the installer runs as process {}; the player quits", pid);
    engine::Application::Quit(SessionEnd::InstallerStarted);
}

} // namespace qel
