// Controls wired in scene and template files: listeners that call a component's method by name,
// their load errors, their copies in instantiated templates, and the controls' initial state.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/BuiltinAssets.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/MethodReceivers.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

using namespace qel::engine;

namespace {

// Fixtures are found from the source directory compiled into the test, so the working directory
// does not matter.
const std::filesystem::path fixtures = std::filesystem::path(QEL_SOURCE_DIR) / "tests/engine/ui/fixtures";

// What the scenes' controls call.
class Lamp : public Component {
    // Ring, Switch, Dim, Say and Count are the methods that listeners in the fixtures and in the
    // broken scenes below call by name. Between them they take nothing, a bool, a float, a text
    // and an int, one for each kind of argument under test.
    QEL_CLASS(Lamp, (Component), (Ring, Switch, Dim, Say, Count), (), ())

    void Ring() { heard.push_back("Ring"); }
    void Switch(bool on) { heard.push_back(on ? "Switch(on)" : "Switch(off)"); }
    void Dim(float level) { heard.push_back(fmt::format("Dim({})", level)); }
    void Say(const std::string& words) { heard.push_back("Say(" + words + ")"); }
    void Count(int times) { heard.push_back(fmt::format("Count({})", times)); }

    // Calls in the order they came, with the argument as received. Tests compare the whole list,
    // so a missing, repeated or misplaced call fails as well as a wrong argument.
    std::vector<std::string> heard;
};

class SceneListenerTest : public ::testing::Test {
protected:
    // Runs again for each test, on the same default registries but with a fresh runtime. The types
    // and Lamp's methods must be registered before a test loads a scene, because loading resolves
    // component types and listener methods by name.
    SceneListenerTest()
    {
        Screen::SetSize(1920, 1080);
        RegisterUiTypes(registry);
        registry.Register<Lamp>();
        MethodReceivers::Default().Register<Lamp>();
        rt.Scenes().SetSceneSource(BuiltinSceneSource(fixtures, registry));
    }

    // The component T of the object at path in the loaded scenes.
    template <class T>
    T& Find(std::string_view path)
    {
        // Splits "Canvas/Call" into the root's name "Canvas" and the path "Call" below it. Without
        // a slash, substr(0, npos) keeps the whole path and the root itself is the object sought.
        const auto slash = path.find('/');
        for (auto& scene : rt.Scenes().Scenes())
            for (auto& root : scene->Roots()) {
                if (root->get_name() != path.substr(0, slash))
                    continue;
                Transform* found = slash == std::string_view::npos ? &root->get_transform()
                                                                   : root->get_transform().Find(path.substr(slash + 1));
                // A root of the right name that lacks the object or the component does not end the
                // search; a later root or scene may still match.
                if (T* component = found ? found->get_gameObject().GetComponent<T>() : nullptr)
                    return *component;
            }
        // The result is a reference, so there is no null to return; the exception fails the test
        // and names what was sought.
        throw std::runtime_error("no " + std::string(T::TypeName) + " at " + std::string(path));
    }

    // The script holds one JSON object per line, each with the frame it acts on. Install it before
    // the Run that should reach those frames.
    void Play(std::string_view script) { Input::Install(rt, InputScript::Parse(script, "clicks.jsonl")); }

    TypeRegistry& registry = TypeRegistry::Default();
    // With a fixed step the frames do not depend on real time, so a script's frame numbers give
    // the same result on each run.
    Runtime rt{{.clock = ClockMode::FixedStep}};
};

TEST_F(SceneListenerTest, AScriptedClickReachesTheScenesListenersAfterRemoveAllListeners)
{
    rt.Scenes().LoadSceneNow("Controls");
    Button& button = Find<Button>("Canvas/Call");
    int playerClicks = 0;
    button.onClick.AddListener([&] { ++playerClicks; });
    // Takes off the lambda just added but leaves the three listeners from the scene file, which
    // the count below confirms.
    button.onClick.RemoveAllListeners();
    EXPECT_EQ(button.onClick.GetPersistentEventCount(), 3);

    Play(R"({"frame": 2, "action": "click", "path": "Canvas/Call"})");
    rt.Run(4);

    // In file order, each with its own argument.
    EXPECT_EQ(Find<Lamp>("Ward/Lamp").heard, (std::vector<std::string>{"Ring", "Say(nurse)", "Count(2)"}));
    EXPECT_EQ(playerClicks, 0);
}

TEST_F(SceneListenerTest, ValueListenersReceiveTheNewValueAndTheFilesStateFiresNothing)
{
    rt.Scenes().LoadSceneNow("Controls");
    Toggle& toggle = Find<Toggle>("Canvas/Power");
    Slider& slider = Find<Slider>("Canvas/Brightness");
    Lamp& lamp = Find<Lamp>("Ward/Lamp");
    // Two frames pass before any input, so a notification caused by the file's initial values
    // would already be in the lamp's list.
    rt.Run(2);
    EXPECT_FALSE(toggle.get_isOn());
    EXPECT_EQ(slider.get_value(), 0.25f);
    EXPECT_TRUE(lamp.heard.empty());

    // The toggle starts off, so its two clicks give on and then off. The script is installed only
    // after the silent start has been checked.
    Play(R"({"frame": 4, "action": "click", "path": "Canvas/Power"}
{"frame": 7, "action": "click", "path": "Canvas/Power"}
{"frame": 10, "action": "click", "path": "Canvas/Brightness"})");
    rt.Run(10);

    // Pressing the slider's middle sets it to 0.5: a listener taking the value and one taking nothing.
    EXPECT_EQ(lamp.heard, (std::vector<std::string>{"Switch(on)", "Switch(off)", "Dim(0.5)", "Ring"}));
    EXPECT_EQ(slider.get_value(), 0.5f);
}

// The field keeps the file's 12.6, while reads go through the range and give 10. Setting 11 also
// comes to 10, equal to the value already read, so no event fires. Setting 3.4 rounds to 3, a real
// change, and fires once.
TEST_F(SceneListenerTest, AFilesValueOutsideTheSlidersRangeIsReadClamped)
{
    const TemplateLoader loader(registry);
    auto root = loader.LoadTemplate(R"({"name": "S", "components": [{"type": "Slider", "maxValue": 10,
        "wholeNumbers": true, "m_Value": 12.6}]})",
                                    "slider.prefab");
    Slider& slider = *root->GetComponent<Slider>();
    EXPECT_EQ(slider.m_Value, 12.6f);
    EXPECT_EQ(slider.get_value(), 10);
    int changes = 0;
    slider.onValueChanged.AddListener([&](float) { ++changes; });
    slider.set_value(11);
    EXPECT_EQ(changes, 0); // still 10
    slider.set_value(3.4f);
    EXPECT_EQ(slider.get_value(), 3);
    EXPECT_EQ(changes, 1);
}

TEST_F(SceneListenerTest, ListenersThatCannotBeCalledAreLoadErrors)
{
    // A control's JSON, where LAMP stands for the shared target, and the error expected for it
    // without the scene and object prefix.
    struct Row {
        const char* control;
        const char* message;
    };
    // A bare JSON member without braces, so that it can be spliced into a listener object in front
    // of its method.
    const std::string lamp = R"("target": {"ref": "Lamp", "component": "Lamp"})";
    // The rows cover a misspelt method, signatures that fit neither the event's value nor an empty
    // call, arguments of the wrong type, and targets or listener lists of the wrong shape. The row
    // with two listeners expects listeners[1], which shows that the valid first one is accepted
    // and that the index counts from 0.
    const std::vector<Row> rows = {
        {R"({"type": "Button", "onClick": {"listeners": [{LAMP, "method": "Rign"}]}})",
         R"(Button.onClick: listeners[0]: Lamp has no method "Rign")"},
        {R"({"type": "Toggle", "onValueChanged": {"listeners": [{LAMP, "method": "Say"}]}})",
         R"(Toggle.onValueChanged: listeners[0]: Lamp.Say cannot be called with no argument or a bool)"},
        {R"({"type": "Button", "onClick": {"listeners": [{LAMP, "method": "Ring"}, {LAMP, "method": "Switch"}]}})",
         R"(Button.onClick: listeners[1]: Lamp.Switch cannot be called with no argument)"},
        {R"({"type": "Button", "onClick": {"listeners": [{LAMP, "method": "Count", "argument": 2.5}]}})",
         R"(Button.onClick: listeners[0]: Lamp.Count cannot be called with the argument 2.5)"},
        {R"({"type": "Slider", "onValueChanged": {"listeners": [{LAMP, "method": "Ring", "argument": true}]}})",
         R"(Slider.onValueChanged: listeners[0]: Lamp.Ring cannot be called with the argument true)"},
        {R"({"type": "Button", "onClick": {"listeners": [{LAMP, "method": "Say", "argument": ["a"]}]}})",
         R"(Button.onClick: listeners[0]: argument: expected a number, a text, true or false, got ["a"])"},
        {R"({"type": "Button", "onClick": {"listeners": [{"target": {"ref": "Lamp", "component": "Transform"}, "method": "SetParent"}]}})",
         R"(Button.onClick: listeners[0]: Transform.SetParent cannot be called with no argument)"},
        {R"({"type": "Button", "onClick": {"listeners": [{"target": {"ref": "Lamp"}, "method": "Ring"}]}})",
         R"(Button.onClick: listeners[0]: target: expected {"ref": "Path", "component": "Type"}, got {"ref":"Lamp"})"},
        {R"({"type": "Button", "onClick": {"listeners": [{"target": {"ref": "Bulb", "component": "Lamp"}, "method": "Ring"}]}})",
         R"(Button.onClick: listeners[0]: target: no object at "Bulb")"},
        {R"({"type": "Button", "onClick": {"listeners": [{LAMP}]}})", R"(Button.onClick: listeners[0]: method: missing)"},
        {R"({"type": "Button", "onClick": []})", R"(Button.onClick: expected {"listeners": [...]}, got [])"},
    };
    const TemplateLoader loader(registry);
    for (const Row& row : rows) {
        // The loop below ends because the inserted text contains "Lamp" but not "LAMP", and the
        // search is case-sensitive.
        std::string control = row.control;
        for (auto at = control.find("LAMP"); at != std::string::npos; at = control.find("LAMP"))
            control.replace(at, 4, lamp);
        // The lamp is a root beside Panel, so the control two levels down refers to it by a path
        // from the scene's roots.
        const std::string scene =
            R"({"objects": [{"name": "Lamp", "components": [{"type": "Lamp"}]}, {"name": "Panel", "children": [
                {"name": "Control", "components": [)" + control + "]}]}]}";
        try {
            (void)loader.LoadScene(scene, "Scenes/Broken.scene");
            // Loading without an exception is the failure here. It is not fatal, so the remaining
            // rows are still tried.
            ADD_FAILURE() << "loaded: " << control;
        } catch (const ContentLoadError& e) {
            // The whole message is compared, so it must lead from the file to the object, the
            // event and the listener: "Scenes/Broken.scene: Panel/Control: Button.onClick:
            // listeners[0]: ..."
            EXPECT_EQ(e.what(), "Scenes/Broken.scene: Panel/Control: " + std::string(row.message));
        }
    }
}

TEST_F(SceneListenerTest, AnInstantiatedTemplatesListenerCallsTheCopy)
{
    BuiltinAssets assets(fixtures, registry);
    auto dialog = std::dynamic_pointer_cast<Template>(assets.Load("Dialog.prefab", Template::TypeName));
    ASSERT_TRUE(dialog);
    GameObject& first = Instantiate(*dialog);
    GameObject& second = Instantiate(*dialog);
    Button& button = *first.GetComponent<Button>();
    int playerClicks = 0;
    button.onClick.AddListener([&] { ++playerClicks; });

    // Invoked directly, so no input, canvas or frame takes part.
    button.onClick.Invoke();

    auto heard = [](const GameObject& root) { return root.get_transform().Find("Lamp")->GetComponent<Lamp>()->heard; };
    EXPECT_EQ(heard(first), std::vector<std::string>{"Ring"});
    EXPECT_TRUE(heard(second).empty());
    // The template's own lamp stays silent too: the copied listener was aimed at the copy's lamp,
    // not left on the original.
    EXPECT_TRUE(heard(dialog->Root()).empty());
    EXPECT_EQ(playerClicks, 1);

    // A copy of a live control takes its scene listeners, aimed at its own lamp, and none of the
    // listeners code added.
    GameObject& third = Instantiate(first);
    Button& copied = *third.GetComponent<Button>();
    EXPECT_EQ(copied.onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(copied.onClick.GetRuntimeListenerCount(), 0);
    copied.onClick.Invoke();
    // The first copy's lamp had already heard one "Ring" when it was copied. A single entry here
    // means that the record did not come along and that only this Invoke was heard.
    EXPECT_EQ(heard(third), std::vector<std::string>{"Ring"});
    EXPECT_EQ(heard(first).size(), 1u);
    EXPECT_EQ(playerClicks, 1);
}

TEST_F(SceneListenerTest, ADestroyedTargetIsSkippedWithAWarningNamingIt)
{
    BuiltinAssets assets(fixtures, registry);
    auto dialog = std::dynamic_pointer_cast<Template>(assets.Load("Dialog.prefab", Template::TypeName));
    ASSERT_TRUE(dialog);
    GameObject& copy = Instantiate(*dialog);
    // Only the component is destroyed. Its object remains, which is why the warning can still give
    // the path "Dialog(Clone)/Lamp".
    Object::DestroyImmediate(copy.get_transform().Find("Lamp")->GetComponent<Lamp>());
    std::vector<std::string> warnings;
    // Listens only from here on, so messages from loading and instantiating are not collected. The
    // text arrives as a view and is stored as a string of its own.
    ScopedLogListener capture([&](LogLevel level, std::string_view text) {
        if (level != LogLevel::Info)
            warnings.emplace_back(text);
    });

    copy.GetComponent<Button>()->onClick.Invoke();

    // Comparing the whole list also checks that one Invoke warns exactly once.
    EXPECT_EQ(warnings, std::vector<std::string>{
                            R"(A UI event listener's target Lamp on "Dialog(Clone)/Lamp" has been destroyed: Ring is not called)"});
}

} // namespace
