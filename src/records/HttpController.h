// The session controller: takes the launch parameters (a launch message, or the development
// settings), creates the training record on the platform, starts the content once the record
// exists, sends the score record when the content asks, and ends the session (normal, forced,
// token refused, platform error) through the receiving scene, or after a warning. It also runs
// the version check and the verified installer download. One component on the main scene, the
// last created being Instance; it owns the request components' settings and handlers. The
// content talks to it over the event bus only. Main thread. Scripts reach it, but never the
// launch message, the session parameters or the key: those hold the learner's credentials.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Routine.h"
#include "engine/Task.h"
#include "launch/HttpInfo.h"
#include "launch/LaunchUrl.h"
#include "launch/SendData.h"
#include "launch/SessionStarter.h"
#include "lua/HotfixSlot.h"
#include "records/ActionList.h"
#include "records/DownloadCanvas.h"
#include "records/ExamInfo.h"
#include "records/GetRecord.h"
#include "records/PostRecord.h"
#include "records/PutRecord.h"
#include "records/WarningCanvas.h"
#include "scoring/XapiStatements.h"

namespace qel {

class HttpController : public SessionStarter {
    // httpInfo, privateKey, urlInfo and onReceiveMessage hold or take the key and the token, so
    // they are not described: scripts can read, and patch, what is.
    QEL_CLASS(HttpController, (SessionStarter),
              (Instance, httpUrl, postUrl, putUrl, getRequest, postRequest, putRequest, postJObject, examInfo,
               WarningCanvas, httpWarningAction, DownloadCanvas, OnDownLoadAction, obj_Main, obj_MaskCamera, _apiUrl,
               _key, _token, _id, _examId, _module, _type, _code, _animationModelUrl, _restCaseList, Awake, Start,
               OnDestroy, Initialize, OpenGetRequest, OpenPostRequest, WaifLoadingEnd, SetPutRequest,
               OnStartSetExamData, SetPutData, OpenPutRequest, OnPutEndQuit, OnForceQuit, OnNormalQuit, OnTokenError,
               OnHttpError, LoadReceiveMessageScene, ShowWarning),
              (), ())
    QEL_HOTFIX_CLASS(HttpController, void())

    // What the warning canvas shows when a session cannot start.
    static constexpr std::string_view NoSessionText = "请至虚拟仿真平台账号登录使用！";

    // The controller created last.
    static inline engine::Ref<HttpController> Instance;

    HttpInfo httpInfo;
    // The API base address (apiUrl decoded) and the signing key.
    std::string httpUrl;
    std::string privateKey;
    // Route templates of the record-creating and the record-updating request.
    std::string postUrl;
    std::string putUrl;
    // The command-line query's pairs; empty for the other ways in.
    UrlInfo urlInfo;
    engine::Ref<GetRecord> getRequest;
    engine::Ref<PostRecord> postRequest;
    engine::Ref<PutRecord> putRequest;
    // The accepted record-creating answer, whole.
    nlohmann::ordered_json postJObject;
    // Exam sessions only.
    std::optional<ExamInfo> examInfo;
    engine::Ref<qel::WarningCanvas> WarningCanvas;
    ActionList<std::string> httpWarningAction;
    engine::Ref<qel::DownloadCanvas> DownloadCanvas;
    ActionList<float> OnDownLoadAction;
    engine::Ref<engine::GameObject> obj_Main;
    // Switched on while the player winds down.
    engine::Ref<engine::GameObject> obj_MaskCamera;
    // Reachable by scripts; the controller does not use them (they never hold the key or the token).
    std::string _apiUrl, _key, _token, _id, _examId, _module, _type, _code, _animationModelUrl, _restCaseList;

    HttpController();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registers the bus handlers (once), initialises the canvases, takes the launch message or the
    // development settings, and asks for the record.
    void Initialize() override;
    // Replaces httpInfo with the message's parameters; throws LaunchParameterError.
    void onReceiveMessage(std::string msg);

    virtual void OpenGetRequest();
    virtual void OpenPostRequest();
    virtual engine::Routine WaifLoadingEnd();
    virtual void SetPutRequest(const nlohmann::ordered_json& jo);
    virtual void OnStartSetExamData();
    virtual void SetPutData(const nlohmann::ordered_json& jo);
    virtual void OpenPutRequest();
    virtual void OnPutEndQuit();
    void OnForceQuit();
    void OnNormalQuit();
    void OnTokenError(const std::string& msg);
    void OnHttpError(const std::string& msg);
    // The exit path: stores the record, releases the content, loads "ReceiveMessage".
    engine::Task<void> LoadReceiveMessageScene(SendData sendData);

    // The accepted version answer: same version, the record is requested; otherwise the
    // installer is downloaded, verified and started.
    void OnVersionAnswer(const nlohmann::ordered_json& answer);
    // Shows a warning to every subscriber; with none, logs it and quits as the warning would.
    void ShowWarning(const std::string& message);

protected:
    // Registers the handlers of the names given, once per controller.
    void RegisterEvents(bool withQuitEvents);
    void InitCanvases();
    // The session's addresses and content branch, handed on; throws LaunchParameterError.
    void ApplySessionValues();
    // The request components' shared settings and where their outcomes go.
    void Prepare(Webrequest& request);
    // An exception that escaped a step of the controller ends the session on the warning canvas,
    // with the error's text (secrets masked).
    void Fail(const std::exception_ptr& error);
    // routine, with an exception escaping it taken to Fail.
    engine::Routine Guarded(engine::Routine routine);

private:
    void UnregisterEvents();
    bool TakeLaunchMessage();
    void DevelopmentStart();
    engine::Routine DownloadInstaller(std::string url, std::string file, nlohmann::ordered_json versionData);
    void InstallDownloaded(const std::string& file, std::string data, const nlohmann::ordered_json& versionData);
    void EndSession(std::int32_t type, std::optional<std::string> data);
    // What the session's xAPI statements say about it, as of now.
    XapiSession XapiSessionNow() const;
    template <class T>
    T& Required(const engine::Ref<T>& component, std::string_view field) const;

    // The API address of the session's parameters: the only one the credentials go to, whatever
    // httpUrl has been changed to.
    std::string credentialBase_;
    bool registered_ = false;
    bool registeredQuitEvents_ = false;
    // Without a record (a development start) "SendScoreData" logs the scores instead of sending.
    bool developmentScoresKept_ = false;
    // When the content was started, in milliseconds since the Unix epoch; 0 before.
    std::int64_t contentStartedAt_ = 0;
    std::optional<engine::Task<void>> exit_;
};

} // namespace qel
