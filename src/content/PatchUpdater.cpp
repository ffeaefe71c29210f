/*
 * Drives the patch flow as a loop between named nodes and event messages. Run stores the
 * completion, host and update, then enters the first node; messages come back through
 * OnHandleEvent, which either moves the machine with HandleOperation or passes data to the
 * registered callbacks. The start completion has two ends: the PatchDone state in
 * HandleStatesChange and an exception reaching Fault. All state is static, so Run must come before
 * Update and StartNodeRoutine, which throw without it.
 */
#include "content/PatchUpdater.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include "content/FailureText.h"
#include "content/FsmManager.h"
#include "content/NotImplementedError.h"
#include "content/PatchNodes.h"
#include "engine/RoutineFailure.h"
#include "engine/Log.h"

namespace qel {

using engine::Log;
using Messages = PatchEventMessageDefine;

namespace {

// Wraps a routine so that an exception escaping it reaches Fault, which fails the start task;
// StartNodeRoutine passes every node routine through here.
engine::Routine Guarded(engine::Routine routine)
{
    return engine::CatchFailure(std::move(routine), &PatchUpdater::Fault);
}

const EventListener& HandleEventListener()
{
    // Made on first use and kept for the process, so the six registrations in Run share one
    // listener object.
    static const EventListener listener = MakeEventListener(&PatchUpdater::OnHandleEvent);
    return listener;
}

} // namespace

void PatchUpdater::Run(engine::TaskCompletionSource<bool> completionSource, engine::Component& routineHost)
{
    // The completion, host and update are replaced on every Run, before the machine starts,
    // because the nodes reach them through Update and StartNodeRoutine.
    s_StartCompletion = std::move(completionSource);
    _routineHost = &routineHost;
    // LoadingPackageName is read here, so it must be set before Run. emplace destroys the previous
    // PackageUpdate, so a reference obtained from Update must not be kept across a second Run.
    _update.emplace(LoadingPackageName, PackageUpdateRules::MainPackage(), _routineHost);
    // Listeners and nodes are registered once per process; a later Run skips this block and only
    // re-enters the first node. Registering again would add the same listener and nodes a second
    // time.
    if (!_isRun) {
        _isRun = true;
        // Each message type listened to here needs a branch in OnHandleEvent, which throws for a
        // type it does not know.
        _eventGroup.AddListener<Messages::PatchStatesChange>(HandleEventListener());
        _eventGroup.AddListener<Messages::FoundUpdateFiles>(HandleEventListener());
        _eventGroup.AddListener<Messages::DownloadProgressUpdate>(HandleEventListener());
        _eventGroup.AddListener<Messages::StaticVersionUpdateFailed>(HandleEventListener());
        _eventGroup.AddListener<Messages::PatchManifestUpdateFailed>(HandleEventListener());
        _eventGroup.AddListener<Messages::WebFileDownloadFailed>(HandleEventListener());
        FsmManager::AddNode(std::make_shared<FsmPatchInit>());
        FsmManager::AddNode(std::make_shared<FsmUpdateStaticVersion>());
        FsmManager::AddNode(std::make_shared<FsmUpdateManifest>());
        FsmManager::AddNode(std::make_shared<FsmCreateDownloader>());
        FsmManager::AddNode(std::make_shared<FsmDownloadWebFiles>());
        FsmManager::AddNode(std::make_shared<FsmDownloadOver>());
        FsmManager::AddNode(std::make_shared<FsmClearCache>());
        FsmManager::AddNode(std::make_shared<FsmPatchDone>());
    } else {
        Log::Warning("补丁更新已经正在进行中!");
    }
    FsmManager::Run("FsmPatchInit");
}

void PatchUpdater::InitCallback(StateCallback onStateUpdate, ProgressCallback onDownLoadProgressUpdate)
{
    // Callbacks accumulate without a check for duplicates: passing the same one twice makes it run
    // twice per message.
    if (onStateUpdate)
        OnStateUpdate.push_back(std::move(onStateUpdate));
    if (onDownLoadProgressUpdate)
        OnDownLoadProgressUpdate.push_back(std::move(onDownLoadProgressUpdate));
}

PackageUpdate& PatchUpdater::Update()
{
    if (!_update)
        throw std::logic_error("PatchUpdater: the patch update has not been run");
    return *_update;
}

void PatchUpdater::StartNodeRoutine(const std::string& name, engine::Routine routine)
{
    // The host is held by a Ref, so this also catches a component that was destroyed after Run.
    if (_routineHost == nullptr)
        throw std::logic_error("PatchUpdater: the routine host of the patch update is gone (or Run was not called)");
    _routineHost->StartRoutine(name, Guarded(std::move(routine)));
}

void PatchUpdater::Fault(const std::exception_ptr& failure)
{
    Log::Error("the patch update cannot go on: {}", FailureText(failure));
    // Before the first Run there is no completion, and the failure is only logged.
    if (s_StartCompletion)
        s_StartCompletion->TrySetException(failure);
}

void PatchUpdater::HandleOperation(EPatchOperation operation)
{
    // Each case returns, so the throw below is reached only by a value outside the four listed,
    // reported by its number.
    switch (operation) {
    case EPatchOperation::BeginDownloadWebFiles:
        return FsmManager::Transition("FsmDownloadWebFiles");
    case EPatchOperation::TryUpdateStaticVersion:
        return FsmManager::Transition("FsmUpdateStaticVersion");
    case EPatchOperation::TryUpdatePatchManifest:
        return FsmManager::Transition("FsmUpdateManifest");
    case EPatchOperation::TryDownloadWebFiles:
        // A retried download goes back to FsmCreateDownloader, not straight to
        // FsmDownloadWebFiles.
        return FsmManager::Transition("FsmCreateDownloader");
    }
    throw NotImplementedError(fmt::format("{}", static_cast<int>(operation)));
}

void PatchUpdater::HandleStatesChange(const Messages::PatchStatesChange& message)
{
    switch (message.CurrentStates) {
    case EPatchStates::UpdateStaticVersion:
        Log::Info("Update static version.");
        break;
    case EPatchStates::UpdateManifest:
        Log::Info("Update patch manifest.");
        break;
    case EPatchStates::CreateDownloader:
        Log::Info("Check download contents.");
        break;
    case EPatchStates::DownloadWebFiles:
        Log::Info("Downloading patch files.");
        break;
    case EPatchStates::PatchDone:
        // The start task is settled before the state callbacks below are told of PatchDone.
        if (s_StartCompletion)
            s_StartCompletion->TrySetResult(true);
        Log::Info("PatchDone. ");
        break;
    default:
        // A state without a case throws here, so no callback sees it.
        throw NotImplementedError(boost::describe::enum_to_string(message.CurrentStates, "unknown patch state"));
    }
    // Iterates over a copy, so a callback may call InitCallback without invalidating the loop;
    // what it adds is first called for the next message.
    for (const auto& callback : std::vector(OnStateUpdate))
        callback(message);
}

void PatchUpdater::OnHandleEvent(const IEventMessage& message)
{
    // Picks the handler by the message's dynamic type. For example, FoundUpdateFiles becomes
    // BeginDownloadWebFiles and so a transition to FsmDownloadWebFiles, while
    // WebFileDownloadFailed becomes TryDownloadWebFiles.
    if (const auto* states = dynamic_cast<const Messages::PatchStatesChange*>(&message))
        return HandleStatesChange(*states);
    if (dynamic_cast<const Messages::FoundUpdateFiles*>(&message))
        return HandleOperation(EPatchOperation::BeginDownloadWebFiles);
    if (const auto* progress = dynamic_cast<const Messages::DownloadProgressUpdate*>(&message)) {
        // Copied for the same reason as the state callbacks.
        for (const auto& callback : std::vector(OnDownLoadProgressUpdate))
            callback(*progress);
        return;
    }
    if (dynamic_cast<const Messages::StaticVersionUpdateFailed*>(&message))
        return HandleOperation(EPatchOperation::TryUpdateStaticVersion);
    if (dynamic_cast<const Messages::PatchManifestUpdateFailed*>(&message))
        return HandleOperation(EPatchOperation::TryUpdatePatchManifest);
    if (dynamic_cast<const Messages::WebFileDownloadFailed*>(&message))
        return HandleOperation(EPatchOperation::TryDownloadWebFiles);
    throw NotImplementedError(std::string("PatchUpdater: unhandled message type ") + typeid(message).name());
}

} // namespace qel
