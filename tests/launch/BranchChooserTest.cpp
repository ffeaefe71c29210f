// The development branch chooser on real scenes: its labels, a scripted click that starts the
// session on the controller named in StartParam, and the receiving scene's sample message on the
// A key.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "launch/BranchController.h"
#include "launch/LaunchTypes.h"
#include "launch/MessageData.h"
#include "launch/ReceiveMessage.h"
#include "launch/SessionStarter.h"
#include "launch/StartParam.h"
#include "session/SessionState.h"

using namespace qel;
using namespace qel::engine;

namespace {

// Writes down each start and what StartParam held at that moment.
struct RecordingStarter : SessionStarter {
    QEL_CLASS(RecordingStarter, (SessionStarter), (), (), ())

    int calls = 0;
    std::string branchSeen;
    bool panelShownDuringStart = false;

    // StartGame calls this in the middle of its work, so the values are copied here: once it has
    // returned, the panel is already hidden and the order of the two steps could no longer be
    // told.
    void Initialize() override
    {
        ++calls;
        const StartParam& start = *StartParam::get_Instance();
        branchSeen = start.Branch;
        panelShownDuringStart = start.ChoosePanel->get_activeSelf();
    }
};

// A main scene as content writes it: StartParam naming its controller by a derived type, and a
// chooser panel with one button under a canvas that receives pointer input.
constexpr const char* ChooserScene = R"({"objects": [
  {"name": "Main", "components": [{"type": "StartParam",
      "HttpController": {"ref": "Controller", "component": "RecordingStarter"},
      "ChoosePanel": {"ref": "Canvas/Chooser"}}]},
  {"name": "Controller", "components": [{"type": "RecordingStarter"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [{"name": "Chooser", "components": [{"type": "RectTransform"}], "children": [
     {"name": "Branch7", "components": [
        {"type": "RectTransform", "sizeDelta": [160, 60]}, {"type": "Image"}, {"type": "Button"},
        {"type": "BranchController", "Index": 7, "BranchName": {"ref": "Canvas/Chooser/Branch7/Label", "component": "Text"}}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]}
]})";

// Shares one registry, one runtime and a scene source between the tests. Tests that need the
// chooser load "Main" themselves; the others build their objects by hand.
class BranchChooser : public ::testing::Test {
protected:
    BranchChooser()
    {
        Log::SetConsole(false);
        SessionState::Reset();
        // The types must be registered before "Main" is loaded, because the loader looks up the
        // type names in the scene text in this registry.
        RegisterEngineTypes(registry);
        RegisterUiTypes(registry);
        RegisterLaunchTypes(registry);
        registry.Register<RecordingStarter>();
        rt.Scenes().SetSceneSource([this](std::string_view name) {
            if (name == "Main")
                return TemplateLoader(registry).LoadScene(ChooserScene, "Main.scene");
            // Every name other than "Main" gives a scene without objects.
            return std::vector<std::unique_ptr<GameObject>>{};
        });
    }
    // The body runs before the members are destroyed, so the session state is reset while the
    // runtime still exists.
    ~BranchChooser() override
    {
        SessionState::Reset();
        Log::SetConsole(true);
    }

    void Play(const std::string& script) { Input::Install(rt, InputScript::Parse(script, "script.jsonl")); }

    // The child gets its RectTransform while still detached, then passes to the parent, which owns
    // it from there on. The returned Text is therefore valid just as long as the parent keeps the
    // child.
    static Text& AddLabel(GameObject& parent)
    {
        auto child = std::make_unique<GameObject>("Label");
        child->AddComponent<RectTransform>();
        return parent.AddChild(std::move(child)).AddComponent<Text>();
    }

    // Declared before the runtime and so destroyed after it: the scene source kept by the runtime
    // uses this registry.
    TypeRegistry registry;
    Runtime rt{{.clock = ClockMode::FixedStep}};
};

TEST_F(BranchChooser, EachButtonShowsTheBranchOfItsIndex)
{
    // The number is not padded to a fixed width. One digit follows "MT000", two or three digits
    // follow "MT00": 2 gives MT0002, 12 gives MT0012 and 123 gives MT00123, one character longer.
    const struct {
        std::int32_t index;
        std::string label;
    } cases[] = {{0, "MT0000"}, {2, "MT0002"}, {12, "MT0012"}, {123, "MT00123"}};
    for (const auto& c : cases) {
        auto& button = GameObject::Create("Branch" + std::to_string(c.index));
        auto& branch = button.AddComponent<BranchController>();
        branch.Index = c.index;
        branch.BranchName = AddLabel(button);
        // Index and BranchName have to be set before this frame, since the label is written while
        // it runs.
        rt.Frame();
        EXPECT_EQ(branch.BranchName->text, c.label);
    }
}

TEST_F(BranchChooser, AClickStartsTheLabelsBranchOnTheControllerAndHidesTheChooser)
{
    rt.Scenes().LoadSceneNow("Main");
    StartParam& start = *StartParam::get_Instance();
    // The cast to a reference throws if the scene's reference resolved to another type, so a wrong
    // controller ends the test here.
    auto& starter = dynamic_cast<RecordingStarter&>(*start.HttpController);
    ASSERT_EQ(starter.get_gameObject().get_name(), "Controller");
    Play(R"({"frame": 3, "action": "click", "path": "Canvas/Chooser/Branch7"})");
    // The click is scripted for frame 3. After three frames it has not yet reached the controller;
    // after two more it must have started the session exactly once, with Index 7 turned into
    // MT0007.
    rt.Run(3);
    EXPECT_EQ(starter.calls, 0);
    rt.Run(2);
    EXPECT_EQ(starter.calls, 1);
    EXPECT_EQ(starter.branchSeen, "MT0007");
    EXPECT_TRUE(starter.panelShownDuringStart);
    EXPECT_EQ(start.Branch, "MT0007");
    // Together with panelShownDuringStart this fixes the order inside StartGame: the controller
    // starts first, then the chooser is hidden.
    EXPECT_FALSE(start.ChoosePanel->get_activeSelf());
}

TEST_F(BranchChooser, StartingWithoutAControllerThrowsNamingTheField)
{
    // HttpController is left unset on purpose, while ChoosePanel is set, so that the missing
    // controller is the one thing StartGame can complain about.
    auto& holder = GameObject::Create("Main");
    auto& start = holder.AddComponent<StartParam>();
    auto& panel = holder.AddChild(std::make_unique<GameObject>("Chooser"));
    start.ChoosePanel = Ref<GameObject>(panel);
    try {
        start.StartGame();
        ADD_FAILURE() << "StartGame went on without a controller";
    } catch (const std::logic_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("StartParam"), std::string::npos) << what;
        EXPECT_NE(what.find("HttpController"), std::string::npos) << what;
    }
    // The refusal must come before the panel is hidden, or the user would be left with neither a
    // session nor a chooser.
    EXPECT_TRUE(panel.get_activeSelf());
}

TEST_F(BranchChooser, TheAKeyDeliversTheSampleMessageWhenThereIsOne)
{
    const std::string sample = R"({"code":"MT0003","module":1})";
    const struct {
        // One case delivers; the other two each change a single condition, first an empty sample
        // and then a different key.
        std::string sample;
        std::string key;
        bool delivered;
    } cases[] = {{sample, "A", true}, {"", "A", false}, {sample, "B", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " with sample '" + c.sample + "'");
        // Each case gets its own runtime, because a delivered message switches the active scene to
        // "Start" and the next case would otherwise begin there.
        Runtime local{{.clock = ClockMode::FixedStep}};
        local.Scenes().SetSceneSource([](std::string_view) { return std::vector<std::unique_ptr<GameObject>>{}; });
        // This is static and would carry the previous case's message into the next one.
        MessageData::receiveData.reset();
        GameObject::Create("ReceiveMessage").AddComponent<ReceiveMessage>().sampleMessage = c.sample;
        // The raw string stops inside the open quote of the key's value, and the appended text
        // closes it: for A the script line reads {"frame": 2, "action": "key", "key": "A"}.
        Input::Install(local, InputScript::Parse(R"({"frame": 2, "action": "key", "key": ")" + c.key + "\"}", "keys.jsonl"));
        local.Run(4);
        // Without a delivery the field must stay unset; an empty sample may not turn into an empty
        // message.
        EXPECT_EQ(MessageData::receiveData, c.delivered ? std::optional<std::string>(c.sample) : std::nullopt);
        EXPECT_EQ(local.Scenes().GetActiveScene().get_name() == "Start", c.delivered);
    }
}

} // namespace
