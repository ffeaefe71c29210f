// The resource manager: indexes each content package's "UI" templates by short name for loads by
// name, hands its "Language" tables to the localisation, holds the current branch and content
// address, preloads the templates that built-in settings list, shows the built-in hot-update
// panel and releases the content service at the end of a run. One component on the start-up
// scene, reached as Ins; main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/BundleCounter.h"
#include "content/ContentHooks.h"
#include "engine/BuiltinAssets.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "lua/HotfixSlot.h"

namespace qel {

class ResourcesManager final : public engine::Component {
    QEL_CLASS(ResourcesManager, (engine::Component),
              (PreLoadPanel, BranchName, HotRenewalUrl, IsUnloadAssets, StanardShader, ShowLog, HotState, DownLoadCount,
               CurrDownLoadCount, DownLoadSize, CurrDownLoadSize, UnfoldCount, CurrUnfoldCount, CurrLaodFile, DownloadDelay,
               DownloadSpeed, get_Ins, Awake, get_IsInit, get_IsInitBinary, MarkConfigReady, CollectPath, GetPath, getPackage,
               SetPreloadPanel, LoadConfig, GetBinary, GetConfigBinary, GiveBackAsset, LoadHotPanel, UnloadHotPanel, Release,
               DestroyOnRelease, ShortName),
              (), ())
    QEL_HOTFIX_CLASS(ResourcesManager, void())

    // Loads one language table (location, package) into the localisation; set by the
    // localisation manager while it runs.
    using LanguageConfigLoader = std::function<engine::Task<void>(std::string location, std::string package)>;

    static constexpr std::string_view HotPanelLocation = "HotPanel/HotPanel.prefab";

    static inline engine::Ref<ResourcesManager> Ins;
    static inline std::string PreLoadPanel;

    ResourcesManager();

    // Ins as scripts read it: native.ResourcesManager.Ins.
    static ResourcesManager* get_Ins()
    {
        QEL_HOTFIX_STATIC(get_Ins);
        return Ins.Get();
    }

    std::optional<std::string> BranchName;
    std::optional<std::string> HotRenewalUrl;
    bool IsUnloadAssets = false;
    // Replaces the shader named "Standard" on the materials that LoadStandard fixes.
    std::string StanardShader;
    bool ShowLog = false;
    std::optional<std::map<std::string, std::vector<std::string>>> BundleAndDependenciesDic;
    std::map<std::string, std::shared_ptr<BundleCounter>> AssetAndUseInfoDic;

    // Progress values kept for scripts; nothing in the player changes them.
    int HotState = 0;
    int DownLoadCount = 0;
    int CurrDownLoadCount = 0;
    float DownLoadSize = 0;
    float CurrDownLoadSize = 0;
    int UnfoldCount = 0;
    int CurrUnfoldCount = 0;
    std::string CurrLaodFile;
    std::int64_t DownloadDelay = 0;
    int DownloadSpeed = 1048576;

    void Awake() override;

    // True once the main package is collected: its index and language tables are ready.
    bool get_IsInitBinary() const
    {
        QEL_HOTFIX(get_IsInitBinary);
        return _isInitBinary;
    }
    // True once the configuration tables are read as well (MarkConfigReady).
    bool get_IsInit() const
    {
        QEL_HOTFIX(get_IsInit);
        return _isInit;
    }
    // Called by the configuration manager when the preload list is read.
    void MarkConfigReady()
    {
        QEL_HOTFIX(MarkConfigReady);
        _isInit = true;
    }

    engine::Task<void> CollectPath(std::string package);
    // None for a short name that was never indexed.
    std::optional<std::string> GetPath(std::string_view abName) const;
    std::optional<std::string> getPackage(std::string_view name) const;
    void SetPreloadPanel(std::string name)
    {
        QEL_HOTFIX(SetPreloadPanel, name);
        PreLoadPanel = std::move(name);
    }
    engine::Task<void> LoadConfig(std::string package);
    std::optional<std::string> GetBinary(const std::string& name, bool isRemove);
    std::optional<std::string> GetConfigBinary(const std::string& name, bool isRemove);
    void GiveBackAsset(engine::Object* t);
    void LoadHotPanel();
    void UnloadHotPanel();
    engine::Task<void> Release();

    // Keeps a preloaded template loaded until Release.
    void HoldPreloaded(std::shared_ptr<engine::Template> original);
    // Counts uses of an object (bookkeeping kept for scripts; the player itself adds none).
    void TrackObject(const engine::Object& object, std::shared_ptr<BundleCounter> counter);
    // The scene objects that Release destroys with the content (the start-up singletons').
    static void DestroyOnRelease(engine::GameObject& object);

    static void SetLanguageConfigLoader(LanguageConfigLoader loader) { s_languageConfigLoader = std::move(loader); }
    // Points the asset facade's getPath and getPackage at the running manager's index.
    static void WireHooks(ContentHooks& hooks);
    // The text after the last "/" and before the last "." of a location.
    static std::string ShortName(std::string_view location);

private:
    friend class SessionState;
    static ResourcesManager& Running(std::string_view operation);
    void Index(const std::string& location, const std::string& package);
    engine::BuiltinAssets& Builtin();

    bool _isInit = false;
    bool _isInitBinary = false;
    std::map<std::string, std::string, std::less<>> _dicAssetPath;
    std::map<std::string, std::string, std::less<>> _dicAssetPackage;
    std::map<std::int64_t, std::shared_ptr<BundleCounter>> _objectAndCounterDic;
    engine::Ref<engine::GameObject> _hotPanel;
    std::unique_ptr<engine::BuiltinAssets> _builtin;
    std::vector<std::shared_ptr<engine::Template>> _preloaded;

    static inline LanguageConfigLoader s_languageConfigLoader;
    static inline std::vector<engine::Ref<engine::GameObject>> s_destroyOnRelease;
};

} // namespace qel
