// The control bindings against a real Lua table and the real UI controls: table values shown in
// the controls, the learner's changes reported to Lua functions, the slider's sections, and the
// effect toggle's colours.
#include "BindingsFixture.h"
#include "bindings/QelBindImageSlider.h"
#include "bindings/QelBindSelectable.h"
#include "bindings/QelBindSlider.h"
#include "bindings/QelBindSliderValue.h"
#include "bindings/QelBindToggle.h"
#include "bindings/QelBindUIEffectToggle.h"
#include "engine/ui/Button.h"

namespace qel::testing {
namespace {

// Checks bindings in both directions: Show changes the Lua table T and the tests read the control,
// then they move the control and read what Lua was told. T.Changed appends its argument as text to
// the Lua list calls, and Calls joins that list, so one string shows the number, order and values
// of the reports. Loops of cases reuse one control, so a value that cannot be shown leaves what
// the case before it set.
void AddRect(engine::GameObject& object)
{
    object.AddComponent<engine::RectTransform>();
}

class ControlBindingTest : public BindingsTest {
protected:
    // T must exist by now, so the base class, which is built first, has to provide it.
    ControlBindingTest() { Lua("calls = {} function T.Changed(v) calls[#calls + 1] = tostring(v) end"); }

    std::string Calls() { return Lua<std::string>("return table.concat(calls, ',')"); }
    void ClearCalls() { Lua("calls = {}"); }

    engine::Toggle& AddToggleObject(engine::GameObject& object)
    {
        AddRect(object);
        auto& toggle = object.AddComponent<engine::Toggle>();
        toggle.m_IsOn = false;
        return toggle;
    }
};

// Showing a value is reported too when it changes the toggle: true from off gives "true", the same
// value again adds nothing, nil counts as off and gives "false", and set_isOn gives the last
// "true".
TEST_F(ControlBindingTest, ToggleShowsTheBooleanAndReportsEveryNewStateToTheFunction)
{
    auto& binding = Add<QelBindToggle>(
        "Gloves", [](engine::GameObject&, QelBindToggle& b) {
            b.Path = "on";
            b.EventFuncName = "Changed";
        },
        [this](engine::GameObject& o) { AddToggleObject(o); });
    auto& toggle = *binding.GetComponent<engine::Toggle>();
    Show("T.on = true");
    EXPECT_TRUE(toggle.get_isOn());
    Show("T.on = true");
    Show("T.on = nil");
    EXPECT_FALSE(toggle.get_isOn());
    toggle.set_isOn(true);
    EXPECT_EQ(Calls(), "true,false,true");
    // Text is no boolean, so the toggle keeps the state it had, here on from the set_isOn above.
    Show("T.on = 'maybe'");
    EXPECT_TRUE(toggle.get_isOn());
    EXPECT_TRUE(Logged("Gloves:path:on: the value \"maybe\" is not a boolean; nothing is shown"));
}

TEST_F(ControlBindingTest, ToggleWithoutAFunctionOrOnceGoneCallsNothing)
{
    // Set before the bindings are added, because the message about the 5 is expected before the
    // first Show.
    Lua("T.flag = 5");
    auto& silent = Add<QelBindToggle>(
        "Mask", [](engine::GameObject&, QelBindToggle& b) {
            b.Path = "on";
            b.EventFuncName = "Missing";
        },
        [this](engine::GameObject& o) { AddToggleObject(o); });
    auto& wrong = Add<QelBindToggle>(
        "Gown", [](engine::GameObject&, QelBindToggle& b) {
            b.Path = "on";
            b.EventFuncName = "flag";
        },
        [this](engine::GameObject& o) { AddToggleObject(o); });
    auto& gone = Add<QelBindToggle>(
        "Cap", [](engine::GameObject&, QelBindToggle& b) {
            b.Path = "on";
            b.EventFuncName = "Changed";
        },
        [this](engine::GameObject& o) { AddToggleObject(o); });
    EXPECT_TRUE(Logged("Gown:function:flag: the value 5 is not a function; nothing is called"));
    // Fetched while the binding still exists: DestroyImmediate takes away the binding component
    // alone, and the toggle lives on to be switched without a report.
    auto& capToggle = *gone.GetComponent<engine::Toggle>();
    engine::Object::DestroyImmediate(&gone);
    Show("T.on = true");
    capToggle.set_isOn(true);
    EXPECT_TRUE(silent.GetComponent<engine::Toggle>()->get_isOn());
    EXPECT_TRUE(wrong.GetComponent<engine::Toggle>()->get_isOn());
    EXPECT_EQ(Calls(), "");
}

TEST_F(ControlBindingTest, EffectToggleHoverRecoloursOnlyThePartsWhoseSwitchIsSet)
{
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    auto& effect = Add<QelBindUIEffectToggle>(
        "Tab", [&](engine::GameObject& o, QelBindUIEffectToggle& b) {
            b.Path = "on";
            b.EventFuncName = "Changed";
            // These lookups find what the last lambda makes, so that one has to run before this
            // one.
            b.SelfImage = o.GetComponent<engine::Image>();
            b.Content = o.get_transform().Find("Label")->GetComponent<engine::Text>();
            b.Icon = o.get_transform().Find("Icon")->GetComponent<engine::Image>();
            b.ToggledImageColor = red;
            b.ToggledContentColor = green;
            b.ToggledIconColor = blue;
            b.HightlightImageColor = grey;
            b.HighlightContentColor = grey;
            b.HighlightIconColor = grey;
            b.isIconHighlight = true;
        },
        [this, grey](engine::GameObject& o) {
            AddToggleObject(o);
            o.AddComponent<engine::Image>().color = grey;
            for (const char* name : {"Label", "Icon"}) {
                engine::GameObject& child = Inactive(name, &o);
                AddRect(child);
                if (std::string(name) == "Label")
                    child.AddComponent<engine::Text>();
                else
                    child.AddComponent<engine::Image>();
                child.SetActive(true);
            }
        });
    engine::Image& image = *effect.SelfImage;
    engine::Text& label = *effect.Content;
    engine::Image& icon = *effect.Icon;
    const engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(image.color, grey);

    engine::PointerEventData pointer;
    effect.OnPointerEnter(pointer);
    EXPECT_EQ(image.color, grey);
    EXPECT_EQ(label.color, white);
    EXPECT_EQ(icon.color, grey);
    effect.OnPointerExit(pointer);
    // Leaving paints the three parts in their untoggled colours, whatever their switches: the
    // image goes from grey to white and the label from white to black. None of these was
    // configured above, so they are defaults.
    EXPECT_EQ(image.color, white);
    EXPECT_EQ(label.color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(icon.color, white);
    EXPECT_TRUE(Logged("进入"));
    EXPECT_TRUE(Logged("退出"));

    Show("T.on = true");
    EXPECT_EQ(image.color, red);
    EXPECT_EQ(label.color, green);
    EXPECT_EQ(icon.color, blue);
    effect.OnPointerEnter(pointer);
    EXPECT_EQ(image.color, red);
    EXPECT_EQ(icon.color, grey);
    effect.OnPointerExit(pointer);
    // With the toggle on, leaving goes back to the toggled blue, not to the untoggled white.
    EXPECT_EQ(icon.color, blue);
    EXPECT_EQ(Calls(), "true");
}

class SliderTest : public ControlBindingTest {
protected:
    // The tests pick the mode by the number of paths: one is a value to show, two add the function
    // to call, and three are section, function and number of sections.
    engine::Slider& AddSlider(std::vector<std::string> paths)
    {
        auto& binding = Add<QelBindSlider>(
            "Dose", [&paths](engine::GameObject&, QelBindSlider& b) { b.Paths = std::move(paths); },
            [](engine::GameObject& o) {
                AddRect(o);
                o.AddComponent<engine::Slider>();
            });
        return *binding.GetComponent<engine::Slider>();
    }
};

// With T.n = 4 a section is 0.25 wide. Dragging from section 1 to 0.8 is a move of 0.55, yet it
// ends one section up, at 0.5, and reports "2"; dragging to 0.3 moves 0.05, falls back to 0.25 and
// reports nothing.
TEST_F(SliderTest, SectionModeSnapsToSectionsAndReportsTheNewSection)
{
    auto& slider = AddSlider({"section", "Changed", "n"});
    const struct {
        int from;
        float dragged;
        float shown;
        const char* reported;
    } cases[] = {
        {1, 0.8f, 0.5f, "2"},   // up past the middle: one section
        {1, 0.3f, 0.25f, ""},   // up by less than a section: back
        {2, 0.2f, 0.25f, "1"},  // down by more than one section
        {2, 0.4f, 0.5f, ""},    // down by less than a section: back
        {0, 0.3f, 0.25f, "1"},  // up by a section below the middle
        {3, 1.0f, 1.0f, "4"},   // up to the end
    };
    for (const auto& c : cases) {
        Show("T.n = 4 T.section = " + std::to_string(c.from));
        EXPECT_FLOAT_EQ(slider.get_value(), c.from * 0.25f);
        // Comes after Show, so that what remains is the drag's own report.
        ClearCalls();
        slider.set_value(c.dragged);
        EXPECT_FLOAT_EQ(slider.get_value(), c.shown) << c.from << " to " << c.dragged;
        EXPECT_EQ(Calls(), c.reported) << c.from << " to " << c.dragged;
        // Show has run once per case by now; adding a listener at each pass without removing the
        // old one would push this above 1.
        EXPECT_EQ(slider.onValueChanged.GetRuntimeListenerCount(), 1);
    }
}

// Changed merely records, so T.section stays 1 and the binding must know by itself where it
// stands. Measured from section 1 at 0.25, the last drag to 0.3 would be a small move up and
// report nothing.
TEST_F(SliderTest, SectionModeGoesOnFromWhereItSnapped)
{
    auto& slider = AddSlider({"section", "Changed", "n"});
    Show("T.n = 4 T.section = 1");
    slider.set_value(0.8f);
    slider.set_value(0.9f);
    slider.set_value(0.3f); // down by 0.45 from 0.75: one whole section
    EXPECT_EQ(Calls(), "2,3,2");
    EXPECT_FLOAT_EQ(slider.get_value(), 0.5f);
}

// Zero sections give no section width, so the slider stays at 0 and gets no listener that could
// report a drag.
TEST_F(SliderTest, SectionModeWithNoSectionsShowsNothing)
{
    auto& slider = AddSlider({"section", "Changed", "n"});
    Show("T.n = 0 T.section = 1");
    EXPECT_FLOAT_EQ(slider.get_value(), 0);
    EXPECT_EQ(slider.onValueChanged.GetRuntimeListenerCount(), 0);
    EXPECT_TRUE(Logged("Dose:path:n: the value 0 is not a number of sections above 0; nothing is shown"));
}

// The first Show changes the slider and is reported; the same value again is not. The slider holds
// a float, so Lua sees 0.3 widened to a double, and its 14 digits of text read 0.30000001192093.
TEST_F(SliderTest, PlainModeShowsTheValueAndReportsEachRealChange)
{
    auto& slider = AddSlider({"v", "Changed"});
    Show("T.v = 0.3");
    EXPECT_FLOAT_EQ(slider.get_value(), 0.3f);
    Show("T.v = 0.3");
    slider.set_value(0.6f);
    EXPECT_EQ(Calls(), "0.30000001192093,0.60000002384186");
    EXPECT_EQ(slider.onValueChanged.GetRuntimeListenerCount(), 1);
}

TEST_F(SliderTest, OnePathRemovesThePlayersListenersAndKeepsTheScenes)
{
    auto& slider = AddSlider({"v"});
    int sceneCalls = 0;
    // A persistent listener stands for one wired in the scene, a plain AddListener for one added
    // at run time; the pass must drop the second kind and leave the first.
    slider.onValueChanged.AddPersistentListener([&sceneCalls](float) { ++sceneCalls; });
    slider.onValueChanged.AddListener([](float) {});
    Show("T.v = 1");
    EXPECT_EQ(slider.onValueChanged.GetRuntimeListenerCount(), 0);
    slider.set_value(0.5f);
    EXPECT_EQ(sceneCalls, 1);
    EXPECT_FLOAT_EQ(slider.get_value(), 0.5f);
}

// Values under Min show as Min, so 0 and -3 both give 0.1. nil leaves the 0.5 of the case before
// it, which makes the order of the cases matter.
TEST_F(ControlBindingTest, SliderValueIsNeverBelowMin)
{
    engine::GameObject& object = Inactive("Track", &root->get_gameObject());
    AddRect(object);
    auto& slider = object.AddComponent<engine::Slider>();
    object.SetActive(true);
    Add<QelBindSliderValue>("Level", [&slider](engine::GameObject&, QelBindSliderValue& b) {
        b.Path = "v";
        b.Slider = &slider;
        b.Min = 0.1f;
    });
    const struct {
        const char* value;
        float shown;
    } cases[] = {{"0", 0.1f}, {"0.5", 0.5f}, {"nil", 0.5f}, {"-3", 0.1f}};
    for (const auto& c : cases) {
        Show(std::string("T.v = ") + c.value);
        EXPECT_FLOAT_EQ(slider.get_value(), c.shown) << c.value;
    }
}

// The width is MinWidth + f * (MaxWidth - MinWidth): 0.5 gives 20 + 0.5 * 200 = 120, and the text
// '0.25' is read as a number and gives 70. true is refused and keeps the 220 of the case before
// it.
TEST_F(ControlBindingTest, ImageSliderWidthRunsFromMinWidthToMaxWidth)
{
    auto& bar = Add<QelBindImageSlider>(
        "Bar", [](engine::GameObject&, QelBindImageSlider& b) {
            b.Path = "f";
            b.MinWidth = 20;
            b.MaxWidth = 220;
        },
        [](engine::GameObject& o) { o.AddComponent<engine::RectTransform>().sizeDelta = {5, 12}; });
    auto& rect = dynamic_cast<engine::RectTransform&>(bar.get_transform());
    const struct {
        const char* value;
        float width;
    } cases[] = {{"0.5", 120}, {"'0.25'", 70}, {"1", 220}, {"true", 220}, {"0", 20}};
    for (const auto& c : cases) {
        Show(std::string("T.f = ") + c.value);
        EXPECT_FLOAT_EQ(rect.get_rect().width, c.width) << c.value;
        EXPECT_FLOAT_EQ(rect.get_rect().height, 12) << c.value;
    }
    EXPECT_TRUE(Logged("Bar:path:f: the value true is not a number; nothing is shown"));
}

// nil after true turns the button off again: a missing value fails the check instead of leaving
// the last state.
TEST_F(ControlBindingTest, SelectableIsInteractableExactlyWhileTheCheckPasses)
{
    engine::GameObject& object = Inactive("Submit", &root->get_gameObject());
    AddRect(object);
    auto& button = object.AddComponent<engine::Button>();
    object.SetActive(true);
    Add<QelBindSelectable>("Gate", [&button](engine::GameObject&, QelBindSelectable& b) {
        b.Path = "ready";
        b.CheckType = EmCheckType::Bool;
        b.BoolValue = true;
        b.Selectable = &button;
    });
    const struct {
        const char* value;
        bool interactable;
    } cases[] = {{"false", false}, {"true", true}, {"nil", false}};
    for (const auto& c : cases) {
        Show(std::string("T.ready = ") + c.value);
        EXPECT_EQ(button.interactable, c.interactable) << c.value;
    }
}

} // namespace
} // namespace qel::testing
