// The layer manager's start-up: the UI camera it picks when created, the order in which it starts
// the scripts, the common canvas and the content, what it takes from the canvas, and the start-up
// wait's progress and frame counts. A real runtime, the main package opened in editor simulation
// over a temporary content source, and real Lua scripts.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../content/ContentTestSupport.h"
#include "config/LanguageManager.h"
#include "content/ResourcesManager.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputSource.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTypes.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "ui/LayerManager.h"
#include "ui/WidgetTypes.h"

namespace qel::testing {
namespace {

using engine::Camera;
using engine::GameObject;

// What happened, in order: the scripts' Main calls, the canvas copy waking, the Init callback and
// the start of the app.
std::vector<std::string>& Journal()
{
    // Shared by the probe, the bus handlers and a log listener, so that their entries fall into
    // one order. It lives on between tests, which is why SetUp clears it.
    static std::vector<std::string> journal;
    return journal;
}

// The template loader creates this component from its type name, so it has no link to the running
// test and writes to the shared journal. Its entry marks the moment when the canvas copy wakes.
class CanvasProbe final : public engine::Component {
    QEL_CLASS(CanvasProbe, (engine::Component), (), (), ())
    void Awake() override { Journal().push_back("canvas"); }
};

// Each Main function raises an event of its own name, which the test journals.
const std::string MainScript = R"(
Main = {}
local bus = native.EventManager
function Main:Init(args) bus.ExecuteEvent('Main:Init') end
function Main:SetModule(value) bus.ExecuteEvent('Main:SetModule') end
function Main:Start() bus.ExecuteEvent('Main:Start') end
)";

// Gives the template text of one child. The extra text is spliced in behind the first component,
// so it must bring its own leading comma, as in ', {"type": "Canvas"}'.
std::string Layer(const std::string& name, const std::string& extra = "")
{
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"})" + extra + "]}";
}

// Joins the root and its layers into one template. As with Layer, rootComponents must begin with a
// comma or be empty; an empty one leaves the root without a Canvas.
std::string CanvasTemplate(const std::string& rootComponents, const std::vector<std::string>& layers)
{
    std::string children;
    for (const std::string& layer : layers)
        children += (children.empty() ? "" : ", ") + layer;
    return R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "CanvasProbe"})" + rootComponents +
           R"(], "children": [)" + children + "]}";
}

// Kept apart from the template so that tests can build canvases with missing layers, or leave
// these components out.
const std::string CanvasComponents = R"(, {"type": "Canvas", "renderMode": "ScreenSpaceCamera"}, {"type": "GraphicRaycaster"})";

// Defined below CanvasComponents because globals in one source file are initialised in order;
// placed above it, this would read a string not yet built. FloatLayer brings its own Canvas, and
// WordPanel is there to show that this child is not taken as a layer.
const std::string FullCanvas =
    CanvasTemplate(CanvasComponents, {Layer("FixedLayer"), Layer("MostLayer"), Layer("TipsLayer"),
                                      Layer("FloatLayer", R"(, {"type": "Canvas", "overrideSorting": true})"),
                                      Layer("WordPanel")});

// Adds the script and canvas side to the content fixture. A typical test calls StartContent, adds
// cameras, then CreateManager, then InitAndWait; tests of a missing part leave out one of these
// steps.
class LayerManagerTest : public ContentTest {
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        auto& types = engine::TypeRegistry::Default();
        engine::RegisterUiTypes(types);
        RegisterWidgetTypes(types);
        // The canvas template names the probe, so its type must be known before the template is
        // loaded.
        types.Register<CanvasProbe>();
        Journal().clear();
        // The key pairs the fixture with the call's name, which keeps the three handlers apart.
        // The name is captured by value because the loop variable changes while the handlers stay.
        for (const char* call : {"Main:Init", "Main:SetModule", "Main:Start"})
            EventManager::RegisterEvent(call, Keyed<>({this, call}, [call] { Journal().push_back(call); }));
        EventManager::RegisterEvent("HotPanel_Process", Keyed<float, std::string>({this, "progress"}, [this](float p, const std::string&) {
            progress.push_back(p);
        }));
        // Main.lua is the one script on offer; other names are reported as absent. The source must
        // be set before the script environment starts.
        LuaLoader::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "Main.lua")
                return MainScript;
            return std::nullopt;
        });
    }
    // Opens the main package with the canvas template (none: without it) and starts the resource
    // manager and the localisation.
    void StartContent(const std::optional<std::string>& canvas = FullCanvas)
    {
        // Puts the folder Assets/ART/UI into a bundle of the Common package, which is where the
        // canvas template is looked up.
        WriteText(Source() / "packages.json",
                  R"({"packages": [{"name": "Common", "bundles": [{"name": "ui.bundle", "paths": ["Assets/ART/UI"]}]}]})");
        // Leaves one prefab in the folder even when the canvas is left out.
        WriteText(Source() / "Assets/ART/UI/Other.prefab", R"({"name": "Other"})");
        if (canvas)
            WriteText(Source() / "Assets/ART/UI/UIPrefab/CommonPrefab/Canvas.prefab", *canvas);
        // The files are written first, so that the package opened here covers them.
        StartEditorSimulation();
        auto& managers = GameObject::Create("Managers");
        resources = &managers.AddComponent<ResourcesManager>();
        // Init throws when no LanguageManager exists, so tests that run it need this component.
        managers.AddComponent<LanguageManager>();
    }

    // The main package has no language tables, so collecting it needs no frame.
    void MarkBinaryReady()
    {
        auto collect = resources->CollectPath("Common");
        ASSERT_TRUE(collect.IsCompleted());
        // Taking the result lets a failed collection surface here instead of as a wait that does
        // not end.
        std::move(collect).Result();
    }

    // A manager with its scene settings made before it wakes.
    LayerManager& CreateManager(const std::function<void(LayerManager&)>& settings = {})
    {
        // Built outside the scene, so the manager does not wake on being added. It wakes when the
        // object is placed below, after the settings have been made.
        auto object = std::make_unique<GameObject>("UIManager");
        auto& manager = object->AddComponent<LayerManager>();
        if (settings)
            settings(manager);
        runtime.Place(std::move(object), nullptr, &runtime.Scenes().GetActiveScene());
        return manager;
    }

    // Hands the finished object to the parent or to the active scene. The reference returned stays
    // good until that owner destroys the object.
    static Camera& AddCamera(const std::string& name, GameObject* parent = nullptr)
    {
        auto object = std::make_unique<GameObject>(name);
        auto& camera = object->AddComponent<Camera>();
        if (parent)
            parent->AddChild(std::move(object));
        else
            engine::Runtime::Current().Place(std::move(object), nullptr,
                                             &engine::Runtime::Current().Scenes().GetActiveScene());
        return camera;
    }

    static Camera& AddMainCamera(float depth)
    {
        Camera& camera = AddCamera("Main Camera");
        // The tag marks it as the main camera, the one used when no object named Camera exists.
        camera.get_gameObject().tag = "MainCamera";
        camera.depth = depth;
        return camera;
    }

    // Runs Init and the frames until its callback has run.
    void InitAndWait(LayerManager& manager)
    {
        // The callback writes to this local, so the function stays in the pump until the flag is
        // set.
        bool called = false;
        manager.Init([&called] { called = true; });
        PumpUntil(runtime, [&called] { return called; });
    }

    // Copies the texts, so the result stays usable after a test clears the log.
    std::vector<std::string> LinesAt(engine::LogLevel level) const
    {
        std::vector<std::string> found;
        for (const LogLine& line : log)
            if (line.level == level)
                found.push_back(line.text);
        return found;
    }

    ResourcesManager* resources = nullptr;
    std::vector<float> progress;
};

TEST_F(LayerManagerTest, CreationPicksTheUICameraSetsTheFrameRateAndAddsTheLoaderOnRequest)
{
    // The rows show the order of choice: a camera set on the scene beats the object named Camera,
    // which beats the main camera. The main camera is present in all three rows, and the last row
    // has all of them at once.
    const struct {
        const char* name;
        bool namedCamera, preset, useLuaLoader;
        const char* expected; // the name of the UI camera's object
    } cases[] = {
        {"the object named Camera", true, false, true, "Camera"},
        {"the main camera without one", false, false, false, "Main Camera"},
        {"a camera set on the scene", true, true, false, "Preset"},
    };
    for (const auto& c : cases) {
        // Starts from another rate, so that the 60 found below must have been set by the new
        // manager.
        engine::Application::set_targetFrameRate(30);
        GameObject& holder = GameObject::Create("Holder");
        AddMainCamera(0);
        // Placed under a holder, which shows that the search by name also finds an object that is
        // not a root.
        if (c.namedCamera)
            AddCamera("Camera", &holder);
        Camera* preset = c.preset ? &AddCamera("Preset") : nullptr;
        LayerManager& manager = CreateManager([&](LayerManager& m) {
            m.UICamera = preset;
            m.UseLuaLoader = c.useLuaLoader;
        });
        ASSERT_NE(manager.GetUICamera(), nullptr) << c.name;
        EXPECT_EQ(manager.GetUICamera()->get_gameObject().get_name(), c.expected) << c.name;
        EXPECT_EQ(LayerManager::get_Ins(), &manager) << c.name;
        EXPECT_EQ(engine::Application::get_targetFrameRate(), 60) << c.name;
        EXPECT_EQ(manager.get_gameObject().GetComponent<LuaLoader>() != nullptr, c.useLuaLoader) << c.name;
        // Collected before destroying, because destroying a root changes the list being walked.
        // The fixture's host object is left out, as the next row still needs it.
        std::vector<GameObject*> roots;
        for (const auto& root : runtime.Scenes().GetActiveScene().Roots())
            if (root.get() != &host->get_gameObject())
                roots.push_back(root.get());
        for (GameObject* root : roots)
            engine::Object::DestroyImmediate(root);
    }
}

TEST_F(LayerManagerTest, InitStartsTheScriptsThenLoadsTheCanvasThenStartsTheContent)
{
    StartContent();
    LayerManager& manager = CreateManager();
    // The start of the app shows itself as a log line, so a listener turns that line into a
    // journal entry among the others.
    engine::ScopedLogListener startApp([](engine::LogLevel, std::string_view text) {
        if (text == "StartApp>>>>>>>>>>")
            Journal().push_back("StartApp");
    });
    bool canvasReadyAtCallback = false;
    bool called = false;
    manager.Init([&] {
        called = true;
        // Read inside the callback, since checking after the pump would not show that the canvas
        // was already there when the callback ran.
        canvasReadyAtCallback = manager.uiCanvas && manager.uiCanvas->get_gameObject().get_name() == "Canvas";
        Journal().push_back("callback");
    });
    PumpUntil(runtime, [&called] { return called; });
    // The test pumps nothing more once the callback has run, so the start of the app must follow
    // it without waiting for another frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Main:Init", "Main:SetModule", "canvas", "callback", "StartApp",
                                                   "Main:Start"}));
    EXPECT_TRUE(canvasReadyAtCallback);
}

TEST_F(LayerManagerTest, TheCanvasGivesTheLayersAndTheUICameraAndTheFloatLayerGoToTheSceneRoot)
{
    StartContent();
    // A main camera is present as well, so the checks below show that the object named Camera is
    // preferred to it.
    const Camera& main = AddMainCamera(0);
    // The UI camera begins under a parent, so finding it without one later proves that it was
    // moved.
    GameObject& uiRoot = GameObject::Create("UIRoot");
    Camera& uiCamera = AddCamera("Camera", &uiRoot);
    LayerManager& manager = CreateManager();
    InitAndWait(manager);

    ASSERT_TRUE(manager.uiCanvas);
    GameObject& canvas = manager.uiCanvas->get_gameObject();
    EXPECT_EQ(canvas.get_name(), "Canvas");
    EXPECT_TRUE(canvas.get_activeInHierarchy());
    EXPECT_TRUE(manager.UICamera == engine::Ref<Camera>(uiCamera));
    EXPECT_NE(manager.GetUICamera(), &main);
    EXPECT_TRUE(manager.uiCanvas->worldCamera == manager.UICamera);
    EXPECT_EQ(uiCamera.get_transform().get_parent(), nullptr);
    // In the order of the layer indices: slot 0 is FixedLayer and slot 3 is FloatLayer.
    const char* names[] = {"FixedLayer", "MostLayer", "TipsLayer", "FloatLayer"};
    for (std::size_t layer = 0; layer < 4; ++layer) {
        ASSERT_TRUE(manager.layerArr[layer]) << names[layer];
        EXPECT_EQ(manager.layerArr[layer]->get_gameObject().get_name(), names[layer]);
    }
    // The first three layers stay under the canvas; FloatLayer alone of the four is moved out and
    // is checked below.
    for (std::size_t layer = 0; layer < 3; ++layer)
        EXPECT_EQ(manager.layerArr[layer]->get_parent(), &canvas.get_transform()) << names[layer];
    engine::Transform& floatLayer = *manager.layerArr[static_cast<std::size_t>(EmHierarchy::FloatLayer)];
    EXPECT_EQ(floatLayer.get_parent(), nullptr);
    EXPECT_TRUE(manager.floatCanvas == engine::Ref<engine::Canvas>(floatLayer.GetComponent<engine::Canvas>()));
    ASSERT_TRUE(manager.floatCanvas);
    EXPECT_TRUE(manager.floatCanvas->worldCamera == manager.UICamera);
    // The WordPanel slot stays empty although the canvas has a child of that name, which must
    // still be there.
    EXPECT_FALSE(manager.layerArr[static_cast<std::size_t>(EmHierarchy::WordPanel)]);
    EXPECT_NE(canvas.get_transform().Find("WordPanel"), nullptr);
}

TEST_F(LayerManagerTest, ACanvasWithoutCanvasComponentIsWarnedAboutAndStillGivesItsLayers)
{
    // The empty root components leave out Canvas and raycaster, and FloatLayer has no Canvas
    // either, so both canvas references must stay empty.
    StartContent(CanvasTemplate("", {Layer("FixedLayer"), Layer("MostLayer"), Layer("TipsLayer"), Layer("FloatLayer")}));
    LayerManager& manager = CreateManager();
    InitAndWait(manager);
    EXPECT_FALSE(manager.uiCanvas);
    EXPECT_FALSE(manager.floatCanvas);
    const auto warnings = LinesAt(engine::LogLevel::Warning);
    // The text is compared whole, so a change to the manager's warning has to be made here too.
    EXPECT_NE(std::ranges::find(warnings, "Canvas上未找到 Canvas 组件！"), warnings.end());
    ASSERT_TRUE(manager.layerArr[0]);
    EXPECT_EQ(manager.layerArr[0]->get_gameObject().get_name(), "FixedLayer");
    // A missing Canvas component is no reason to stop: the start-up still runs to its last step.
    EXPECT_EQ(Journal().back(), "Main:Start");
}

class FailedCanvas : public LayerManagerTest {
protected:
    // Init with this content must log the error and start nothing after it.
    // The canvas load fails with a message holding failure, and nothing after it runs.
    void ExpectNothingStarts(const std::optional<std::string>& canvas, const std::string& failure)
    {
        StartContent(canvas);
        LayerManager& manager = CreateManager();
        bool called = false;
        manager.Init([&called] { called = true; });
        // Takes the load out of the manager so that the test can wait for it and see its
        // exception. The callback cannot be waited for, as it must not run.
        std::optional<engine::Task<void>> load = manager.TakeCanvasLoad();
        ASSERT_TRUE(load);
        PumpUntil(runtime, [&] { return load->IsCompleted(); });
        try {
            load->Result();
            ADD_FAILURE() << "the canvas load succeeded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(failure), std::string::npos) << e.what();
        }
        // A few more frames give anything wrongly queued behind the failed load a chance to show
        // itself.
        runtime.Run(5);
        EXPECT_FALSE(called);
        EXPECT_FALSE(Logged("StartApp>>>>>>>>>>"));
        // The scripts start before the canvas is needed, so their two calls are expected despite
        // the failure. The size is a lower bound, since a canvas copy that wakes before the
        // failure adds an entry of its own.
        ASSERT_GE(Journal().size(), 2u);
        EXPECT_EQ(Journal()[0], "Main:Init");
        EXPECT_EQ(Journal()[1], "Main:SetModule");
        EXPECT_EQ(std::ranges::count(Journal(), "Main:Start"), 0);
    }
};

TEST_F(FailedCanvas, AMissingTemplateLogsNotFindUi)
{
    ExpectNothingStarts(std::nullopt, "is not in the main package");
    EXPECT_TRUE(Logged("not find ui"));
}

TEST_F(FailedCanvas, AMissingLayerChildIsNamed)
{
    // TipsLayer is left out while the other three are there, so the error has to name that child
    // and the canvas path.
    ExpectNothingStarts(CanvasTemplate(CanvasComponents, {Layer("FixedLayer"), Layer("MostLayer"), Layer("FloatLayer")}),
                        "the common canvas ART/UI/UIPrefab/CommonPrefab/Canvas has no layer child \"TipsLayer\"");
}

TEST_F(LayerManagerTest, WithIsNetworkInitDoesNothing)
{
    StartContent();
    // The content is complete here, so the flag alone keeps Init from starting the scripts and the
    // canvas.
    LayerManager& manager = CreateManager([](LayerManager& m) { m.IsNetwork = true; });
    bool called = false;
    manager.Init([&called] { called = true; });
    runtime.Run(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(LuaLoader::get_LuaEnv(), nullptr);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(runtime.Scenes().FindObjectOfType<engine::Canvas>(), nullptr);
    EXPECT_FALSE(Logged("not find ui"));
}

TEST_F(LayerManagerTest, InitWithoutALocalisationManagerFailsNamingIt)
{
    // StartContent is left out on purpose, so no LanguageManager exists. The error comes straight
    // out of Init, before any frame runs.
    LayerManager& manager = CreateManager();
    try {
        manager.Init({});
        ADD_FAILURE() << "Init went on without a LanguageManager";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no LanguageManager"), std::string::npos) << e.what();
    }
    // Frames run after the failure to show that no canvas load was left going.
    runtime.Run(3);
    EXPECT_EQ(runtime.Scenes().FindObjectOfType<engine::Canvas>(), nullptr);
}

TEST_F(LayerManagerTest, TheStartAppEventStartsTheAppUntilTheManagerIsDestroyed)
{
    LayerManager& manager = CreateManager();
    // Init is not called in this test, so the script environment the app's start calls into is
    // started by hand.
    LuaLoader::StartLuaEnv();
    EventManager::ExecuteEvent("StartApp");
    EXPECT_TRUE(Logged("StartApp>>>>>>>>>>"));
    EXPECT_EQ(Journal().back(), "Main:Start");

    // The event handler has to leave the bus with the manager. Log and journal are cleared next,
    // so that the entries of the first event cannot be mistaken for new ones.
    engine::Object::DestroyImmediate(&manager.get_gameObject());
    log.clear();
    Journal().clear();
    EventManager::ExecuteEvent("StartApp");
    runtime.Frame();
    EXPECT_FALSE(Logged("StartApp>>>>>>>>>>"));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(LayerManagerTest, TheStartUpWaitReportsProgressOnlyOnceTheHotPanelHasCompleted)
{
    StartContent();
    // With the package and the configuration both ready, the start-up wait has nothing left to
    // wait for but the canvas.
    MarkBinaryReady();
    resources->MarkConfigReady();
    // A HotType of 1 yields three reports in steps of 0.01, and 0 yields none.
    const struct {
        int hotType;
        std::vector<float> expected;
    } cases[] = {{1, {0.01f, 0.02f, 0.03f}}, {0, {}}};
    for (const auto& c : cases) {
        progress.clear();
        // Set before the manager wakes, so the value is in place for the whole start-up.
        LayerManager& manager = CreateManager([&](LayerManager& m) { m.set_HotType(c.hotType); });
        InitAndWait(manager);
        // Extra frames let a late or surplus report arrive before the count is checked.
        runtime.Run(3);
        ASSERT_EQ(progress.size(), c.expected.size()) << "HotType " << c.hotType;
        for (std::size_t i = 0; i < progress.size(); ++i)
            EXPECT_FLOAT_EQ(progress[i], c.expected[i]);
        engine::Object::DestroyImmediate(&manager.get_gameObject());
    }
}

TEST_F(LayerManagerTest, TheStartUpWaitCountsTheFramesItWaitsOnAsWarnings)
{
    StartContent();
    LayerManager& manager = CreateManager();
    manager.StartApp(); // waits for the configuration, then for the canvas
    runtime.Run(3);
    MarkBinaryReady();
    runtime.Frame();
    // Three frames pass before the package is ready and a fourth sees that it is, which gives 4.
    // The count is not reset between the two waits, so the canvas wait goes on from it.
    EXPECT_EQ(LinesAt(engine::LogLevel::Warning), std::vector<std::string>{"等待初始化帧数：4"});
    EXPECT_TRUE(Logged("等待加载Canvas"));
    runtime.Run(2);
    // Drops the first warning, so the three checked below all come from Init onwards.
    log.clear();
    int loadFrames = 0;
    bool called = false;
    manager.Init([&called] { called = true; });
    // The comma expression adds one for each check that finds the callback not yet run, and then
    // answers false so that the pump goes on.
    PumpUntil(runtime, [&] { return called || (++loadFrames, false); });
    // One more frame lets the routine that was waiting first notice the canvas and log its count.
    runtime.Frame();
    const auto warnings = LinesAt(engine::LogLevel::Warning);
    // The canvas's own start of the app waits for nothing. The first wait counted on from 5 to 7,
    // then once per load frame but the last, whose posted work finished the load before routines ran.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "等待初始化帧数：0");
    EXPECT_EQ(warnings[1], "加载Canvas帧数：0");
    // With three load frames, for example, the text ends in 7 + 3 - 1 = 9.
    EXPECT_EQ(warnings[2], "加载Canvas帧数：" + std::to_string(7 + loadFrames - 1));
}

TEST_F(LayerManagerTest, SetShowUIShowsAndHidesTheUICameraAndTheRayCaster)
{
    StartContent();
    // The UI camera's depth is set relative to this 2: hiding puts it one below, at 1, and showing
    // one above, at 3.
    AddMainCamera(2);
    Camera& uiCamera = AddCamera("Camera");
    LayerManager& manager = CreateManager();
    manager.SetShowUI(false); // no canvas yet: nothing changes
    EXPECT_TRUE(manager.IsShowUI());
    InitAndWait(manager);
    // Fetched after Init, because the canvas does not exist before it.
    auto* raycaster = manager.uiCanvas->get_gameObject().GetComponent<engine::GraphicRaycaster>();

    manager.SetShowUI(false);
    EXPECT_FALSE(manager.IsShowUI());
    EXPECT_FALSE(uiCamera.get_gameObject().get_activeSelf());
    EXPECT_FALSE(raycaster->get_enabled());
    EXPECT_FLOAT_EQ(uiCamera.depth, 1);
    manager.SetShowUI(true);
    EXPECT_TRUE(manager.IsShowUI());
    EXPECT_TRUE(raycaster->get_enabled());
    EXPECT_FLOAT_EQ(uiCamera.depth, 3);
}

// The state the next frame samples; the test sets it between frames.
class HandPointer final : public engine::InputSource {
public:
    // Keeps a reference, not a copy, so that what the test writes to the state later is what the
    // next frame samples.
    explicit HandPointer(engine::InputState& next) : next_(next) {}
    void Sample(engine::InputState& state) override { state = next_; }

private:
    engine::InputState& next_;
};

TEST_F(LayerManagerTest, ThePointerIsOverTheUIWhenTheEventSystemFindsAGraphicUnderIt)
{
    LayerManager& manager = CreateManager();
    EXPECT_FALSE(manager.IsPointerOverUI()); // no event system
    // A fixed size makes the pointer positions below mean the same place on any machine.
    engine::Screen::SetSize(1920, 1080);
    engine::InputState next;
    engine::Input::Install(runtime, std::make_unique<HandPointer>(next));
    GameObject& canvas = GameObject::Create("Overlay");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto button = std::make_unique<GameObject>("Button");
    auto& rect = button->AddComponent<engine::RectTransform>();
    // Both anchors sit at one corner of the parent, so anchoredPosition is an offset from that
    // corner and sizeDelta is the button's full size.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {500, 500};
    rect.sizeDelta = {200, 100};
    // The image is the graphic the raycaster can hit; the button has no other.
    button->AddComponent<engine::Image>();
    canvas.AddChild(std::move(button));
    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    next.mousePosition = {500, 500};
    // The pointer is read during the frame, so the new position counts only after it has run.
    runtime.Frame();
    EXPECT_TRUE(manager.IsPointerOverUI());
    // Still on the screen but well away from the 200 by 100 button, so the answer must turn back
    // to false.
    next.mousePosition = {1500, 900};
    runtime.Frame();
    EXPECT_FALSE(manager.IsPointerOverUI());
}

} // namespace
} // namespace qel::testing
