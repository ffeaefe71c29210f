/*
 * Stands between the game and the asset engine: one process-wide state holds the options and the
 * running service, and calls become loads from the main package or a named one. Configure comes
 * first, then StartAssetEngine, then the loads; Shutdown clears the state so that the sequence can
 * begin again. Starting a package initialises it in a detached task and returns the task of a
 * separate completion. The play mode decides who finishes that completion: the follow-up step
 * itself in simulation and offline mode, the update sequence in host mode.
 */
#include "content/AssetProxy.h"

#include <stdexcept>

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include "content/FailureText.h"
#include "content/GameDecryptionServices.h"
#include "content/QueryStreamingAssetsFileServices.h"
#include "content/ShippedContent.h"
#include "assets/ReleaseCheck.h"
#include "engine/Instantiate.h"
#include "engine/TextTrim.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TaskCompletionSource.h"
#include "engine/TemplateLoader.h"

namespace qel {

using engine::Log;
using engine::Task;
using Messages = PatchEventMessageDefine;

namespace {

// Each prefix ends in a slash, because the loaders append the path to it directly.
constexpr std::string_view AssetsPrefix = "Assets/";
constexpr std::string_view ResNPrefix = "Assets/ResN/";
// The folder's spelling is part of the path looked up, so it has to match the content exactly.
constexpr std::string_view LuaScriptPrefix = "Assets/ART/LuaSrcipt/";

// Configure fills the options and StartAssetEngine the rest. A non-null service is what marks the
// engine as started.
struct ProxyState {
    std::optional<AssetProxyOptions> options;
    std::shared_ptr<const ShippedContent> shipped;
    std::unique_ptr<assets::AssetService> service;
    std::optional<engine::Ed25519::PublicKey> releaseKey; // host mode: releases must be signed by it
};

// The state is built on first use, so code that runs during static initialisation does not depend
// on the order of source files.
ProxyState& State()
{
    static ProxyState state;
    return state;
}

// The reference points into the state: it is good until Shutdown, or until another Configure
// replaces the options.
const AssetProxyOptions& Options()
{
    if (!State().options)
        throw std::logic_error("AssetProxy: not configured (AssetProxy::Configure must come first)");
    return *State().options;
}

assets::AssetService& Service()
{
    if (!State().service)
        throw std::logic_error("AssetProxy: the asset engine is not started (StartAssetEngine must come first)");
    return *State().service;
}

assets::ResourcePackage& MainPackage()
{
    return Service().DefaultPackage();
}

// Uses the registry from the options when one was given, otherwise the default one.
const engine::TypeRegistry& Registry()
{
    return Options().registry ? *Options().registry : engine::TypeRegistry::Default();
}

void ShowTips(const std::string& text, float seconds)
{
    // The hook is optional; without one the text is dropped.
    if (const auto& show = Options().hooks.showTips)
        show(text, seconds);
}

// The start-up bar's share of the main package: one of TotalUpdatedPackageNum equal parts after
// the UpdatedPackageNum parts already filled.
void ShowMainPackageProgress(const Messages::DownloadProgressUpdate& message)
{
    const auto& show = Options().hooks.showProgress;
    // A zero part count or total size would make the divisions below meaningless, so such a
    // message moves nothing.
    if (!show || PatchUpdater::TotalUpdatedPackageNum <= 0 || message.TotalDownloadSizeBytes <= 0)
        return;
    const float share = 1.0f / static_cast<float>(PatchUpdater::TotalUpdatedPackageNum);
    const float done = static_cast<float>(message.CurrentDownloadSizeBytes) / static_cast<float>(message.TotalDownloadSizeBytes);
    // With 4 parts, 1 already filled and half of this package downloaded, the bar shows 0.25 * 0.5
    // + 0.25 * 1 = 0.375.
    show(share * done + share * static_cast<float>(PatchUpdater::UpdatedPackageNum), true);
}

assets::InitializeParameters Parameters(PlayMode playMode, const std::string& packageName, std::string server,
                                        std::string fallback)
{
    // Only host mode uses the two server addresses, the decryption services and the release key;
    // the other modes ignore them. State().shipped and State().releaseKey must therefore be set
    // before a host package gets its parameters.
    switch (playMode) {
    case PlayMode::EditorSimulate:
        return assets::EditorSimulateParameters{Options().contentSource};
    case PlayMode::Offline:
        return assets::OfflineParameters{};
    case PlayMode::Host:
        return assets::HostParameters{std::move(server), std::move(fallback),
                                      std::make_shared<QueryStreamingAssetsFileServices>(State().shipped,
                                                                                         std::string(AssetProxy::BuiltinFolderName)),
                                      std::make_shared<GameDecryptionServices>(Options().scramble), State().releaseKey};
    }
    // Reached when the value is none of the enumerators, for instance after a cast from an
    // integer.
    throw std::invalid_argument("AssetProxy: package " + packageName + ": unknown play mode " +
                                std::to_string(static_cast<int>(playMode)));
}

// The outcome of the initialisation is not looked at: in host mode the next step meets a failure
// at its first server request. It is logged so that it is not lost. What escapes `then` fails the
// start, which would otherwise wait for ever.
Task<void> InitializeThen(std::string packageName, assets::InitializeParameters parameters,
                          engine::TaskCompletionSource<bool> completion, std::function<void()> then)
{
    // The parameters of this coroutine are taken by value because it runs detached and can outlive
    // the locals of the call that started it.
    std::exception_ptr failure;
    try {
        co_await Service().GetPackage(packageName).InitializeAsync(std::move(parameters));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Log::Warning("AssetProxy: package {} did not initialise: {}", packageName, FailureText(failure));
    try {
        then();
    } catch (...) {
        completion.TrySetException(std::current_exception());
    }
}

// What runs once a package has initialised: in editor simulation and offline mode the start is
// complete; in host mode hostStart goes on with the update.
std::function<void()> AfterInitialise(PlayMode playMode, engine::TaskCompletionSource<bool> completion,
                                      std::function<void()> hostStart)
{
    switch (playMode) {
    case PlayMode::EditorSimulate:
        // The captured completion is a copy that stands for the same pending task, so setting it
        // here finishes the task the caller was given.
        return [completion]() mutable { completion.TrySetResult(true); };
    case PlayMode::Offline:
        return [completion]() mutable {
            completion.TrySetResult(true);
            AssetProxy::InitHostCallbacks(nullptr, [](const Messages::DownloadProgressUpdate&) {});
        };
    case PlayMode::Host:
        return hostStart;
    }
    throw std::invalid_argument("unknown play mode " + std::to_string(static_cast<int>(playMode)));
}

// Gives the handle back once its load has ended, so that a caller's task completes with a handle
// ready to be read. The handle is taken by value and so lives in the coroutine for the length of
// the wait.
template <class Handle>
Task<Handle> Finished(Handle handle)
{
    co_await handle.WaitAsync();
    co_return handle;
}

// The publisher key from the settings; without one the run goes on unverified, and says so once.
std::optional<engine::Ed25519::PublicKey> ReleaseKey()
{
    const auto text = engine::Runtime::Current().Settings().GetText(assets::ReleaseCheck::PublicKeySetting);
    // Absent and malformed settings are treated differently: an absent one gives a warning and no
    // key, a malformed one throws below, so a mistyped key does not silently turn into a run
    // without verification.
    if (!text) {
        Log::Warning("content is not verified: no {} is set, so whoever can change what the content server sends (or what "
                     "a plain-http connection carries) can run code on this machine",
                     assets::ReleaseCheck::PublicKeySetting);
        return std::nullopt;
    }
    // White space around the digits, such as a trailing newline, is removed before parsing. Each
    // key byte takes two hexadecimal digits, so the 32 bytes of an Ed25519 key need 64.
    auto key = engine::Ed25519::ParsePublicKey(engine::Trimmed(*text));
    if (!key)
        throw assets::AssetError(fmt::format("setting {}: not {} hexadecimal digits", assets::ReleaseCheck::PublicKeySetting,
                                             engine::Ed25519::PublicKeyBytes * 2));
    return key;
}

std::string SceneName(std::string_view location)
{
    // "Assets/ResN/Scenes/Main.unity" gives "Main": the folders and the last extension are
    // dropped.
    return std::filesystem::path(location).stem().string();
}

} // namespace

void AssetProxy::Configure(AssetProxyOptions options)
{
    // The service was built from the current options, so replacing them under a running engine
    // would leave the two disagreeing. Before the start, a second call simply replaces the first.
    if (State().service)
        throw std::logic_error("AssetProxy::Configure: the asset engine is running (Shutdown first)");
    State().options = std::move(options);
}

void AssetProxy::Shutdown()
{
    // The service goes first, while the content and options it was built from are still in place.
    // Afterwards, calls that need the options or the service throw until Configure and
    // StartAssetEngine have run again.
    State().service.reset();
    State().shipped.reset();
    State().options.reset();
    State().releaseKey.reset();
}

bool AssetProxy::IsShutDown()
{
    // Also true before the first Configure, since it looks at what is present and not at whether
    // Shutdown was called.
    return !State().options && !State().shipped && !State().service;
}

Task<bool> AssetProxy::StartAssetEngine(PlayMode playMode, std::string hostServerIP, std::string hostServerIP_BackUp,
                                        std::string gameVersion)
{
    const AssetProxyOptions& options = Options();
    // This check and the next come before the first change to the state, so a refused call leaves
    // everything as it was.
    if (State().service)
        throw std::logic_error("AssetProxy::StartAssetEngine: the asset engine is already started");
    if (playMode == PlayMode::Host && options.hooks.routineHost == nullptr)
        throw std::logic_error("AssetProxy::StartAssetEngine: host mode needs the start-up component (ContentHooks::routineHost)");
    // Read before the service is created, so a malformed key throws while the engine still counts
    // as not started. The other modes clear the key.
    State().releaseKey = playMode == PlayMode::Host ? ReleaseKey() : std::nullopt;
    State().shipped = std::make_shared<const ShippedContent>(options.builtinRoot);
    ShowTips("更新检测中...", 1);
    // Has to exist before the package calls below, which reach it through Service() and would
    // throw without it.
    State().service = std::make_unique<assets::AssetService>(
        assets::AssetServiceOptions{options.cacheRoot, options.builtinRoot / BuiltinFolderName, options.registry});
    const std::string& name = PatchUpdater::DefaultPackageName;
    Service().CreatePackage(name);
    Service().SetDefaultPackage(name);
    engine::TaskCompletionSource<bool> completion;
    PatchUpdater::LoadingPackageName = name;
    auto then = AfterInitialise(playMode, completion, [completion] {
        // routineHost was found non-null above, and Configure refuses to replace the options while
        // the service exists.
        PatchUpdater::Run(completion, *Hooks().routineHost);
        InitHostCallbacks(nullptr, &ShowMainPackageProgress);
    });
    // The caller waits on the completion, not on the initialisation: in host mode the task stays
    // open after the package has initialised, until the update run sets the outcome.
    auto task = completion.GetTask();
    // Not awaited: what fails ends in the completion or in the log.
    InitializeThen(name,
                   Parameters(playMode, name, GetHostServerURL(hostServerIP, options.platform, name, gameVersion),
                              GetHostServerURL(hostServerIP_BackUp, options.platform, name, gameVersion)),
                   completion, std::move(then)).Detach();
    return task;
}

Task<bool> AssetProxy::LoadSubPackage(std::string packageName, PlayMode playMode, std::string hostServerIP,
                                      std::string hostServerIP_BackUp, std::string)
{
    // Checked up front, so that a missing hook is thrown to the caller before a package has been
    // created.
    if (playMode == PlayMode::Host && !Hooks().updatePackageVersion)
        throw std::logic_error("AssetProxy::LoadSubPackage: host mode needs the start-up sequence's package update "
                               "(ContentHooks::updatePackageVersion)");
    // Needs a started engine: Service() throws when StartAssetEngine has not run.
    Service().CreatePackage(packageName);
    engine::TaskCompletionSource<bool> completion;
    PatchUpdater::LoadingPackageName = packageName;
    // The name is captured by copy, because the step runs after initialisation, when this call may
    // have returned.
    auto then = AfterInitialise(playMode, completion, [completion, packageName] {
        // The hook receives two continuations, and calling one of them is what ends the task: the
        // first gives true, the second passes the failure on. If it calls neither, the task stays
        // pending.
        Hooks().updatePackageVersion(
            packageName, [completion]() mutable { completion.TrySetResult(true); },
            [completion](const std::exception_ptr& failure) mutable { completion.TrySetException(failure); });
    });
    auto task = completion.GetTask();
    // Not awaited: what fails ends in the completion or in the log.
    InitializeThen(packageName,
                   Parameters(playMode, packageName, GetSubPackageHostServerURL(hostServerIP, packageName),
                              GetSubPackageHostServerURL(hostServerIP_BackUp, packageName)),
                   completion, std::move(then)).Detach();
    return task;
}

void AssetProxy::InitHostCallbacks(PatchUpdater::StateCallback onStateUpdate, PatchUpdater::ProgressCallback onDownLoadProgressUpdate)
{
    PatchUpdater::InitCallback(std::move(onStateUpdate), std::move(onDownLoadProgressUpdate));
}

Task<assets::AssetHandle> AssetProxy::LoadAssetAsync(std::string path)
{
    // The path is relative to the asset root: "Config/items.json" loads
    // "Assets/Config/items.json", the form that GetFormatResPath produces.
    return Finished(MainPackage().LoadAssetAsync(std::string(AssetsPrefix) + path));
}

Task<assets::AssetHandle> AssetProxy::LoadAssetAsync2(std::string path, std::string packageName)
{
    // Here the path is relative to the ResN folder: "UI/a" loads "Assets/ResN/UI/a" from the named
    // package.
    return Finished(Package(packageName).LoadAssetAsync(std::string(ResNPrefix) + path));
}

Task<assets::AssetHandle> AssetProxy::LoadAssetAsyncWithPackage(std::string path, std::string packageName)
{
    // Takes the full asset path and adds no prefix, unlike the two loaders above.
    return Finished(Package(packageName).LoadAssetAsync(std::move(path)));
}

Task<assets::SubAssetsHandle> AssetProxy::LoadSubAssetsAsync(std::string mainAssetPath, std::string)
{
    return Finished(MainPackage().LoadSubAssetsAsync(std::move(mainAssetPath)));
}

Task<assets::SceneHandle> AssetProxy::LoadSceneAsync(std::string scenePath, engine::LoadSceneMode loadSceneMode)
{
    assets::SceneHandle handle = MainPackage().LoadSceneAsync(std::string(ResNPrefix) + scenePath);
    co_await handle.WaitAsync();
    // Without a loaded scene nothing is built and the running scenes stay as they are; the handle
    // is returned either way, so the caller can inspect it.
    if (const auto* scene = handle.Get()) {
        auto& package = MainPackage();
        // The whole object tree is built before the scene manager is called, so an exception while
        // reading the scene text leaves the current scenes untouched.
        auto roots = engine::TemplateLoader(Registry(), &package).LoadScene(scene->text, scene->location);
        engine::Runtime::Current().Scenes().LoadSceneNow(SceneName(scene->location), std::move(roots), loadSceneMode);
    }
    co_return handle;
}

Task<assets::RawFileHandle> AssetProxy::GetRawFileAsync(std::string path)
{
    return Finished(MainPackage().LoadRawFileAsync(std::string(ResNPrefix) + path));
}

Task<std::optional<assets::RawFileHandle>> AssetProxy::GetRawFileAsyncWithPackage(std::string path, std::string packageName)
{
    // A package that does not exist gives an empty optional here, whereas a file that gave no
    // bytes still gives a handle, whose Get() is null. Callers have to check both, as
    // TableEntry::LoadBytesBuf does.
    auto* package = Service().TryGetPackage(packageName);
    if (!package)
        co_return std::nullopt;
    assets::RawFileHandle handle = package->LoadRawFileAsync(std::move(path));
    co_await handle.WaitAsync();
    co_return handle;
}

std::string AssetProxy::GetRawBytes(const assets::RawFileHandle& handle)
{
    const auto* bytes = handle.Get();
    // A missing file and an empty one both give an empty string; a caller that must tell them
    // apart checks the handle's Get() for null.
    return bytes ? *bytes : std::string();
}

std::string AssetProxy::GetRawString(const assets::RawFileHandle& handle)
{
    // The bytes are returned unchanged, with no conversion of encoding or line ends.
    return GetRawBytes(handle);
}

Task<std::shared_ptr<engine::Template>> AssetProxy::LoadSceneObject(std::string fileName, TemplateCallback callback)
{
    return LoadWithCallback<engine::Template>(LoadAssetAsync(std::move(fileName)), std::move(callback));
}

Task<std::shared_ptr<engine::Template>> AssetProxy::LoadSceneObjectWithPackage(std::string fileName, TemplateCallback callback)
{
    const ContentHooks& hooks = Hooks();
    if (!hooks.getPath || !hooks.getPackage)
        throw std::logic_error("AssetProxy::LoadSceneObjectWithPackage: needs the resource manager's index "
                               "(ContentHooks::getPath, getPackage)");
    // The hooks turn the file name into an asset path and the package that holds it; the path is
    // used as given, without a prefix.
    return LoadWithCallback<engine::Template>(LoadAssetAsyncWithPackage(hooks.getPath(fileName), hooks.getPackage(fileName)),
                                              std::move(callback));
}

Task<void> AssetProxy::LoadAssetSceneObject(std::string assetName, std::function<void(engine::GameObject*)> callback)
{
    // The task carries no value, so the callback is the only way for the new object to reach the
    // caller.
    if (!callback)
        throw std::invalid_argument("AssetProxy::LoadAssetSceneObject: a callback is required");
    const std::shared_ptr<engine::Template> original = co_await LoadSceneObject(std::move(assetName), nullptr);
    // The callback also runs when there is no template, with null, so it must check its argument.
    if (!original) {
        callback(nullptr);
        co_return;
    }
    callback(&engine::Instantiate(*original));
}

std::optional<std::string> AssetProxy::GetLuaScript(const std::string& name)
{
    // Reads synchronously, from the main package only. An AssetError becomes a warning and an
    // empty optional; other exceptions pass through to the caller.
    try {
        return MainPackage().ReadRawFile(std::string(LuaScriptPrefix) + name);
    } catch (const assets::AssetError& e) {
        Log::Warning("AssetProxy: script {} could not be read: {}", name, QuoteAnswer(e.what()));
        return std::nullopt;
    }
}

void AssetProxy::UnloadUnusedAssets()
{
    MainPackage().UnloadUnusedAssets();
}

std::vector<std::string> AssetProxy::GetAssetPathsByTag(std::string_view tag, std::string_view packageName)
{
    return Package(packageName).GetAssetPathsByTag(tag);
}

std::string AssetProxy::GetFormatResPath(std::string_view rawResName, AssetResType resType)
{
    // Joins the enumerator's name and the file name: Config with "items.json" gives
    // "Config/items.json". Renaming an enumerator therefore changes the folder that is looked up.
    // A value without a described name gives "?" as the folder.
    return fmt::format("{}/{}", boost::describe::enum_to_string(resType, "?"), rawResName);
}

assets::ResourcePackage& AssetProxy::Package(std::string_view packageName)
{
    return Service().GetPackage(packageName);
}

const ContentHooks& AssetProxy::Hooks()
{
    return Options().hooks;
}

} // namespace qel
