// The scene's one UI manager. At start-up it picks the UI camera, starts the Lua environment and
// the localisation, loads the common canvas from the main content package and takes its layer
// parents, then starts the content (Main:Start) and runs the start-up wait that reports progress
// to the hot-update panel. Then it shows and closes panels by name: it loads a panel's template on
// first use (one load at a time, further requests queue), binds the panel's Lua table through its
// binding root, keeps one stack of shown panels per layer, hides the previous panel of a layer
// when a new one is shown and shows it again when that one closes, and keeps instances for the
// next show. A component on a scene object of the main scene, reached as Ins; main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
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
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "lua/HotfixSlot.h"
#include "script/LuaLoader.h"
#include "ui/EmHierarchy.h"
#include "ui/LayerPanelInfo.h"
#include "ui/PanelCacheParam.h"
#include "ui/UIPanel.h"

namespace lua {
class LuaFunction;
}

namespace engine {
class RectTransform;
}

namespace qel {

class LayerManager final : public engine::Component {
    QEL_CLASS(LayerManager, (engine::Component),
              (UICamera, UseLuaLoader, IsNetwork, IsShowCloseLast, IsCloseShowLast, MsgPanelList, sceneNoEvent,
               layerArr, uiCanvas, floatCanvas, get_Ins, get_HotType, set_HotType, Init, StartApp, GetUICamera,
               SetShowUI, IsShowUI, IsPointerOverUI, Awake, OnDestroy, ShowUIPanel, ShowUIPanelEx, ShowUIPanelLuaEx,
               ShowPanel, ShowWordPanel, PreloadingUIPanel,
               (void(std::string, EmHierarchy, bool, PanelCallback))CloseUIPanel,
               (void(UIPanel&, EmHierarchy, bool, PanelCallback))CloseUIPanel, CloseAllPanel),
              (),
              (ShowNextPanel, ShowCloseLastPanel, (void(const std::string&, EmHierarchy, const PanelCallback&))CloseShowLastPanel,
               (void(UIPanel&, EmHierarchy, const PanelCallback&))CloseShowLastPanel, GetInstanceNumber, InitTransform,
               InitRotation))
    QEL_HOTFIX_CLASS(LayerManager, void())

    // Where the common canvas template lies in the main package.
    static constexpr std::string_view CanvasLocation = "ART/UI/UIPrefab/CommonPrefab/Canvas";
    static constexpr std::size_t LayerCount = boost::mp11::mp_size<boost::describe::describe_enumerators<EmHierarchy>>::value;
    // What close operations hand on (never called natively): the panel and its name.
    using PanelCallback = std::function<void(UIPanel*, std::string)>;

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

    // Shows a panel on its layer: a kept instance at once; otherwise its template is loaded (or the
    // request queued behind the load in progress) and a copy shown. The task completes when the
    // panel is shown or the request was dropped or queued.
    engine::Task<void> ShowUIPanel(std::string panelName, bool isCloseShowCall = false, std::function<void()> callback = {});
    // ShowUIPanel without the task (a failure is logged when the task is let go).
    void ShowUIPanelEx(std::string panelName, bool isCloseShowCall, std::function<void()> callback);
    void ShowUIPanelLuaEx(std::string panelName, const lua::LuaFunction& callback);
    // Shows the kept instance panelName for a content kept under ContentName.
    void ShowPanel(std::string ContentName, std::string panelName, std::function<void()> callback, bool isCloseShowCall);
    // Shows a kept instance under parent (where it is when none) on the word layer.
    void ShowWordPanel(std::string panelName, engine::Transform* parent, bool isCloseShowCall, PanelCallback callback);
    // Calls callback(true) when an instance of the panel is kept; loads nothing.
    void PreloadingUIPanel(std::string panelName, std::function<void(bool)> callback);
    void CloseUIPanel(std::string panelName, EmHierarchy layer, bool isShowCloseCall, PanelCallback callback);
    void CloseUIPanel(UIPanel& panel, EmHierarchy layer, bool isShowCloseCall, PanelCallback callback);
    // Closes everything on every layer without showing anything again.
    void CloseAllPanel();

    // The records of one layer's stack, bottom first; the queued show requests, the loading one first.
    const std::vector<LayerPanelInfo>& LayerStack(EmHierarchy layer) const { return _layerNameStatkArr[Index(layer)]; }
    const std::vector<PanelCacheParam>& PanelCacheList() const { return _panelCacheList; }
    // The kept instance of a name, none when there is none.
    UIPanel* KeptPanel(const std::string& name) const;

private:
    friend class SessionState;

    static std::size_t Index(EmHierarchy layer) { return static_cast<std::size_t>(layer); }

    engine::Task<void> ShowNextPanel();
    engine::Task<void> LoadAndShow(std::string panelName, bool isCloseShowCall, std::function<void()> callback);
    void ShowCloseLastPanel(UIPanel& panel);
    void CloseShowLastPanel(const std::string& closed, EmHierarchy layer, const PanelCallback& callback);
    void CloseShowLastPanel(UIPanel& closed, EmHierarchy layer, const PanelCallback& callback);
    // Takes the layer's last record and shows it again unless it is a float panel or the closed one.
    void ShowLastUnless(EmHierarchy layer, const PanelCallback& callback,
                        const std::function<bool(const LayerPanelInfo&)>& isClosed);
    int GetInstanceNumber(std::string name, EmHierarchy layer) const;
    void UnloadPanel(const LayerPanelInfo& record, EmHierarchy layer);
    void InitTransform(engine::Transform& rect, bool isRecursion);
    void InitRotation(engine::Transform& rect, int counter, bool isRecursion);

    void Attach(UIPanel& panel, const std::string& panelName);
    void Present(UIPanel& panel, const std::string& panelName, bool isCloseShowCall, const std::function<void()>& callback);
    void Push(UIPanel& panel);
    void RaiseIfListed(const std::string& panelName) const;
    template <class Matches>
    void CloseMatching(EmHierarchy layer, bool isShowCloseCall, Matches matches, const std::function<void()>& showLast);
    engine::Task<std::shared_ptr<engine::Template>> LoadPanelTemplate(const std::string& panelName) const;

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
    std::array<std::vector<LayerPanelInfo>, LayerCount> _layerNameStatkArr;
    std::map<std::string, engine::Ref<UIPanel>, std::less<>> _insDic;
    std::vector<PanelCacheParam> _panelCacheList;
    // Panel names whose show requests are ignored; the start-up wait empties it once it stops
    // changing for a second.
    std::set<std::string> _insHashSet;
};

} // namespace qel
