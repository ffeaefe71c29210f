#include "content/PatchNodes.h"

#include "assets/ReleaseCheck.h"
#include "content/AssetProxy.h"
#include "content/FailureText.h"
#include "content/FsmManager.h"
#include "content/PatchEventDispatcher.h"
#include "content/PatchUpdater.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace qel {

using engine::Log;
using engine::Routine;

namespace {

// A refused release ends the start; any other failure offers the learner another try.
void FailOrOffer(const std::exception_ptr& failure, void (*offerRetry)())
{
    if (assets::ReleaseCheck::IsRefusal(failure))
        PatchUpdater::Fault(failure);
    else
        offerRetry();
}

Routine GetStaticVersion()
{
    const StepOutcome<std::string> version = co_await PatchUpdater::Update().RequestVersion();
    if (!version) {
        FailOrOffer(version.failure, &PatchEventDispatcher::SendStaticVersionUpdateFailedMsg);
        co_return;
    }
    PatchUpdater::set_PackageVersion(*version.value);
    FsmManager::Transition("FsmUpdateManifest");
}

Routine UpdateManifest()
{
    const StepOutcome<std::monostate> manifest =
        co_await PatchUpdater::Update().UpdateManifest(PatchUpdater::get_PackageVersion());
    if (!manifest) {
        FailOrOffer(manifest.failure, &PatchEventDispatcher::SendPatchManifestUpdateFailedMsg);
        co_return;
    }
    FsmManager::Transition("FsmCreateDownloader");
}

// The downloader's callbacks run outside any routine: what escapes them fails the start.
template <class... Args>
auto Guarded(void (*send)(Args...))
{
    return [send](Args... args) {
        try {
            send(args...);
        } catch (...) {
            PatchUpdater::Fault(std::current_exception());
        }
    };
}

Routine BeginDownload()
{
    co_await engine::NextFrame();
    // A downloader that follows a failed one waits first, so that a file that never arrives is not
    // asked for many times a second.
    if (const double backoff = PatchUpdater::Update().DownloadBackoffSeconds(); backoff > 0) {
        Log::Info("package {}: the download begins again in {} s", PatchUpdater::Update().PackageName(), backoff);
        co_await engine::WaitRealSeconds(backoff);
    }
    // The downloader may be replaced while this waits (a failed file makes a new one): only the
    // outcome is looked at afterwards.
    const bool succeeded = co_await PatchUpdater::Update().Download(
        *PatchUpdater::get_Downloader(), Guarded(&PatchEventDispatcher::SendWebFileDownloadFailedMsg),
        Guarded(&PatchEventDispatcher::SendDownloadProgressUpdateMsg));
    if (succeeded)
        FsmManager::Transition("FsmPatchDone");
}

Routine ClearCache()
{
    std::exception_ptr failure;
    try {
        // Held while it works: the end of a run may shut the service down meanwhile.
        const auto package = AssetProxy::Package(PatchUpdater::LoadingPackageName).shared_from_this();
        co_await package->ClearUnusedCacheFilesAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Log::Warning(FailureText(failure));
    FsmManager::Transition("FsmPatchDone");
}

} // namespace

void FsmPatchInit::OnEnter()
{
    Log::Info("开始更新补丁...");
    FsmManager::Transition("FsmUpdateStaticVersion");
}

void FsmUpdateStaticVersion::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::UpdateStaticVersion);
    PatchUpdater::StartNodeRoutine(Name(), GetStaticVersion());
}

void FsmUpdateManifest::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::UpdateManifest);
    PatchUpdater::StartNodeRoutine(Name(), UpdateManifest());
}

void FsmCreateDownloader::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::CreateDownloader);
    Log::Info("创建补丁下载器.");
    PatchUpdater::set_Downloader(PatchUpdater::Update().CreateDownloader());
    const assets::PackageDownloader& downloader = *PatchUpdater::get_Downloader();
    if (downloader.TotalDownloadCount() == 0) {
        --PatchUpdater::TotalUpdatedPackageNum;
        PatchUpdater::HasDownloadFile = false;
        Log::Info("没有发现需要下载的资源");
        FsmManager::Transition("FsmPatchDone");
        return;
    }
    PatchUpdater::HasDownloadFile = true;
    if (const auto& show = AssetProxy::Hooks().showLoadingBar)
        show();
    Log::Info("一共发现了{}个资源需要更新下载。", downloader.TotalDownloadCount());
    PatchEventDispatcher::SendFoundUpdateFilesMsg(downloader.TotalDownloadCount(), downloader.TotalDownloadBytes());
}

void FsmDownloadWebFiles::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::DownloadWebFiles);
    PatchUpdater::StartNodeRoutine(Name(), BeginDownload());
}

void FsmDownloadOver::OnEnter()
{
    FsmManager::Transition("FsmClearCache");
}

void FsmClearCache::OnEnter()
{
    PatchUpdater::StartNodeRoutine(Name(), ClearCache());
}

void FsmPatchDone::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::PatchDone);
    Log::Info("补丁流程更新完毕！");
}

} // namespace qel
