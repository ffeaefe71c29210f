/*
 * Checks toggles, toggle groups, sliders and the UiEvent they notify through. A UiEvent holds
 * persistent listeners, which belong to the scene, and run-time ones, which can all be removed at
 * once. Values are changed both by setters and by simulated clicks, and listeners count what they
 * hear, so a missing or an extra notification shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

TEST(ControlsTest, AToggleNotifiesOnlyOnARealChange)
{
    UiTestScene ui;
    auto& toggle = ui.Add<Toggle>("Toggle", {100, 100}, {50, 50});
    std::vector<bool> first, second;
    toggle.onValueChanged.AddPersistentListener([&](bool on) { first.push_back(on); });
    toggle.onValueChanged.AddListener([&](bool on) { second.push_back(on); });

    // Assigning the value it already has must stay silent.
    toggle.set_isOn(toggle.get_isOn());
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    toggle.set_isOn(!toggle.get_isOn());
    // The first change reports false because a new toggle starts on.
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{false});
    // Turns it back on without calling the listeners, so the click below switches it off again.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(first.size(), 1u);
    ui.Click({100, 100}); // a click flips it
    EXPECT_FALSE(toggle.get_isOn());
    EXPECT_EQ(second, (std::vector<bool>{false, false}));
}

TEST(ControlsTest, RemovingRunTimeListenersKeepsTheScenesListener)
{
    UiEvent<> click;
    int scene = 0, player = 0;
    click.AddPersistentListener([&] { ++scene; });
    click.AddListener([&] { ++player; });
    click.AddListener([&] { ++player; });
    click.Invoke();
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(player, 2);
    click.RemoveAllListeners();
    click.Invoke();
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(player, 2);
    // The count covers the persistent listener alone, which RemoveAllListeners leaves in place.
    EXPECT_EQ(click.GetPersistentEventCount(), 1);
}

TEST(ControlsTest, AListenerThatRemovesListenersDoesNotDisturbTheCallInProgress)
{
    UiEvent<float> changed;
    int later = 0;
    // Empties the list while Invoke is going through it. The second listener still gets the call
    // in progress, but Invoke(2) finds nobody, so the counter stays at 1.
    changed.AddListener([&](float) { changed.RemoveAllListeners(); });
    changed.AddListener([&](float) { ++later; });
    changed.Invoke(1);
    changed.Invoke(2);
    EXPECT_EQ(later, 1);
}

TEST(ControlsTest, InAToggleGroupOneIsOn)
{
    UiTestScene ui;
    auto& group = ui.canvas->get_gameObject().AddComponent<ToggleGroup>();
    auto& a = ui.Add<Toggle>("A", {100, 100}, {50, 50});
    auto& b = ui.Add<Toggle>("B", {200, 100}, {50, 50});
    a.group = &group;
    b.group = &group;
    // Both toggles start on. Switching B off silently leaves A as the only one on.
    b.SetIsOnWithoutNotify(false);
    int bChanges = 0;
    a.set_isOn(false); // the only one on stays on
    EXPECT_TRUE(a.get_isOn());
    // The counter listens to A: it shows that A is notified when the group switches it off because
    // of B.
    a.onValueChanged.AddListener([&](bool) { ++bChanges; });
    b.set_isOn(true);
    EXPECT_FALSE(a.get_isOn());
    EXPECT_EQ(bChanges, 1);
}

TEST(ControlsTest, ASliderClampsNotifiesOnChangeAndFollowsThePointer)
{
    UiTestScene ui;
    auto& slider = ui.Add<Slider>("Slider", {500, 500}, {200, 20});
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider.set_value(1.5f);
    slider.set_value(1);
    // 1.5 is clamped to 1, so setting 1 afterwards is no change and adds no second value.
    EXPECT_EQ(values, std::vector<float>{1});
    // The slider spans 400 to 600, so 450 is 50 / 200 = 0.25 of the way.
    ui.Click({450, 500}); // a quarter along
    EXPECT_FLOAT_EQ(slider.get_value(), 0.25f);
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    // With whole numbers 6.4 becomes 6, which is 0.6 of the range from 0 to 10.
    slider.set_value(6.4f);
    EXPECT_FLOAT_EQ(slider.get_value(), 6);
    EXPECT_FLOAT_EQ(slider.get_normalizedValue(), 0.6f);
}

} // namespace
