// Showing and closing panels through the layer manager: the layer stacks and what is hidden and
// shown again, the queue of requests made while a template loads and the order in which they
// become visible, a template that does not load, the panel events, word panels and the transform
// reset. A real runtime, the main package in editor simulation with panel templates tagged "UI",
// and the panels' Lua tables bound through their binding roots.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../content/ContentTestSupport.h"
#include "binding/BindingExports.h"
#include "binding/BindingTypes.h"
#include "binding/QelBindingRoot.h"
#include "config/LanguageManager.h"
#include "content/ResourcesManager.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "script/EventManager.h"
#include "script/LuaLoader.h"
#include "ui/LayerManager.h"
#include "ui/UIPanel.h"
#include "ui/WidgetExports.h"
#include "ui/WidgetTypes.h"

namespace qel::testing {
namespace {

using engine::GameObject;
using Strings = std::vector<std::string>;

// Every panel's table notes its hooks in the Lua sequence `hooks`.
const std::string PanelScript = R"(
Main = {}
function Main:Init(args) end
function Main:SetModule(value) end
function Main:Start() end
hooks = {}
for _, name in ipairs({ 'A', 'B', 'C', 'D', 'F1', 'F2', 'W' }) do
    _G[name] = { onShow = function() hooks[#hooks + 1] = name .. '.onShow' end,
                 onCreate = function() hooks[#hooks + 1] = name .. '.onCreate' end }
end
)";

// Builds a panel template by plain string concatenation, with no JSON escaping, so the names
// passed in must be fit for a JSON string as they are. The position (5, 6) is off zero on purpose
// for the transform reset test, which expects zero offsets afterwards. Child and Grandchild give
// the same test two depths of rotation to compare.
std::string Panel(const std::string& name, const std::string& layer, const std::string& panelType = "UILuaPanel")
{
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [5, 6]},
        {"type": ")" + panelType + R"(", "LayerHierarchy": ")" + layer + R"("}, {"type": "QelBindingRoot"}],
        "children": [{"name": "Child", "components": [{"type": "RectTransform"}],
                      "children": [{"name": "Grandchild", "components": [{"type": "RectTransform"}]}]}]})";
}

// The four layer nodes are children of the canvas. None is called WordPanel, the hierarchy value
// that panel W is written with.
const std::string Canvas = R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [{"name": "FixedLayer", "components": [{"type": "RectTransform"}]},
                 {"name": "MostLayer", "components": [{"type": "RectTransform"}]},
                 {"name": "TipsLayer", "components": [{"type": "RectTransform"}]},
                 {"name": "FloatLayer", "components": [{"type": "RectTransform"}]}]})";

class PanelTest : public ContentTest {
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        auto& types = engine::TypeRegistry::Default();
        // The component types have to be registered before a template is loaded, because templates
        // name their components by type string.
        engine::RegisterUiTypes(types);
        RegisterWidgetTypes(types);
        RegisterBindingTypes(types);
        ListWidgetClasses();
        ListBindingClasses();
        // Disposing the environment first keeps a `hooks` list from an earlier test out of this
        // one. The tests compare the whole list, so a leftover entry would fail them.
        LuaLoader::DisposeLuaEnv();
        // Only "Main.lua" has a source here; every other script name is answered with no value.
        LuaLoader::SetScriptSource([](const std::string& name) -> std::optional<std::string> {
            if (name == "Main.lua")
                return PanelScript;
            return std::nullopt;
        });
        // The bundle takes in the whole UI folder, but the "UI" tag covers just the Panels folder
        // under it. Canvas.prefab is therefore in the bundle without carrying the tag.
        WriteText(Source() / "packages.json", R"({"packages": [{"name": "Common",
            "bundles": [{"name": "ui.bundle", "paths": ["Assets/ART/UI"]}], "tags": {"UI": ["Assets/ART/UI/Panels"]}}]})");
        WriteText(Source() / "Assets/ART/UI/UIPrefab/CommonPrefab/Canvas.prefab", Canvas);
        for (const char* name : {"A", "B", "C", "D"})
            WriteText(Source() / "Assets/ART/UI/Panels" / (std::string(name) + ".prefab"), Panel(name, "FixedLayer"));
        for (const char* name : {"F1", "F2"})
            WriteText(Source() / "Assets/ART/UI/Panels" / (std::string(name) + ".prefab"), Panel(name, "FloatLayer"));
        WriteText(Source() / "Assets/ART/UI/Panels/W.prefab", Panel("W", "WordPanel", "WordPanel"));
        // All template files and the package list are on disk by this point, before the simulation
        // starts on them.
        StartEditorSimulation();
        auto& managers = GameObject::Create("Managers");
        resources = &managers.AddComponent<ResourcesManager>();
        managers.AddComponent<LanguageManager>();
        auto collect = resources->CollectPath("Common");
        PumpResult(runtime, collect);
        manager = &GameObject::Create("UIManager").AddComponent<LayerManager>();
        // The callback writes to this local by reference, so SetUp must not go on until the
        // callback has run. PumpUntil holds it here until then.
        bool ready = false;
        manager->Init([&ready] { ready = true; });
        PumpUntil(runtime, [&ready] { return ready; });
        // The key is the fixture's address together with the address of the name inside
        // PanelNames. The loop has to take the name by reference: a copy would have another
        // address, and TearDown could not form the same key again. The handler itself keeps its
        // own copy of the name.
        for (const std::string& name : PanelNames)
            EventManager::RegisterEvent(name, Keyed<>({this, &name}, [this, name] { raised.push_back(name); }));
    }
    void TearDown() override
    {
        for (const std::string& name : PanelNames)
            EventManager::UnRegisterEvent(name, Keyed<>({this, &name}, [] {}));
        LuaLoader::DisposeLuaEnv();
        LuaLoader::SetScriptSource(nullptr);
        ContentTest::TearDown();
    }

    // Runs one request to its end and then one more frame. Tests that need several requests
    // pending at once call ShowUIPanel themselves, since this helper never leaves one open.
    void Show(const std::string& name, bool isCloseShowCall = false)
    {
        engine::Task<void> show = manager->ShowUIPanel(name, isCloseShowCall);
        PumpResult(runtime, show);
        runtime.Frame();
    }

    // Lists one name per record, oldest first, so the last entry is the latest show. A panel with
    // two records appears twice although there is one instance of it.
    Strings Stack(EmHierarchy layer) const
    {
        Strings names;
        for (const LayerPanelInfo& record : manager->LayerStack(layer))
            names.push_back(record.Name);
        return names;
    }
    // False has two meanings: the panel is not kept at all, or it is kept but inactive, itself or
    // through a parent. Tests that need to tell these apart also ask KeptPanel.
    bool Visible(const std::string& name) const
    {
        UIPanel* panel = manager->KeptPanel(name);
        return panel && panel->get_gameObject().get_activeInHierarchy();
    }

    ResourcesManager* resources = nullptr;
    LayerManager* manager = nullptr;
    // Static, so the addresses used as event keys stay the same from SetUp to TearDown.
    static inline const std::array<std::string, 7> PanelNames{"A", "B", "C", "D", "F1", "F2", "W"};
    // Names in the order their events arrived. Handlers exist for all seven panels, so an event
    // from a panel that should stay silent would show up here too.
    Strings raised;
};

TEST_F(PanelTest, ShowingBHidesAKeepingBothRecordsAndClosingBShowsAAgain)
{
    Show("A");
    Show("B");
    EXPECT_EQ(Stack(EmHierarchy::FixedLayer), (Strings{"A", "B"}));
    EXPECT_FALSE(Visible("A"));
    EXPECT_TRUE(Visible("B"));
    EXPECT_EQ(manager->KeptPanel("B")->get_transform().get_parent(), manager->layerArr[0].Get());
    manager->CloseUIPanel("B", EmHierarchy::FixedLayer, false, nullptr);
    runtime.Frame();
    EXPECT_EQ(Stack(EmHierarchy::FixedLayer), (Strings{"A"}));
    EXPECT_TRUE(Visible("A"));
    EXPECT_EQ(manager->KeptPanel("B"), nullptr);
    EXPECT_EQ(LuaLoader::get_LuaEnv()->DoString<Strings>("return hooks"),
              (Strings{"A.onCreate", "A.onShow", "B.onCreate", "B.onShow", "A.onShow"}));
}

// On the float layer the stack is empty after F2 alone is closed, so F1 has no record to come back
// from. With IsCloseShowLast off, A's record does stay on the fixed layer, but A remains hidden:
// the switch stops the showing, not the record keeping.
TEST_F(PanelTest, AFloatLayerRecordOrTheSwitchOffShowsNothingAgain)
{
    Show("F1");
    Show("F2");
    manager->CloseUIPanel("F2", EmHierarchy::FloatLayer, false, nullptr);
    EXPECT_FALSE(Visible("F1"));
    EXPECT_TRUE(Stack(EmHierarchy::FloatLayer).empty());

    manager->IsCloseShowLast = false;
    Show("A");
    Show("B");
    manager->CloseUIPanel("B", EmHierarchy::FixedLayer, false, nullptr);
    EXPECT_FALSE(Visible("A"));
    EXPECT_EQ(Stack(EmHierarchy::FixedLayer), (Strings{"A"}));
}

TEST_F(PanelTest, RequestsQueuedWhileALoadRunsBecomeVisibleInReverseOrder)
{
    manager->MsgPanelList = {"A", "C", "D"};
    engine::Task<void> a = manager->ShowUIPanel("A");
    engine::Task<void> c = manager->ShowUIPanel("C");
    engine::Task<void> d = manager->ShowUIPanel("D");
    // A completed task here means only that the request was queued. C and D are not visible yet;
    // the task of A, which runs the load, is the one to wait for.
    EXPECT_TRUE(c.IsCompleted());
    EXPECT_TRUE(d.IsCompleted());
    EXPECT_EQ(manager->PanelCacheList().size(), 3u);
    EXPECT_TRUE(Logged("有界面loading中3"));
    PumpResult(runtime, a);
    // The queue is worked from its back: requests A, C, D become visible as D, C, A. The first
    // request therefore ends up on top of the stack, as the last child of its layer and as the
    // visible panel.
    EXPECT_EQ(raised, (Strings{"D", "C", "A"}));
    EXPECT_EQ(Stack(EmHierarchy::FixedLayer), (Strings{"D", "C", "A"}));
    EXPECT_EQ(&manager->layerArr[0]->GetChild(manager->layerArr[0]->get_childCount() - 1),
              &manager->KeptPanel("A")->get_transform());
    EXPECT_TRUE(Visible("A"));
    EXPECT_FALSE(Visible("C"));
    EXPECT_TRUE(manager->PanelCacheList().empty());
}

// The failing request sits between two good ones. Taken from the back, the order is C, then Nope,
// then A, so the stack reads C, A. A failure that stopped the queue would leave A unshown and the
// list not empty.
TEST_F(PanelTest, ATemplateThatDoesNotLoadLeavesTheQueueAndTheNextRequestLoads)
{
    engine::Task<void> a = manager->ShowUIPanel("A");
    engine::Task<void> missing = manager->ShowUIPanel("Nope");
    engine::Task<void> c = manager->ShowUIPanel("C");
    PumpResult(runtime, a);
    EXPECT_TRUE(Logged("没有找到界面：Nope"));
    EXPECT_TRUE(Visible("A"));
    EXPECT_TRUE(manager->PanelCacheList().empty());
    EXPECT_EQ(Stack(EmHierarchy::FixedLayer), (Strings{"C", "A"}));
}

// Trace of the events: showing A raises A, showing B raises nothing because it is not listed,
// closing B shows A again and raises A a second time, and showing W raises W. ShowWordPanel then
// adds a second W record and moves the one instance under the given parent without raising
// anything.
TEST_F(PanelTest, ListedPanelsRaiseTheirNameOnEveryShowButAWordPanelsAndCloseAllEmptiesEveryStack)
{
    manager->MsgPanelList = {"A", "W"};
    Show("A");
    Show("B");
    manager->CloseUIPanel("B", EmHierarchy::FixedLayer, false, nullptr);
    runtime.Frame();
    Show("W");
    GameObject& parent = GameObject::Create("Parent");
    manager->ShowWordPanel("W", &parent.get_transform(), false, nullptr);
    EXPECT_EQ(raised, (Strings{"A", "A", "W"}));
    EXPECT_EQ(manager->KeptPanel("W")->get_transform().get_parent(), &parent.get_transform());
    EXPECT_EQ(Stack(EmHierarchy::WordPanel), (Strings{"W", "W"}));
    bool preloaded = false;
    // The callback has to run inside the call, since the flag is checked with no frame in between.
    // For B, closed above and no longer kept, the callback must not run at all.
    manager->PreloadingUIPanel("A", [&preloaded](bool kept) { preloaded = kept; });
    manager->PreloadingUIPanel("B", [](bool) { ADD_FAILURE() << "B is not kept"; });
    EXPECT_TRUE(preloaded);

    manager->CloseAllPanel();
    for (int layer = 0; layer < 5; ++layer)
        EXPECT_TRUE(Stack(static_cast<EmHierarchy>(layer)).empty()) << layer;
    EXPECT_EQ(manager->KeptPanel("A"), nullptr);
    // Unchanged since the check above, so closing everything raises no panel event.
    EXPECT_EQ(raised, (Strings{"A", "A", "W"}));
}

// Two shows give two records over one instance. The first close takes one record and hides the
// panel but must keep the instance, because the other record still refers to it. The second close
// takes the last record.
TEST_F(PanelTest, AClosedKeptPanelWithAnotherRecordIsOnlyHidden)
{
    Show("A");
    Show("A", true);
    EXPECT_EQ(Stack(EmHierarchy::FixedLayer), (Strings{"A", "A"}));
    manager->CloseUIPanel("A", EmHierarchy::FixedLayer, true, nullptr);
    EXPECT_NE(manager->KeptPanel("A"), nullptr);
    EXPECT_FALSE(Visible("A"));
    // Closed by its panel: the record under it is the panel itself, so nothing is shown again,
    // and with no record left the instance is given back.
    manager->CloseUIPanel(*manager->KeptPanel("A"), EmHierarchy::FixedLayer, false, nullptr);
    EXPECT_EQ(manager->KeptPanel("A"), nullptr);
    EXPECT_TRUE(Stack(EmHierarchy::FixedLayer).empty());
}

TEST_F(PanelTest, TheTransformResetStretchesThePanelAndResetsItsChildrensRotation)
{
    Show("A");
    UIPanel& panel = *manager->KeptPanel("A");
    auto& rect = dynamic_cast<engine::RectTransform&>(panel.get_transform());
    // Anchors at (0, 0) and (1, 1) with zero offsets make the panel fill its parent, so nothing of
    // the template's (5, 6) may remain.
    EXPECT_EQ(rect.anchorMin, engine::Vector2(0, 0));
    EXPECT_EQ(rect.anchorMax, engine::Vector2(1, 1));
    EXPECT_EQ(rect.get_offsetMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect.get_offsetMax(), engine::Vector2(0, 0));
    EXPECT_EQ(rect.localPosition.z, 0);
    engine::Transform& child = rect.GetChild(0);
    engine::Transform& grandchild = child.GetChild(0);
    // The child is reset in both passes, the grandchild only with IsInitRotate. The angles read
    // are world angles: without any reset they would be 30 and 70, and with the child alone reset
    // the grandchild shows its own 40. Each pass sets the rotations anew because the one before
    // changed them. The references taken above stay usable because Show works on the kept
    // instance.
    for (bool initRotate : {false, true}) {
        child.set_localEulerAngles({0, 0, 30});
        grandchild.set_localEulerAngles({0, 0, 40});
        panel.IsInitRotate = initRotate;
        panel.get_gameObject().SetActive(false);
        Show("A", true);
        EXPECT_NEAR(child.get_eulerAngles().z, 0, 1e-3) << initRotate;
        EXPECT_NEAR(grandchild.get_eulerAngles().z, initRotate ? 0 : 40, 1e-3) << initRotate;
    }
}

} // namespace
} // namespace qel::testing
