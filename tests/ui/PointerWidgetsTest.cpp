// The widgets that answer the pointer, driven by input scripts (mouse and touch): the popup that
// closes on a press elsewhere, the hover switch, and the button that takes hits on its opaque part.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestScene.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/Toggle.h"
#include "ui/ClickHide.h"
#include "ui/LrregularButton.h"
#include "ui/OnPointerEventSetObjActive.h"

namespace qel {
namespace {

using engine::Vector2;
using engine::test::UiTestScene;

// A menu toggle at (200, 200) and its popup at (800, 500); nothing at (1500, 900).
struct PopupScene : UiTestScene {
    // With a toggle, it is switched on before the popup gets it, so each case starts from the on
    // state and a change to off can only come from the press.
    explicit PopupScene(bool withToggle)
    {
        // The popup pointer must be set before the item is added, since Add looks up the parent
        // through it for names under "Popup/".
        popup = &Add("Popup", {800, 500}, {400, 300}).get_gameObject().AddComponent<ClickHide>();
        Add("Popup/Item", {0, 0}, {100, 40});
        if (withToggle) {
            // This template overload comes from the base class. It is reachable only through the
            // using-declaration below, because the Add declared in this struct would otherwise
            // hide it.
            toggle = &Add<engine::Toggle>("Menu", {200, 200}, {100, 100});
            toggle->set_isOn(true);
            popup->ParentToggle = toggle;
        }
    }
    // Adds under the popup when the name says so.
    engine::Image& Add(const std::string& name, Vector2 centre, Vector2 size)
    {
        // A child's centre is given relative to the popup's centre. Adding half of the popup's 400
        // x 300 turns it into a position from its corner, so {0, 0} becomes (200, 150), the
        // middle. The six characters of "Popup/" are cut from the name.
        if (name.starts_with("Popup/"))
            return UiTestScene::Add(name.substr(6), {200 + centre.x, 150 + centre.y}, size, &popup->get_gameObject());
        return UiTestScene::Add(name, centre, size);
    }
    using UiTestScene::Add;

    // The scripts act in frame 1; the two further frames leave room for the widgets to answer. The
    // flag tells the input whether a touch device is present.
    void Play(const std::string& lines, bool touch)
    {
        engine::Input::Install(rt, engine::InputScript::Parse(lines, "popup.jsonl"), touch);
        rt.Run(3);
    }

    ClickHide* popup = nullptr;
    engine::Toggle* toggle = nullptr;
};

// The last two cases play the same touch, and only the one with a touch device turns the toggle
// off. The popup object stays active in all cases: with a parent toggle, ClickHide changes the
// toggle and leaves the hiding to whoever listens to it.
TEST(ClickHideTest, WithAToggleOnlyAPressAwayFromToggleAndPopupTurnsItOff)
{
    const struct {
        const char* name;
        std::string lines;
        bool touch;
        bool on;
    } cases[] = {
        {"mouse on the toggle", R"({"frame": 1, "action": "move", "path": "Canvas/Menu"}
{"frame": 1, "action": "press"})", false, true},
        {"mouse on the popup's child", R"({"frame": 1, "action": "click", "path": "Canvas/Popup/Item"})", false, true},
        {"mouse elsewhere", R"({"frame": 1, "action": "click", "x": 1500, "y": 900})", false, false},
        {"touch on the toggle", R"({"frame": 1, "action": "touch_begin", "finger": 1, "path": "Canvas/Menu"})", true, true},
        {"touch on the popup", R"({"frame": 1, "action": "tap", "path": "Canvas/Popup"})", true, true},
        {"touch elsewhere", R"({"frame": 1, "action": "touch_begin", "x": 1500, "y": 900})", true, false},
        {"touch elsewhere, no touch device", R"({"frame": 1, "action": "touch_begin", "x": 1500, "y": 900})", false, true},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so neither the toggle's state nor the installed input carries
        // over.
        PopupScene ui(true);
        ui.Play(c.lines, c.touch);
        EXPECT_EQ(ui.toggle->get_isOn(), c.on) << c.name;
        EXPECT_TRUE(ui.popup->get_gameObject().get_activeSelf()) << c.name;
    }
}

TEST(ClickHideTest, WithoutAToggleAPressElsewhereHidesThePopup)
{
    // With no toggle to switch, the popup deactivates its own object, and a click on the popup
    // itself must leave it active.
    for (bool elsewhere : {false, true}) {
        PopupScene ui(false);
        ui.Play(elsewhere ? R"({"frame": 1, "action": "click", "x": 1500, "y": 900})"
                          : R"({"frame": 1, "action": "click", "path": "Canvas/Popup"})",
                false);
        EXPECT_EQ(ui.popup->get_gameObject().get_activeSelf(), !elsewhere) << elsewhere;
    }
    PopupScene ui(false);
    EXPECT_TRUE(ClickHide::HitTest(ui.popup->get_transform()) == false);
    // The point lies in the popup's middle, which its child Item covers as well, so a hit on a
    // child counts for the popup. Before this move the pointer had not been placed, and the same
    // test was false.
    ui.MoveTo({800, 500});
    ui.Frame();
    EXPECT_TRUE(ClickHide::HitTest(ui.popup->get_transform()));
}

TEST(OnPointerEventSetObjActiveTest, HoverShowsTheOpenObjectsAndHidesTheOthers)
{
    UiTestScene ui;
    auto& hover = ui.Add("Hover", {500, 500}, {200, 200}).get_gameObject().AddComponent<OnPointerEventSetObjActive>();
    auto& open = engine::GameObject::Create("Open");
    auto& hide = engine::GameObject::Create("Hide");
    // Both objects start in the state that belongs to hovering. The first frame with the pointer
    // outside must therefore swap them, without the pointer ever having entered.
    hide.SetActive(false);
    hover.OpenObjs = {&open};
    hover.HideObjs = {&hide};
    ui.MoveTo({1500, 900});
    ui.Frame();
    EXPECT_FALSE(open.get_activeSelf());
    EXPECT_TRUE(hide.get_activeSelf());
    ui.MoveTo({500, 500});
    ui.Frame();
    EXPECT_TRUE(open.get_activeSelf());
    EXPECT_FALSE(hide.get_activeSelf());
    ui.MoveTo({1500, 900});
    ui.Frame();
    EXPECT_FALSE(open.get_activeSelf());
    EXPECT_TRUE(hide.get_activeSelf());
}

// The 2 x 1 texture is stretched over x from 400 to 600, so each pixel covers 100 units. x = 450
// falls on alpha 1, above the 0.5 threshold, and x = 550 on alpha 0.2, below it, so the ray passes
// through.
TEST(LrregularButtonTest, OnlyTheOpaqueHalfOfItsSpriteTakesHits)
{
    UiTestScene ui;
    // Left half opaque, right half clear.
    auto texture = std::make_shared<engine::Texture2D>("shape", 2, 1);
    texture->SetPixel(0, 0, {1, 1, 1, 1});
    texture->SetPixel(1, 0, {1, 1, 1, 0.2f});
    auto& image = ui.Add("Shape", {500, 500}, {200, 100});
    image.sprite = engine::Sprite::Create(texture);
    auto& button = image.get_gameObject().AddComponent<LrregularButton>();
    // Checked before any frame runs: adding the component is enough to find the image on its
    // object and set the threshold.
    EXPECT_EQ(button.mImage.Get(), &image);
    EXPECT_EQ(image.alphaHitTestMinimumThreshold, 0.5f);
    auto* system = engine::EventSystem::get_current();
    EXPECT_EQ(system->RaycastAll({450, 500}).size(), 1u);
    EXPECT_TRUE(system->RaycastAll({550, 500}).empty());
}

} // namespace
} // namespace qel
