/*
 * Runs the start-up as one chain of tasks. LoadCase launches RunCase under RunGuarded; RunCase
 * records the branch and hands over to LoadSubPackage, which awaits the main package, tables,
 * packages, shaders, UI and preload in turn. The stages awaited there go through WhileAlive, which
 * breaks the chain with SequenceEnded once the object is destroyed, while other exceptions reach
 * Fail. ConfigureContent wires the hooks through which the content side calls back into the update
 * routines and the loading display. Progress rests on CurPercent, SubPackageNum and the
 * PatchUpdater counters, which the package loop and Download change between them.
 */
#include "launch/Init.h"

#include <type_traits>
#include <utility>

#include "assets/ReleaseCheck.h"
#include "config/ConfigManager.h"
#include "content/AssetProxy.h"
#include "content/FailureText.h"
#include "content/HotService.h"
#include "content/PatchUpdater.h"
#include "content/ResourcesManager.h"
#include "engine/RoutineFailure.h"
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

constexpr double PauseBeforePreloadSeconds = 0.1;

// Turns a component that may be absent into a reference or a StartupError naming the stage, so
// callers need no null checks of their own.
template <class T>
T& Required(T* component, std::string_view stage, std::string_view what)
{
    if (!component)
        throw StartupError(std::string(stage), "the main scene has no " + std::string(what));
    return *component;
}

// Looked up again at each use instead of being kept across an await, during which the scene may
// change.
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

// The reference is a by-value parameter and so lives in this coroutine's own frame, which lets the
// check after the await run without touching the Init object. A void stage needs its own branch
// because it has no value to hold across that check.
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

// A package that could not be brought up to date is shown to the learner as the update tip; the
// log keeps the detail.
bool IsUpdateFailure(const std::exception_ptr& failure)
{
    // The type behind an exception_ptr can only be tested by rethrowing it. The pointer must not
    // be null, which holds because RunGuarded calls Fail only with a failure it has caught.
    try {
        std::rethrow_exception(failure);
    } catch (const PackageUpdateError&) {
        return true;
    } catch (...) {
        return false;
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

// Returns as soon as the sequence is launched, so awaiting this task says nothing about whether
// the branch loaded.
Task<void> Init::LoadCase(std::string name)
{
    Log::Info("LoadCase--------------------" + name);
    // Set before the sequence starts, since LoadAssetsAndHotfix and LoadSubPackage pass both
    // addresses on; from here they are equal.
    HotfixResUrl_BackUp = HotfixResUrl;
    // Not awaited: the sequence reports its own failure.
    RunGuarded(RunCase(std::move(name))).Detach();
    co_return;
}

Task<void> Init::RunCase(std::string name)
{
    std::vector<std::string> list{name};
    // LoadSubPackage reads the branch name back from here to find the listed packages, so it must
    // be set first. A missing ResourcesManager throws inside the guarded sequence and therefore
    // ends in Fail.
    Resources("LoadCase").BranchName = name;
    co_await LoadSubPackage(std::move(list));
}

// Static, so it can finish after the Init object is gone. An ended run is only logged; every other
// exception is kept and reported once the handlers are left.
Task<void> Init::RunGuarded(Task<void> sequence)
{
    std::exception_ptr failure;
    try {
        co_await std::move(sequence);
    } catch (const SequenceEnded&) {
        Log::Info("the start-up sequence stops: the run has ended");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Fail(failure);
}

void Init::Fail(const std::exception_ptr& failure)
{
    const std::string message = "start-up failed: " + FailureText(failure);
    Log::Error(message);
    // A failed update shows only the fixed tip, a refused release shows its tip followed by the
    // reason, and anything else shows the same message as the log.
    const std::string shown = IsUpdateFailure(failure)                     ? std::string(UpdateFailedTip)
                              : assets::ReleaseCheck::IsRefusal(failure) ? std::string(ReleaseRefusedTip) + FailureText(failure)
                                                                         : message;
    if (ShowFailure) {
        ShowFailure(shown);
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
    // The host-mode chain runs as a routine of this component. CatchFailure passes an exception
    // from any of its steps to failed, so the side that asked for the update learns of it as well
    // as of success through callback.
    options.hooks.updatePackageVersion = [this](const std::string& packageName, std::function<void()> callback,
                                                std::function<void(const std::exception_ptr&)> failed) {
        StartRoutine("UpdatePackageVersion " + packageName,
                     engine::CatchFailure(UpdatePackageVersion(packageName, std::move(callback)), std::move(failed)));
    };
    ResourcesManager::WireHooks(options.hooks);
    AssetProxy::Configure(std::move(options));
    // Scripts are read through AssetProxy, so this must be in place before StartUI brings the
    // scripts up.
    LuaLoader::SetScriptSource(&AssetProxy::GetLuaScript);
}

Task<void> Init::LoadAssetsAndHotfix()
{
    // The counters are static and feed the progress sum, so they are reset before any package is
    // opened.
    PatchUpdater::UpdatedPackageNum = 0;
    PatchUpdater::TotalUpdatedPackageNum = 2;
    ConfigureContent();
    // Taken before the first await, while this object is certain to exist.
    const engine::Ref<Init> self(this);
    if (!co_await WhileAlive(self, AssetProxy::StartAssetEngine(get_PlayMode(), HotfixResUrl, HotfixResUrl_BackUp, "")))
        throw StartupError("LoadAssetsAndHotfix", "the main package \"" + PatchUpdater::DefaultPackageName + "\" did not start");
    co_await WhileAlive(self, Resources("LoadAssetsAndHotfix").CollectPath(PatchUpdater::DefaultPackageName));
}

// On entry Packages holds the branch alone when called from RunCase. The main package comes first,
// and the tables are read next because they name the further packages.
Task<void> Init::LoadSubPackage(std::vector<std::string> Packages)
{
    const engine::Ref<Init> self(this);
    co_await WhileAlive(self, LoadAssetsAndHotfix());
    Log::Info("主包更新完毕");
    co_await WhileAlive(self, Config("LoadSubPackage").Init());
    const std::string branch = Resources("LoadSubPackage").BranchName.value_or("");
    // With branch B and listed packages X and Y the list becomes B, X, Y, and the insert below
    // makes it CommonShader, B, X, Y, so SubPackageNum is 4. A branch without a list adds nothing,
    // and duplicates are not removed here.
    if (auto listed = co_await WhileAlive(self, Config("LoadSubPackage").GetSubPackages(branch)))
        Packages.insert(Packages.end(), listed->begin(), listed->end());
    Packages.insert(Packages.begin(), std::string(ShaderPackageName));
    SubPackageNum = static_cast<std::int32_t>(Packages.size());
    for (const std::string& name : Packages) {
        // One package at a time: the progress sum knows a single running download plus the number
        // already finished.
        if (!co_await WhileAlive(self, AssetProxy::LoadSubPackage(name, get_PlayMode(), HotfixResUrl, HotfixResUrl_BackUp)))
            throw StartupError("LoadSubPackage", "package \"" + name + "\" did not start");
        Log::Info("下载子包成功");
        // Download sets this flag for the package just handled. A package with nothing to fetch is
        // taken out of SubPackageNum there instead of being counted as updated here.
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
    // Done before StartUI, so the shared variants are warmed up before the UI layers start.
    collection->WarmUp();
    Log::Info("全部资源更新完毕");
    StartUI();
    SetLoadingBarVisible(false);
    co_await WhileAlive(self, engine::Delay(PauseBeforePreloadSeconds));
    co_await WhileAlive(self, Config("LoadSubPackage").LoadPreload());
    // The exchange empties the member and moves the task into a local, so it is awaited at most
    // once and no longer depends on this object while it runs.
    if (auto canvasLoad = std::exchange(_canvasLoad, std::nullopt))
        co_await WhileAlive(self, std::move(*canvasLoad));
}

// Only starts the layers; their canvas load is stored for LoadSubPackage to await after the
// preload.
void Init::StartUI()
{
    LayerManager& layers = Required(LayerManager::get_Ins(), "StartUI", "LayerManager");
    layers.Init({});
    _canvasLoad = layers.TakeCanvasLoad();
}

void Init::ShowProgress(float progress, bool isMainPackage)
{
    // The main package's last progress becomes the base on which sub-package progress is added.
    // Sub-package reports pass false, because moving the base with them would count their progress
    // twice.
    if (isMainPackage)
        CurPercent = progress;
    if (ProgressBar != nullptr)
        ProgressBar->targetValue = progress;
    if (ProgressBarText != nullptr)
        ProgressBarText->text = PercentLabel(progress);
    if (OnProgressShown)
        OnProgressShown(progress);
}

// Sub-packages share what the main package left of the bar equally. With CurPercent 0.2 and 4
// packages the share is 0.2; with one package finished and the current one half done, the bar
// shows 0.2 + 0.5 * 0.2 + 0.2 * 1 = 0.5.
void Init::OnDownloadProgressUpdateFunction(std::int32_t, std::int32_t, std::int64_t totalDownloadBytes,
                                            std::int64_t currentDownloadBytes)
{
    // Both values are divisors below, and Download can lower SubPackageNum to 0.
    if (SubPackageNum == 0 || totalDownloadBytes <= 0)
        return;
    const float share = (1.0f - CurPercent) / static_cast<float>(SubPackageNum);
    const float done = static_cast<float>(currentDownloadBytes) / static_cast<float>(totalDownloadBytes);
    const float updated = static_cast<float>(PatchUpdater::UpdatedPackageNum);
    ShowProgress(CurPercent + done * share + share * updated, false);
}

// The notice given on a failed step captures nothing and calls a static method, so it does not
// depend on this object.
PackageUpdate Init::SubPackageUpdate(const std::string& packageName)
{
    return PackageUpdate(packageName, PackageUpdateRules::SubPackage(), engine::Ref<engine::Component>(this),
                         [](PackageUpdateStep, const std::exception_ptr&) { ShowTips(std::string(UpdateFailedTip), 2); });
}

Routine Init::UpdatePackageVersion(std::string packageName, std::function<void()> callback)
{
    // The temporary PackageUpdate lives until the end of the full expression, and so through the
    // whole await.
    const StepOutcome<std::string> version = co_await SubPackageUpdate(packageName).RequestVersion();
    // Rethrowing ends the chain here: the manifest step is not started and callback is not run.
    if (!version)
        std::rethrow_exception(version.failure);
    co_await UpdatePackageManifest(std::move(packageName), *version.value, std::move(callback));
}

Routine Init::UpdatePackageManifest(std::string packageName, std::string packageVersion, std::function<void()> callback)
{
    const StepOutcome<std::monostate> manifest = co_await SubPackageUpdate(packageName).UpdateManifest(packageVersion);
    if (!manifest)
        std::rethrow_exception(manifest.failure);
    co_await Download(std::move(packageName), std::move(callback));
}

// Last step of the chain. The update is a named local because the downloader is created in one
// statement and awaited in a later one.
Routine Init::Download(std::string packageName, std::function<void()> callback)
{
    PackageUpdate update = SubPackageUpdate(packageName);
    auto downloader = update.CreateDownloader();
    if (downloader->TotalDownloadCount() == 0) {
        // Leaves the remaining share to packages that do download: with CurPercent 0.2, going from
        // 4 packages to 3 raises each share from 0.2 to about 0.27.
        --SubPackageNum;
        PatchUpdater::HasDownloadFile = false;
        // Nothing to fetch means the package is already up to date, so success is reported at
        // once.
        callback();
        co_return;
    }
    PatchUpdater::HasDownloadFile = true;
    SetLoadingBarVisible(true);
    // The download may outlive this object when the run ends meanwhile.
    auto progress = [self = engine::Ref<Init>(this)](int totalCount, int currentCount, std::int64_t totalBytes,
                                                     std::int64_t currentBytes) {
        if (self != nullptr)
            self->OnDownloadProgressUpdateFunction(totalCount, currentCount, totalBytes, currentBytes);
    };
    const StepOutcome<std::monostate> downloaded = co_await update.DownloadRetrying(std::move(downloader), progress);
    if (!downloaded)
        std::rethrow_exception(downloaded.failure);
    callback();
    co_await engine::NextFrame();
}

// The tip runs detached and nobody waits for it; without a HotService it is dropped.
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
