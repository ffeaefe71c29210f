// The start-up sequence: turns a content branch into a running training scene. It opens and
// updates the main package, reads the configuration tables, opens and updates "CommonShader", the
// branch and the branch's listed packages one after the other (in host mode through its own
// version, manifest and download chain per package, whose steps run through PackageUpdate),
// warms the shared shaders up, starts the UI layers and with them the scripts, and preloads the
// branch's first panel, driving the loading display meanwhile. Whatever ends the sequence early is
// shown through ShowFailure. A component on the main scene, found through Instance; its object
// survives scene loads until the end of the run releases it. Main thread; runs once per process.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/PackageUpdate.h"
#include "content/PlayMode.h"
#include "content/SceneSingleton.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"
#include "ui/SmoothProgressBar.h"

namespace qel {

class Init final : public SceneSingleton<Init> {
    QEL_CLASS(Init, (SceneSingleton<Init>),
              (HotfixResUrl, HotfixResUrl_BackUp, LoadingCanvas, ProgressBarText, ProgressBar, LoadingBar, Menus,
               SubPackageNum, CurPercent, get_PlayMode, LoadCase, StartUI, ShowProgress, OnDownloadProgressUpdateFunction),
              (), ())

    static constexpr std::string_view DefaultHotfixResUrl = "http://127.0.0.1:8080";
    static constexpr std::string_view ShaderPackageName = "CommonShader";
    static constexpr std::string_view ShaderVariantsLocation = "Assets/ResN/Common/Shader/MyShaderVariants.shadervariants";
    static constexpr std::string_view UpdateFailedTip = "更新失败，请检测网络是否正常！";
    // Shown before the reason when a content release fails its signature checks.
    static constexpr std::string_view ReleaseRefusedTip = "课程内容未通过签名校验，已停止加载：";

    // Where a failure that ends the sequence is shown to the learner (the player points it at
    // the warning canvas). Unset: the failure is logged and the player quits with status 1.
    static inline std::function<void(const std::string& message)> ShowFailure;
    // Told every progress the loading display shows (the player draws it on its terminal).
    static inline std::function<void(float progress)> OnProgressShown;
    // The content-source folder of the editor simulation (the player's --content-dir).
    static inline std::filesystem::path ContentSource;

    std::string HotfixResUrl{DefaultHotfixResUrl};
    std::string HotfixResUrl_BackUp{DefaultHotfixResUrl};
    engine::Ref<engine::GameObject> LoadingCanvas;
    engine::Ref<engine::Text> ProgressBarText;
    engine::Ref<SmoothProgressBar> ProgressBar;
    engine::Ref<engine::GameObject> LoadingBar;
    engine::Ref<engine::GameObject> Menus;
    std::int32_t SubPackageNum = 1;
    float CurPercent = 0;

    void Awake() override;

    // StartParam's play mode; throws when the scene has no StartParam.
    qel::PlayMode get_PlayMode() const;

    // Starts the sequence for the branch without waiting for it; a failure ends it on ShowFailure.
    engine::Task<void> LoadCase(std::string name);
    engine::Task<void> LoadSubPackage(std::vector<std::string> Packages);
    engine::Task<void> LoadAssetsAndHotfix();
    void StartUI();
    void ShowProgress(float progress, bool isMainPackage);

    // The host-mode update chain of one package; callback runs when the package is up to date. A
    // failed step is tried again up to 3 times, with the tip each time; then the routine throws.
    engine::Routine UpdatePackageVersion(std::string packageName, std::function<void()> callback);
    engine::Routine UpdatePackageManifest(std::string packageName, std::string packageVersion,
                                          std::function<void()> callback);
    engine::Routine Download(std::string packageName, std::function<void()> callback);
    void OnDownloadProgressUpdateFunction(std::int32_t totalDownloadCount, std::int32_t currentDownloadCount,
                                          std::int64_t totalDownloadBytes, std::int64_t currentDownloadBytes);

private:
    static engine::Task<void> RunGuarded(engine::Task<void> sequence);
    engine::Task<void> RunCase(std::string name);
    void ConfigureContent();
    PackageUpdate SubPackageUpdate(const std::string& packageName);
    static void ShowTips(const std::string& text, float seconds);
    void SetLoadingBarVisible(bool visible);
    static void Fail(const std::exception_ptr& failure);

    // The UI's canvas load, awaited at the end so that a canvas that never comes ends the run.
    std::optional<engine::Task<void>> _canvasLoad;
};

} // namespace qel
