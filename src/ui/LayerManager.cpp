/*
 * Brings up the UI. Init starts the Lua environment and the localisation, then a coroutine loads
 * the common canvas, connects cameras and layer parents, sets _isLoadedCanvas and calls StartApp.
 * StartApp, which the "StartApp" event also reaches, launches the WaitInit routine and calls
 * LuaLoader::StartShowUI. WaitInit waits for the binary configuration, the canvas and the
 * resources in that order, then keeps emptying _insHashSet when it stops changing size. The
 * visibility methods work through UICamera, which Awake looks up when none is set.
 */
#include "ui/LayerManager.h"

#include <memory>
#include <stdexcept>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include "config/LanguageManager.h"
#include "content/AssetProxy.h"
#include "content/ResourcesManager.h"
#include "engine/Application.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "script/EventManager.h"

namespace qel {

using engine::Log;

namespace {

constexpr std::string_view UiCameraObjectName = "Camera";
constexpr std::string_view CloneSuffix = "(Clone)";

// The first active object of that name, depth first through every loaded scene.
engine::GameObject* FindActiveObject(engine::GameObject& object, std::string_view name)
{
    // Nothing below an inactive object is active in the hierarchy, so the whole subtree can be
    // skipped.
    if (!object.get_activeInHierarchy())
        return nullptr;
    if (object.get_name() == name)
        return &object;
    for (const auto& child : object.Children())
        if (engine::GameObject* found = FindActiveObject(*child, name))
            return found;
    return nullptr;
}

engine::GameObject* FindActiveObject(std::string_view name)
{
    for (const auto& scene : engine::Runtime::Current().Scenes().Scenes())
        for (const auto& root : scene->Roots())
            if (engine::GameObject* found = FindActiveObject(*root, name))
                return found;
    return nullptr;
}

engine::Camera* FindUICamera()
{
    // Only the first active object of that name is considered; if it has no camera, the main
    // camera is used.
    if (engine::GameObject* named = FindActiveObject(UiCameraObjectName))
        if (auto* camera = named->GetComponent<engine::Camera>())
            return camera;
    return engine::Camera::get_main();
}

std::string WithoutClone(std::string name)
{
    // Removes every occurrence, wherever it stands: "UI(Clone)(Clone)" becomes "UI".
    for (auto at = name.find(CloneSuffix); at != std::string::npos; at = name.find(CloneSuffix))
        name.erase(at, CloneSuffix.size());
    return name;
}

bool BinaryConfigReady()
{
    // A missing manager counts as not ready, so WaitInit goes on polling until one exists and has
    // finished.
    const ResourcesManager* resources = ResourcesManager::Ins.Get();
    return resources && resources->get_IsInitBinary();
}

bool ResourcesReady()
{
    const ResourcesManager* resources = ResourcesManager::Ins.Get();
    return resources && resources->get_IsInit();
}

// Registering and unregistering both build their handler here, so they name the same object and
// method.
auto StartAppHandler(LayerManager& manager)
{
    return Handler(manager, &LayerManager::StartApp);
}

} // namespace

LayerManager::LayerManager()
{
    QEL_HOTFIX_CTOR(void());
}

void LayerManager::Awake()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, Awake);
    if (!UICamera)
        UICamera = FindUICamera();
    m_instance = this;
    if (UseLuaLoader)
        _luaLoader = &get_gameObject().AddComponent<LuaLoader>();
    engine::Application::set_targetFrameRate(60);
    EventManager::RegisterEvent("StartApp", StartAppHandler(*this));
}

void LayerManager::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(engine::Component, OnDestroy);
    EventManager::UnRegisterEvent("StartApp", StartAppHandler(*this));
}

void LayerManager::Init(std::function<void()> callback)
{
    QEL_HOTFIX(Init, callback);
    // With IsNetwork set nothing is started and the callback is not called.
    if (IsNetwork)
        return;
    LuaLoader::StartLuaEnv();
    LanguageManager* language = LanguageManager::Ins.Get();
    if (!language)
        throw std::logic_error("LayerManager.Init: no LanguageManager is running to start the localisation");
    language->Init();
    // Nothing after a failure runs; whoever takes the load sees the failure, otherwise it is
    // logged when the task is let go.
    _canvasLoad = InitCavasN(std::move(callback));
}

engine::Task<void> LayerManager::InitCavasN(std::function<void()> callback)
{
    const engine::Ref<LayerManager> self(this);
    const std::shared_ptr<engine::Template> original =
        co_await AssetProxy::LoadSceneObject(std::string(CanvasLocation), nullptr);
    if (!self)
        co_return; // destroyed while the canvas loaded
    if (!original) {
        Log::Error("not find ui");
        throw std::runtime_error(fmt::format("the common canvas {} is not in the main package", CanvasLocation));
    }
    engine::GameObject& canvas = engine::Instantiate(*original);
    TakeCanvas(canvas, original->get_name());
    TakeLayers(canvas);
    // Without a parent the camera no longer follows the active state or the transform of the
    // object it was under.
    if (engine::Camera* camera = UICamera.Get())
        camera->get_transform().SetParent(nullptr);
    // Has to follow TakeLayers, which fills the layerArr entry that this step dereferences.
    TakeFloatLayer();
    canvas.set_name(WithoutClone(canvas.get_name()));
    // Activated only once cameras, layer parents and name are in place, so its components wake up
    // on a finished canvas.
    canvas.SetActive(true);
    _isLoadedCanvas = true;
    // Runs with the canvas ready but before StartApp. It may destroy the manager, which is why
    // self is tested once more afterwards.
    if (callback)
        callback();
    if (self)
        StartApp();
}

void LayerManager::TakeCanvas(engine::GameObject& canvas, const std::string& canvasName)
{
    uiCanvas = canvas.GetComponent<engine::Canvas>();
    if (uiCanvas)
        uiCanvas->worldCamera = UICamera;
    else
        Log::Warning("{0}上未找到 Canvas 组件！", canvasName);
}

void LayerManager::TakeLayers(engine::GameObject& canvas)
{
    // The layer parents are the canvas's children named after their layers; word panels have none.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<EmHierarchy>>([&](auto layer) {
        // This return leaves only the call for one enumerator; the iteration goes on with the
        // next.
        if (layer.value == EmHierarchy::WordPanel)
            return;
        // The enumerator's name is the child's name, so renaming either one alone makes the load
        // fail here.
        engine::Transform* parent = canvas.get_transform().Find(layer.name);
        if (!parent)
            throw std::runtime_error(
                fmt::format("LayerManager: the common canvas {} has no layer child \"{}\"", CanvasLocation, layer.name));
        // The enum value is the index: TipsLayer, with value 2, fills layerArr[2].
        layerArr[static_cast<std::size_t>(layer.value)] = parent;
    });
}

void LayerManager::TakeFloatLayer()
{
    engine::Transform& floatLayer = *layerArr[static_cast<std::size_t>(EmHierarchy::FloatLayer)];
    floatCanvas = floatLayer.GetComponent<engine::Canvas>();
    if (floatCanvas)
        floatCanvas->worldCamera = UICamera;
    // Only the parent link is cut; layerArr still points at the float layer, so lookups by layer
    // reach it as before.
    floatLayer.SetParent(nullptr);
}

void LayerManager::StartApp()
{
    QEL_HOTFIX(StartApp);
    // The routine runs on over later frames, and StartShowUI below does not wait for it to finish.
    StartRoutine("WaitInit", WaitInit());
    Log::Info("StartApp>>>>>>>>>>");
    LuaLoader::StartShowUI();
}

engine::Routine LayerManager::WaitInit()
{
    int steps = 0;
    // Runs on through the first two waits, so the second log line gives their total.
    int frames = 0;
    while (!BinaryConfigReady()) {
        ++frames;
        co_await engine::NextFrame();
    }
    Log::Warning("等待初始化帧数：{0}", frames);
    ProgressStep(steps);
    ProgressStep(steps);
    Log::Info("等待加载Canvas");
    while (!_isLoadedCanvas) {
        ++frames;
        co_await engine::NextFrame();
    }
    Log::Warning("加载Canvas帧数：{0}", frames);
    ProgressStep(steps);
    while (!ResourcesReady())
        co_await engine::NextFrame();
    std::size_t remembered = 0;
    // Once a second, empties the set if its size has not changed since the last look. Growing from
    // 0 to 3, it is first remembered as 3, cleared one pass later if still 3, and then remembered
    // as 0. A set that keeps growing is left alone. The loop has no exit of its own and lasts as
    // long as the routine.
    for (;;) {
        if (_insHashSet.size() == remembered)
            _insHashSet.clear();
        else
            remembered = _insHashSet.size();
        co_await engine::WaitSeconds(1);
    }
}

void LayerManager::ProgressStep(int& steps) const
{
    // Steps count only while HotType is 1. Three calls raise at most 0.03, far below the 1 at
    // which the hot-update panel reports the update as through.
    if (get_HotType() != 1)
        return;
    ++steps;
    // The hot-update panel listens for a progress and a text; the text carries nothing here.
    EventManager::ExecuteEvent("HotPanel_Process", static_cast<float>(steps) / 100.0f, std::string());
}

void LayerManager::SetShowUI(bool enabled)
{
    QEL_HOTFIX(SetShowUI, enabled);
    if (!uiCanvas)
        return;
    engine::Camera* camera = UICamera.Get();
    if (!camera)
        throw std::logic_error("LayerManager.SetShowUI: there is no UI camera to show or hide the UI with");
    // Looked up before the UI camera is switched, so the switch cannot affect which camera is
    // found. With a main depth of 0 the UI camera gets 1 when shown, drawing after it, and -1 when
    // hidden.
    const engine::Camera* main = engine::Camera::get_main();
    camera->get_gameObject().SetActive(enabled);
    // Switched together with the camera, so that a hidden canvas takes no pointer hits.
    if (auto* raycaster = uiCanvas->GetComponent<engine::GraphicRaycaster>())
        raycaster->set_enabled(enabled);
    // Without a main camera there is nothing to draw above or below.
    if (main)
        camera->depth = main->depth + (enabled ? 1.0f : -1.0f);
}

// Judges by the camera object alone: false without a camera or when it or a parent is inactive.
// The raycaster and the depth play no part.
bool LayerManager::IsShowUI() const
{
    QEL_HOTFIX(IsShowUI);
    const engine::Camera* camera = UICamera.Get();
    return camera && camera->get_gameObject().get_activeSelf() && camera->get_gameObject().get_activeInHierarchy();
}

bool LayerManager::IsPointerOverUI() const
{
    QEL_HOTFIX(IsPointerOverUI);
    const engine::EventSystem* events = engine::EventSystem::get_current();
    // Without an event system the pointer counts as not over the UI.
    return events && events->IsPointerOverGameObject();
}

} // namespace qel
