#include "content/PatchNodes.h"

#include "content/AssetProxy.h"
#include "content/FsmManager.h"
#include "content/PatchEventDispatcher.h"
#include "content/PatchUpdater.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace qel {

using engine::Log;
using engine::Routine;

namespace {

constexpr double ManifestTimeoutSeconds = 60;

assets::ResourcePackage& LoadingPackage()
{
    return AssetProxy::Package(PatchUpdater::LoadingPackageName);
}

Routine GetStaticVersion()
{
    std::string version;
    std::string error;
    try {
        version = co_await LoadingPackage().RequestPackageVersionAsync(PatchUpdater::VersionTimeoutSeconds);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        Log::Error(error);
        PatchEventDispatcher::SendStaticVersionUpdateFailedMsg();
        co_return;
    }
    Log::Info("Found static version : " + version);
    PatchUpdater::set_PackageVersion(version);
    FsmManager::Transition("FsmUpdateManifest");
}

Routine UpdateManifest()
{
    std::string error;
    try {
        co_await LoadingPackage().UpdatePackageManifestAsync(PatchUpdater::get_PackageVersion(), ManifestTimeoutSeconds);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        Log::Warning(error);
        PatchEventDispatcher::SendPatchManifestUpdateFailedMsg();
        co_return;
    }
    FsmManager::Transition("FsmCreateDownloader");
}

Routine BeginDownload()
{
    co_await engine::NextFrame();
    assets::PackageDownloader* downloader = PatchUpdater::get_Downloader();
    downloader->SetErrorCallback(&PatchEventDispatcher::SendWebFileDownloadFailedMsg);
    downloader->SetProgressCallback(&PatchEventDispatcher::SendDownloadProgressUpdateMsg);
    downloader->BeginDownload();
    // The downloader may be replaced while this waits (a failed file makes a new one): only the
    // outcome is looked at afterwards.
    const bool succeeded = co_await downloader->WaitAsync();
    if (succeeded)
        FsmManager::Transition("FsmPatchDone");
}

Routine ClearCache()
{
    try {
        co_await LoadingPackage().ClearUnusedCacheFilesAsync();
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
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
    PatchUpdater::RoutineHost().StartRoutine(Name(), GetStaticVersion());
}

void FsmUpdateManifest::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::UpdateManifest);
    PatchUpdater::RoutineHost().StartRoutine(Name(), UpdateManifest());
}

void FsmCreateDownloader::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::CreateDownloader);
    Log::Info("创建补丁下载器.");
    PatchUpdater::set_Downloader(LoadingPackage().CreateDownloader(PatchUpdater::DownloadingMaxNum, PatchUpdater::FailedTryAgain));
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
    PatchUpdater::RoutineHost().StartRoutine(Name(), BeginDownload());
}

void FsmDownloadOver::OnEnter()
{
    FsmManager::Transition("FsmClearCache");
}

void FsmClearCache::OnEnter()
{
    PatchUpdater::RoutineHost().StartRoutine(Name(), ClearCache());
}

void FsmPatchDone::OnEnter()
{
    PatchEventDispatcher::SendPatchStepsChangeMsg(EPatchStates::PatchDone);
    Log::Info("补丁流程更新完毕！");
}

} // namespace qel
