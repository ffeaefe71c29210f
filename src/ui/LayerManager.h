// The scene's one UI manager, start-up half: picks the UI camera, starts the Lua environment and
// the localisation, loads the common canvas from the main content package and takes its layer
// parents, then starts the content (Main:Start) and runs the start-up wait that reports progress
// to the hot-update panel. A component on a scene object of the main scene, reached as Ins;
// main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "lua/HotfixSlot.h"
#include "script/LuaLoader.h"
#include "ui/EmHierarchy.h"

namespace qel {

class LayerManager final : public engine::Component {
    QEL_CLASS(LayerManager, (engine::Component),
              (UICamera, UseLuaLoader, IsNetwork, IsShowCloseLast, IsCloseShowLast, MsgPanelList, sceneNoEvent,
               layerArr, uiCanvas, floatCanvas, get_Ins, get_HotType, set_HotType, Init, StartApp, GetUICamera,
               SetShowUI, IsShowUI, IsPointerOverUI, Awake, OnDestroy),
              (), ())
    QEL_HOTFIX_CLASS(LayerManager, void())

    // Where the common canvas template lies in the main package.
    static constexpr std::string_view CanvasLocation = "ART/UI/UIPrefab/CommonPrefab/Canvas";
    static constexpr std::size_t LayerCount = boost::mp11::mp_size<boost::describe::describe_enumerators<EmHierarchy>>::value;

    LayerManager();

    // The running manager; null when there is none.
    static LayerManager* get_Ins()
    {
        QEL_HOTFIX_STATIC(get_Ins);
        return m_instance.Get();
    }

    // Scene settings. An unset UI camera is looked up when the manager is created.
    engine::Ref<engine::Camera> UICamera;
    bool UseLuaLoader = false;
    bool IsNetwork = false;
    bool IsShowCloseLast = true;
    bool IsCloseShowLast = true;
    std::vector<std::string> MsgPanelList;
    // Read by scripts only.
    bool sceneNoEvent = false;

    // The layer parents by EmHierarchy, filled when the canvas loads; WordPanel's stays none.
    std::array<engine::Ref<engine::Transform>, LayerCount> layerArr;
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::Canvas> floatCanvas;

    // 1 once the hot-update panel has reported completion.
    int get_HotType() const
    {
        QEL_HOTFIX(get_HotType);
        return _hotType;
    }
    void set_HotType(int value)
    {
        QEL_HOTFIX(set_HotType, value);
        _hotType = value;
    }

    // Starts the Lua environment, the localisation and the canvas load; nothing with IsNetwork.
    // The callback, if any, runs once the canvas is ready, before StartApp.
    void Init(std::function<void()> callback);
    // The canvas load that Init started, for the start-up sequence to await once (it fails when
    // the canvas does not load); none before Init and once taken.
    std::optional<engine::Task<void>> TakeCanvasLoad() { return std::exchange(_canvasLoad, std::nullopt); }
    // Starts the start-up wait and the content (Main:Start). Also runs on the event "StartApp".
    void StartApp();
    engine::Camera* GetUICamera() const
    {
        QEL_HOTFIX(GetUICamera);
        return UICamera.Get();
    }
    // Shows or hides the whole UI once the canvas is loaded: the UI camera's object, the canvas's
    // ray caster, and the UI camera's depth just above (or below) the main camera's.
    void SetShowUI(bool enabled);
    bool IsShowUI() const;
    bool IsPointerOverUI() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class SessionState;
    engine::Task<void> InitCavasN(std::function<void()> callback);
    void TakeCanvas(engine::GameObject& canvas, const std::string& canvasName);
    void TakeLayers(engine::GameObject& canvas);
    void TakeFloatLayer();
    engine::Routine WaitInit();
    void ProgressStep(int& steps) const;

    static inline engine::Ref<LayerManager> m_instance;

    int _hotType = 0;
    engine::Ref<LuaLoader> _luaLoader;
    bool _isLoadedCanvas = false;
    std::optional<engine::Task<void>> _canvasLoad;
    // Panel names whose show requests are ignored; the start-up wait empties it once it stops
    // changing for a second.
    std::set<std::string> _insHashSet;
};

} // namespace qel
