// The runner of the main package's patch update: registers the eight patch nodes, starts the
// machine, turns failure and discovery messages into transitions, forwards state and progress
// messages to its callbacks and completes the start task when the flow is done. Its counters are
// shared with the start-up sequence. Static, for the process; main thread only. The nodes' steps
// go through one PackageUpdate with the main package's rules, made anew by each Run; their
// routines run on the routine host passed to Run (the start-up sequence's component), and an
// exception escaping one of them fails the start task instead of leaving it waiting.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/PackageDownloader.h"
#include "content/EPatchOperation.h"
#include "content/EventGroup.h"
#include "content/PackageUpdate.h"
#include "content/PatchEventMessageDefine.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/TaskCompletionSource.h"

namespace qel {

class PatchUpdater {
public:
    using StateCallback = std::function<void(const PatchEventMessageDefine::PatchStatesChange&)>;
    using ProgressCallback = std::function<void(const PatchEventMessageDefine::DownloadProgressUpdate&)>;

    // Starts (or, when already run once, restarts) the flow at "FsmPatchInit"; PatchDone
    // completes completionSource with true.
    static void Run(engine::TaskCompletionSource<bool> completionSource, engine::Component& routineHost);
    // Appends each callback that is present to its list.
    static void InitCallback(StateCallback onStateUpdate, ProgressCallback onDownLoadProgressUpdate);
    static void HandleOperation(EPatchOperation operation);
    static void OnHandleEvent(const IEventMessage& message);

    static assets::PackageDownloader* get_Downloader() { return Downloader.get(); }
    static void set_Downloader(std::unique_ptr<assets::PackageDownloader> value) { Downloader = std::move(value); }
    static const std::string& get_PackageVersion() { return PackageVersion; }
    static void set_PackageVersion(std::string value) { PackageVersion = std::move(value); }
    // The update the nodes' steps run through; throws before the first Run.
    static PackageUpdate& Update();
    // Starts a node's routine on the routine host; throws when Run has not been given one that
    // lives. An exception escaping the routine goes to Fault.
    static void StartNodeRoutine(const std::string& name, engine::Routine routine);
    // Fails the start task with the exception (logged): what the flow cannot go on from.
    static void Fault(const std::exception_ptr& failure);

    static inline std::string DefaultPackageName = "Common";
    static inline std::string LoadingPackageName;
    static inline int UpdatedPackageNum = 0;
    static inline int TotalUpdatedPackageNum = 0;
    static inline bool HasDownloadFile = false;
    static inline std::vector<StateCallback> OnStateUpdate;
    static inline std::vector<ProgressCallback> OnDownLoadProgressUpdate;

private:
    friend class SessionState;
    static void HandleStatesChange(const PatchEventMessageDefine::PatchStatesChange& message);

    static inline bool _isRun = false;
    static inline std::unique_ptr<assets::PackageDownloader> Downloader;
    static inline std::string PackageVersion;
    static inline EventGroup _eventGroup;
    static inline std::optional<engine::TaskCompletionSource<bool>> s_StartCompletion;
    static inline engine::Ref<engine::Component> _routineHost;
    static inline std::optional<PackageUpdate> _update;
};

} // namespace qel
