// The static facade through which the player reaches its content: starts the asset-delivery
// service with the main package "Common" in a play mode (in host mode through the patch update),
// opens sub-packages, turns short paths into locations by fixed prefixes and loads assets,
// sub-assets, scenes, templates, sprites and raw files. It holds the service it started and the
// settings given to Configure, nothing else. Main thread only; every task completes there.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetService.h"
#include "assets/LoadHandle.h"
#include "content/AssetResType.h"
#include "content/ContentHooks.h"
#include "content/HostServerAddress.h"
#include "content/PatchUpdater.h"
#include "content/PlayMode.h"
#include "content/ScrambleSettings.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Template.h"

namespace qel {

struct AssetProxyOptions {
    std::filesystem::path cacheRoot;     // the download cache, e.g. "<data-dir>/Packages"
    std::filesystem::path builtinRoot;   // the built-in folder; packages ship under BuiltinFolderName
    std::filesystem::path contentSource; // editor simulation: the content-source folder
    ScrambleSettings scramble;
    BuildPlatform platform = BuildPlatform::Desktop;
    ContentHooks hooks;
    const engine::TypeRegistry* registry = nullptr; // none: the default registry
};

class AssetProxy {
public:
    // The folder of the built-in folder that holds the shipped packages.
    static constexpr std::string_view BuiltinFolderName = "Packages";

    // Before StartAssetEngine; again only after Shutdown.
    static void Configure(AssetProxyOptions options);
    // Ends every package and drops the service (end of a run); Configure may follow.
    static void Shutdown();

    // Completes with true when the main package is ready; called once. Fails only with an
    // exception that the patch update could not go on from.
    static engine::Task<bool> StartAssetEngine(PlayMode playMode, std::string hostServerIP, std::string hostServerIP_BackUp,
                                               std::string gameVersion);
    // Completes with true when the sub-package is ready (gameVersion is not used); in host mode it
    // fails with what ended the start-up sequence's update chain of the package.
    static engine::Task<bool> LoadSubPackage(std::string packageName, PlayMode playMode, std::string hostServerIP,
                                             std::string hostServerIP_BackUp, std::string gameVersion = {});
    static void InitHostCallbacks(PatchUpdater::StateCallback onStateUpdate,
                                  PatchUpdater::ProgressCallback onDownLoadProgressUpdate);

    // Each completes with the handle once its load has finished; a missing location gives a
    // handle without object. A failed load faults the task.
    static engine::Task<assets::AssetHandle> LoadAssetAsync(std::string path);
    static engine::Task<assets::AssetHandle> LoadAssetAsync2(std::string path, std::string packageName);
    static engine::Task<assets::AssetHandle> LoadAssetAsyncWithPackage(std::string path, std::string packageName);
    // subAssetName is not used here: GetSubAsset picks the sub-object.
    static engine::Task<assets::SubAssetsHandle> LoadSubAssetsAsync(std::string mainAssetPath, std::string subAssetName);
    // Activates the scene (by the file's name) as soon as loading ends.
    static engine::Task<assets::SceneHandle> LoadSceneAsync(std::string scenePath, engine::LoadSceneMode loadSceneMode);
    static engine::Task<assets::RawFileHandle> GetRawFileAsync(std::string path);
    // No handle when no package of that name exists.
    static engine::Task<std::optional<assets::RawFileHandle>> GetRawFileAsyncWithPackage(std::string path,
                                                                                         std::string packageName);

    template <class T>
    static std::shared_ptr<T> GetAsset(const assets::AssetHandle& handle)
    {
        return assets::GetAsset<T>(handle);
    }
    template <class T>
    static std::shared_ptr<T> GetSubAsset(const assets::SubAssetsHandle& handle, const std::string& subAssetName)
    {
        const auto* subAssets = handle.Get();
        if (!subAssets)
            return nullptr;
        auto found = subAssets->find(subAssetName);
        return found == subAssets->end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    }
    static std::string GetRawBytes(const assets::RawFileHandle& handle);
    static std::string GetRawString(const assets::RawFileHandle& handle);

    using TemplateCallback = std::function<void(std::shared_ptr<engine::Template>)>;
    // The loaded template itself (not a copy); the callback, when present, gets it or nothing.
    static engine::Task<std::shared_ptr<engine::Template>> LoadSceneObject(std::string fileName, TemplateCallback callback);
    // Location and package from the resource manager's index (ContentHooks getPath, getPackage).
    static engine::Task<std::shared_ptr<engine::Template>> LoadSceneObjectWithPackage(std::string fileName,
                                                                                      TemplateCallback callback);
    // TSprite is the UI's sprite class.
    template <class TSprite>
    static engine::Task<std::shared_ptr<TSprite>> LoadSprite(std::string fileName,
                                                             std::function<void(std::shared_ptr<TSprite>)> callback)
    {
        return LoadWithCallback<TSprite>(LoadAssetAsync(std::move(fileName)), std::move(callback));
    }
    // The callback (required) gets a new copy of the template, or nothing when it is missing.
    static engine::Task<void> LoadAssetSceneObject(std::string assetName, std::function<void(engine::GameObject*)> callback);
    // The script's bytes, or none so that the Lua host goes on to its next loader.
    static std::optional<std::string> GetLuaScript(const std::string& name);
    static void UnloadUnusedAssets();
    static std::vector<std::string> GetAssetPathsByTag(std::string_view tag, std::string_view packageName);
    static std::string GetFormatResPath(std::string_view rawResName, AssetResType resType);

    // The service's package of that name; throws when the service is not started or has none.
    static assets::ResourcePackage& Package(std::string_view packageName);
    static const ContentHooks& Hooks();

private:
    friend class SessionState;
    // Neither configured nor started: as before the first Configure.
    static bool IsShutDown();

    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadWithCallback(engine::Task<assets::AssetHandle> load,
                                                             std::function<void(std::shared_ptr<T>)> callback)
    {
        assets::AssetHandle handle = co_await std::move(load);
        co_await handle.WaitAsync();
        std::shared_ptr<T> object = assets::GetAsset<T>(handle);
        if (callback)
            callback(object);
        co_return object;
    }
};

} // namespace qel
