// The event system casts the pointer only when something changed: each row changes what lies
// under a pointer that stays still, and the next frame must deliver the enter (or exit) it causes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/EventHandlers.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

// Sits on the same object as the watched image and logs what the pointer does to it, in order.
class Hover final : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    QEL_CLASS(Hover, (Component), (), (), ())

    std::vector<std::string> events;
    // Also called when the pointer enters a graphic below this object in the tree. The last row
    // relies on that: its cover is a child of the target, centred at 150 + 350 = 500.
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

// A panel at (200, 200) holding the watched graphic near its lower-left corner, at (160, 160);
// the pointer rests at (500, 500), over nothing. A panel at (540, 540) puts the graphic under it.
struct Stage {
    // Members are initialised in the order they are declared, and each one uses those above it, so
    // this order must stay.
    UiTestScene ui;
    Image& panel = ui.Add("Panel", {200, 200}, {100, 100});
    // Positions count from the parent's lower-left corner: the panel's is at (150, 150), and
    // adding (10, 10) gives (160, 160).
    GameObject& target = UiTestScene::AddRect(panel.get_gameObject(), "Target", {10, 10}, {20, 20});
    Hover& hover = target.AddComponent<Hover>();
    Image& image = target.AddComponent<Image>();

    RectTransform& Rect(GameObject& go) { return dynamic_cast<RectTransform&>(go.get_transform()); }
    RectTransform& Rect(Component& c) { return Rect(c.get_gameObject()); }
};

struct Row {
    const char* name;
    // May be empty, so test it before calling: an empty std::function throws.
    std::function<void(Stage&)> before; // while the pointer has not arrived yet
    std::function<void(Stage&)> change; // with the pointer at rest
    // The whole log, including events from before the change.
    std::vector<std::string> expected;
};

// In most rows the numbers bring the target to the pointer at (500, 500). The grown rect, 800 wide
// around 160, reaches 560. The target tied to the panel's upper-right corner moves with it: 200 +
// 580 / 2 + 10 = 500.
const std::vector<Row> rows = {
    {"a moved parent moves the child's hit area", {},
     [](Stage& s) { s.Rect(s.panel).anchoredPosition = {540, 540}; }, {"enter"}},
    {"a parent rotated or scaled moves the child", {},
     [](Stage& s) {
         s.Rect(s.panel).anchoredPosition = {700, 700};
         // The target lies (-40, -40) from the panel's centre. Scaled by 5 that is (-200, -200),
         // and 700 - 200 = 500.
         s.Rect(s.panel).localScale = {5, 5, 1};
     },
     {"enter"}},
    {"a grown rect reaches the pointer", {}, [](Stage& s) { s.Rect(s.target).sizeDelta = {800, 800}; }, {"enter"}},
    {"a parent's size moves a child anchored to its corner",
     [](Stage& s) { s.Rect(s.target).anchorMin = s.Rect(s.target).anchorMax = {1, 1}; },
     [](Stage& s) { s.Rect(s.panel).sizeDelta = {580, 580}; }, {"enter"}},
    {"a newly activated graphic under the pointer receives enter",
     [](Stage& s) {
         // The graphic already lies under the pointer but is inactive, so the rest frames log
         // nothing and only the activation can cause the enter.
         s.target.SetActive(false);
         s.Rect(s.panel).anchoredPosition = {540, 540};
     },
     [](Stage& s) { s.target.SetActive(true); }, {"enter"}},
    {"a graphic turned into a raycast target",
     [](Stage& s) {
         s.image.raycastTarget = false;
         s.Rect(s.panel).anchoredPosition = {540, 540};
     },
     [](Stage& s) { s.image.raycastTarget = true; }, {"enter"}},
    {"a graphic enabled again",
     [](Stage& s) {
         s.image.set_enabled(false);
         s.Rect(s.panel).anchoredPosition = {540, 540};
     },
     [](Stage& s) { s.image.set_enabled(true); }, {"enter"}},
    {"moved under another parent",
     [](Stage& s) { s.ui.Add("Far", {500, 500}, {200, 200}).raycastTarget = false; },
     [](Stage& s) {
         // Far was added last, so it is the last child.
         GameObject& far = *s.ui.canvas->get_gameObject().Children().back();
         s.target.get_transform().SetParent(&far.get_transform(), false);
         // The target keeps its local values when it changes parent, so anchors and position are
         // set anew to put it at Far's centre, (500, 500).
         s.Rect(s.target).anchorMin = s.Rect(s.target).anchorMax = {0.5f, 0.5f};
         s.Rect(s.target).anchoredPosition = {0, 0};
     },
     {"enter"}},
    {"a canvas scale factor", [](Stage& s) { s.Rect(s.panel).anchoredPosition = {140, 140}; },
     [](Stage& s) { s.ui.canvas->set_scaleFactor(5); }, {"enter"}},
    {"a cover placed on top takes the pointer away",
     [](Stage& s) {
         s.Rect(s.panel).anchoredPosition = {540, 540};
         s.ui.Add("Cover", {500, 500}, {50, 50});
         // Later siblings lie on top. As first sibling the cover starts beneath the panel, so the
         // target gets its enter while the pointer rests; moving the cover last then causes the
         // exit.
         s.ui.canvas->get_gameObject().Children().back()->get_transform().SetAsFirstSibling();
     },
     [](Stage& s) { s.ui.canvas->get_gameObject().Children().front()->get_transform().SetAsLastSibling(); },
     {"enter", "exit"}},
    {"a cover deactivated over the graphic",
     [](Stage& s) {
         s.Rect(s.panel).anchoredPosition = {540, 540};
         // Added last, this cover is on top from the start and keeps the target from getting an
         // enter until it is deactivated.
         s.ui.Add("Cover", {500, 500}, {50, 50});
     },
     [](Stage& s) { s.ui.canvas->get_gameObject().Children().back()->SetActive(false); }, {"enter"}},
    {"a graphic made under the pointer", {},
     [](Stage& s) { UiTestScene::AddRect(s.target, "Cover", {350, 350}, {100, 100}).AddComponent<Image>(); },
     {"enter"}},
};

class RaycastCacheTest : public testing::TestWithParam<Row> {};

TEST_P(RaycastCacheTest, AChangeUnderAStillPointerIsSeen)
{
    Stage s;
    if (GetParam().before)
        GetParam().before(s);
    s.ui.MoveTo({500, 500});
    // Two frames let the pointer arrive and then rest, so a cast result can be reused when the
    // change comes.
    s.ui.Frame();
    s.ui.Frame();
    GetParam().change(s);
    // The pointer is not moved again. The second frame shows that the event is not delivered
    // twice, as the full log is compared.
    s.ui.Frame();
    s.ui.Frame();
    EXPECT_EQ(s.hover.events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, RaycastCacheTest, testing::ValuesIn(rows), [](const auto& row) {
    std::string name = row.param.name;
    // GoogleTest accepts only letters, digits and underscores here, so "child's hit" becomes
    // "child_s_hit". The cast to unsigned char is needed because isalnum is undefined for negative
    // values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

} // namespace
