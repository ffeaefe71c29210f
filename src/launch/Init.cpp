#include "launch/Init.h"

#include <type_traits>
#include <utility>

#include "config/ConfigManager.h"
#include "content/AssetProxy.h"
#include "content/HotService.h"
#include "content/PatchUpdater.h"
#include "content/ResourcesManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ShaderVariantCollection.h"
#include "launch/StartParam.h"
#include "launch/StartupError.h"
#include "script/LuaLoader.h"
#include "ui/LayerManager.h"
#include "ui/PercentLabel.h"

namespace qel {

using engine::Log;
using engine::Routine;
using engine::Task;

namespace {

constexpr double ManifestTimeoutSeconds = 20;
constexpr double DownloadTimeoutSeconds = 60;
constexpr double PauseBeforePreloadSeconds = 0.1;

template <class T>
T& Required(T* component, std::string_view stage, std::string_view what)
{
    if (!component)
        throw StartupError(std::string(stage), "the main scene has no " + std::string(what));
    return *component;
}

ResourcesManager& Resources(std::string_view stage)
{
    return Required(ResourcesManager::Ins.Get(), stage, "ResourcesManager");
}

ConfigManager& Config(std::string_view stage)
{
    return Required(ConfigManager::get_Instance(), stage, "ConfigManager");
}

// The run can end while a stage is loading (the exit path destroys the Init object): the stages
// after it must then not run, and nothing of the destroyed object may be touched.
struct SequenceEnded {};

template <class T>
Task<T> WhileAlive(engine::Ref<Init> self, Task<T> stage)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(stage);
        if (self == nullptr)
            throw SequenceEnded{};
    } else {
        T value = co_await std::move(stage);
        if (self == nullptr)
            throw SequenceEnded{};
        co_return value;
    }
}

} // namespace

void Init::Awake()
{
    ResourcesManager::DestroyOnRelease(KeepRootAcrossScenes());
}

PlayMode Init::get_PlayMode() const
{
    return Required(StartParam::get_Instance(), "Init.PlayMode", "StartParam").PlayMode;
}

Task<void> Init::LoadCase(std::string name)
{
    Log::Info("LoadCase--------------------" + name);
    HotfixResUrl_BackUp = HotfixResUrl;
    std::vector<std::string> list{name};
    Resources("LoadCase").BranchName = name;
    // Not awaited: the sequence reports its own failure.
    RunGuarded(LoadSubPackage(std::move(list))).Detach();
    co_return;
}

Task<void> Init::RunGuarded(Task<void> sequence)
{
    std::string failure;
    try {
        co_await std::move(sequence);
    } catch (const SequenceEnded&) {
        Log::Info("the start-up sequence stops: the run has ended");
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty())
        Fail("start-up failed: " + failure);
}

void Init::Fail(const std::string& message)
{
    Log::Error(message);
    if (ShowFailure) {
        ShowFailure(message);
        return;
    }
    engine::Application::Quit(1);
}

void Init::ConfigureContent()
{
    AssetProxyOptions options{
        .cacheRoot = std::filesystem::path(engine::Application::get_persistentDataPath()) / "Packages",
        .builtinRoot = engine::Application::get_builtinPath(),
        .contentSource = ContentSource,
    };
    options.hooks.routineHost = engine::Ref<engine::Component>(this);
    options.hooks.showProgress = [this](float progress, bool isMainPackage) { ShowProgress(progress, isMainPackage); };
    options.hooks.showLoadingBar = [this] { SetLoadingBarVisible(true); };
    options.hooks.showTips = [this](const std::string& text, float seconds) { ShowTips(text, seconds); };
    options.hooks.updatePackageVersion = [this](const std::string& packageName, std::function<void()> callback) {
        StartRoutine("UpdatePackageVersion " + packageName, UpdatePackageVersion(packageName, std::move(callback)));
    };
    ResourcesManager::WireHooks(options.hooks);
    AssetProxy::Configure(std::move(options));
    LuaLoader::SetScriptSource(&AssetProxy::GetLuaScript);
}

Task<void> Init::LoadAssetsAndHotfix()
{
    PatchUpdater::UpdatedPackageNum = 0;
    PatchUpdater::TotalUpdatedPackageNum = 2;
    ConfigureContent();
    const engine::Ref<Init> self(this);
    if (!co_await WhileAlive(self, AssetProxy::StartAssetEngine(get_PlayMode(), HotfixResUrl, HotfixResUrl_BackUp, "")))
        throw StartupError("LoadAssetsAndHotfix", "the main package \"" + PatchUpdater::DefaultPackageName + "\" did not start");
    co_await WhileAlive(self, Resources("LoadAssetsAndHotfix").CollectPath(PatchUpdater::DefaultPackageName));
}

Task<void> Init::LoadSubPackage(std::vector<std::string> Packages)
{
    const engine::Ref<Init> self(this);
    co_await WhileAlive(self, LoadAssetsAndHotfix());
    Log::Info("主包更新完毕");
    co_await WhileAlive(self, Config("LoadSubPackage").Init());
    const std::string branch = Resources("LoadSubPackage").BranchName.value_or("");
    if (auto listed = co_await WhileAlive(self, Config("LoadSubPackage").GetSubPackages(branch)))
        Packages.insert(Packages.end(), listed->begin(), listed->end());
    Packages.insert(Packages.begin(), std::string(ShaderPackageName));
    SubPackageNum = static_cast<std::int32_t>(Packages.size());
    for (const std::string& name : Packages) {
        if (!co_await WhileAlive(self, AssetProxy::LoadSubPackage(name, get_PlayMode(), HotfixResUrl, HotfixResUrl_BackUp)))
            throw StartupError("LoadSubPackage", "package \"" + name + "\" did not start");
        Log::Info("下载子包成功");
        if (PatchUpdater::HasDownloadFile)
            ++PatchUpdater::UpdatedPackageNum;
        co_await WhileAlive(self, Resources("LoadSubPackage").CollectPath(name));
    }
    const assets::AssetHandle shaders = co_await WhileAlive(
        self, AssetProxy::LoadAssetAsyncWithPackage(std::string(ShaderVariantsLocation), std::string(ShaderPackageName)));
    const auto collection = AssetProxy::GetAsset<engine::ShaderVariantCollection>(shaders);
    if (!collection)
        throw StartupError("LoadSubPackage", "package \"" + std::string(ShaderPackageName) + "\" has no shader variants at " +
                                                 std::string(ShaderVariantsLocation));
    collection->WarmUp();
    Log::Info("全部资源更新完毕");
    StartUI();
    SetLoadingBarVisible(false);
    co_await WhileAlive(self, engine::Delay(PauseBeforePreloadSeconds));
    co_await WhileAlive(self, Config("LoadSubPackage").LoadPreload());
    if (auto canvasLoad = std::exchange(_canvasLoad, std::nullopt))
        co_await WhileAlive(self, std::move(*canvasLoad));
}

void Init::StartUI()
{
    LayerManager& layers = Required(LayerManager::get_Ins(), "StartUI", "LayerManager");
    layers.Init({});
    _canvasLoad = layers.TakeCanvasLoad();
}

void Init::ShowProgress(float progress, bool isMainPackage)
{
    if (isMainPackage)
        CurPercent = progress;
    if (ProgressBar != nullptr)
        ProgressBar->targetValue = progress;
    if (ProgressBarText != nullptr)
        ProgressBarText->text = PercentLabel(progress);
    if (OnProgressShown)
        OnProgressShown(progress);
}

void Init::OnDownloadProgressUpdateFunction(std::int32_t, std::int32_t, std::int64_t totalDownloadBytes,
                                            std::int64_t currentDownloadBytes)
{
    if (SubPackageNum == 0 || totalDownloadBytes <= 0)
        return;
    const float share = (1.0f - CurPercent) / static_cast<float>(SubPackageNum);
    const float done = static_cast<float>(currentDownloadBytes) / static_cast<float>(totalDownloadBytes);
    const float updated = static_cast<float>(PatchUpdater::UpdatedPackageNum);
    ShowProgress(CurPercent + done * share + share * updated, false);
}

Routine Init::UpdatePackageVersion(std::string packageName, std::function<void()> callback)
{
    std::string version;
    std::string error;
    try {
        version = co_await AssetProxy::Package(packageName).RequestPackageVersionAsync(PatchUpdater::VersionTimeoutSeconds);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        UpdateFailed(packageName, "version", error);
        co_return;
    }
    Log::Info("Updated package Version : " + version);
    co_await UpdatePackageManifest(std::move(packageName), std::move(version), std::move(callback));
}

Routine Init::UpdatePackageManifest(std::string packageName, std::string packageVersion, std::function<void()> callback)
{
    std::string error;
    try {
        co_await AssetProxy::Package(packageName).UpdatePackageManifestAsync(packageVersion, ManifestTimeoutSeconds);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        UpdateFailed(packageName, "manifest", error);
        co_return;
    }
    co_await Download(std::move(packageName), std::move(callback));
}

Routine Init::Download(std::string packageName, std::function<void()> callback)
{
    auto downloader =
        AssetProxy::Package(packageName).CreateDownloader(PatchUpdater::DownloadingMaxNum, PatchUpdater::FailedTryAgain,
                                                                        DownloadTimeoutSeconds);
    if (downloader->TotalDownloadCount() == 0) {
        --SubPackageNum;
        PatchUpdater::HasDownloadFile = false;
        callback();
        co_return;
    }
    PatchUpdater::HasDownloadFile = true;
    SetLoadingBarVisible(true);
    downloader->SetErrorCallback([packageName](const std::string& fileName, const std::string& error) {
        Log::Error("package {}: {} did not download: {}", packageName, fileName, error);
    });
    downloader->SetProgressCallback([this](int totalCount, int currentCount, std::int64_t totalBytes, std::int64_t currentBytes) {
        OnDownloadProgressUpdateFunction(totalCount, currentCount, totalBytes, currentBytes);
    });
    downloader->BeginDownload();
    if (!co_await downloader->WaitAsync()) {
        UpdateFailed(packageName, "download", "some files did not arrive");
        co_return;
    }
    callback();
    co_await engine::NextFrame();
}

// The tip alone would leave the learner waiting for a package that never comes: the failure
// also ends the sequence where the learner sees it.
void Init::UpdateFailed(const std::string& packageName, const std::string& step, const std::string& error)
{
    ShowTips(std::string(UpdateFailedTip), 2);
    Log::Error("package {}: the {} step failed: {}", packageName, step, error);
    Fail(std::string(UpdateFailedTip));
}

void Init::ShowTips(const std::string& text, float seconds)
{
    if (HotService* tips = HotService::get_Instance())
        tips->ShowTips(text, seconds).Detach();
}

void Init::SetLoadingBarVisible(bool visible)
{
    if (LoadingBar != nullptr)
        LoadingBar->SetActive(visible);
}

} // namespace qel
