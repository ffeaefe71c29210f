/*
 * Moves and presses a simulated pointer over UI objects and checks which of them receives the
 * enter, exit, drag and click events. A test sets the next input on UiTestScene and runs a frame,
 * in which the event system picks the topmost graphic under the pointer and calls its handlers.
 * Click does this in one call, while drags are played frame by frame. Results are gathered in
 * EventLog or in counters bound to listeners.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Sprite.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

// Records the pointer events an object receives, with their deltas.
class EventLog final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerClickHandler {
public:
    QEL_CLASS(EventLog, (Component), (), (), ())

    std::vector<std::string> events;
    // Sum of the deltas of all drag events, to compare with the distance the pointer really moved.
    Vector2 dragSum{0, 0};

    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override
    {
        events.push_back("drag");
        // Added up only during a drag, so movement lost at the start of one would make the sum too
        // small.
        dragSum += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

TEST(EventSystemTest, OfTwoOverlappingButtonsTheTopOneGetsTheClick)
{
    UiTestScene ui;
    int bottomClicks = 0, topClicks = 0;
    ui.Add<Button>("Bottom", {500, 500}, {200, 100}).onClick.AddListener([&] { ++bottomClicks; });
    ui.Add<Button>("Top", {550, 500}, {200, 100}).onClick.AddListener([&] { ++topClicks; });

    // Bottom spans 400 to 600 and Top 450 to 650 in x, so 580 lies in both and 420 in Bottom
    // alone.
    ui.Click({580, 500}); // inside both: the later sibling draws on top
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    ui.Click({420, 500}); // only the bottom one
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_EQ(topClicks, 1);
}

TEST(EventSystemTest, AHigherSortingOrderAndADeeperChildDrawOnTop)
{
    UiTestScene ui;
    int outer = 0, inner = 0, sorted = 0;
    auto& parent = ui.Add<Button>("Parent", {500, 500}, {200, 200});
    parent.onClick.AddListener([&] { ++outer; });
    // The child's position counts from the parent's lower left corner at (400, 400), which puts
    // its centre at (500, 500) on the screen.
    ui.Add<Button>("Child", {100, 100}, {50, 50}, &parent.get_gameObject()).onClick.AddListener([&] { ++inner; });
    ui.Click({500, 500});
    EXPECT_EQ(inner, 1);
    // The parent lies under the same point, but the click is used up by the child's button.
    EXPECT_EQ(outer, 0);

    GameObject& other = GameObject::Create("Popup");
    other.AddComponent<RectTransform>();
    // The higher order puts this whole canvas above the scene's own, however deep the objects in
    // that one are nested.
    other.AddComponent<Canvas>().sortingOrder = 5;
    other.AddComponent<GraphicRaycaster>();
    GameObject& cover = UiTestScene::AddRect(other, "Cover", {500, 500}, {300, 300});
    cover.AddComponent<Image>();
    cover.AddComponent<Button>().onClick.AddListener([&] { ++sorted; });
    ui.Click({500, 500});
    EXPECT_EQ(sorted, 1);
    // The inner button is still at this point, but the popup's cover now takes the click.
    EXPECT_EQ(inner, 1);
}

TEST(EventSystemTest, ADragFromOneImageToAnotherDeliversBeginDragsAndEndInOrder)
{
    UiTestScene ui;
    auto& from = ui.Add<EventLog>("From", {300, 300}, {100, 100});
    ui.Add("To", {700, 420}, {100, 100});
    ui.MoveTo({300, 300});
    ui.next.mouseButtons[0] = true;
    // The press happens in a frame of its own at the starting point, so every later move is
    // measured from there.
    ui.Frame();
    for (int i = 1; i <= 8; ++i) {
        // Eight steps of (50, 15) end at (700, 420), the centre of the other image.
        ui.MoveTo({300 + 50 * i, 300 + 15 * i});
        ui.Frame();
    }
    ui.next.mouseButtons[0] = false;
    ui.Frame();

    ASSERT_GE(from.events.size(), 4u);
    EXPECT_EQ(from.events[0], "enter");
    auto begin = std::find(from.events.begin(), from.events.end(), "begin");
    ASSERT_NE(begin, from.events.end());
    // The begin event and the first drag follow each other directly; eight moves therefore give
    // eight drags.
    EXPECT_EQ(*(begin + 1), "drag");
    EXPECT_EQ(from.events.back(), "end");
    EXPECT_EQ(std::count(from.events.begin(), from.events.end(), "drag"), 8);
    // A press that turned into a drag does not end in a click.
    EXPECT_EQ(std::count(from.events.begin(), from.events.end(), "click"), 0);
    // 8 * 50 and 8 * 15: the drags cover the whole path, including the step that crossed the
    // threshold.
    EXPECT_FLOAT_EQ(from.dragSum.x, 400);
    EXPECT_FLOAT_EQ(from.dragSum.y, 120);
}

TEST(EventSystemTest, AMovementBelowTheThresholdIsAClickNotADrag)
{
    UiTestScene ui;
    auto& target = ui.Add<EventLog>("Target", {300, 300}, {100, 100});
    ui.MoveTo({300, 300});
    ui.next.mouseButtons[0] = true;
    ui.Frame();
    // A move of (5, 3) is under 6 pixels long, too short to begin a drag, so the release still
    // counts as a click.
    ui.MoveTo({305, 303});
    ui.Frame();
    ui.next.mouseButtons[0] = false;
    ui.Frame();
    EXPECT_EQ(target.events, (std::vector<std::string>{"enter", "click"}));
}

TEST(EventSystemTest, EnterAndExitFollowThePointerOverAndOff)
{
    UiTestScene ui;
    auto& panel = ui.Add<EventLog>("Panel", {500, 500}, {200, 200});
    // Placed relative to the panel's lower left corner at (400, 400), so the icon is centred at
    // (500, 500) on the screen.
    ui.Add("Icon", {100, 100}, {40, 40}, &panel.get_gameObject());
    ui.MoveTo({100, 100});
    ui.Frame();
    // The point (100, 100) is away from the panel, which starts at 400.
    EXPECT_TRUE(panel.events.empty());
    EXPECT_FALSE(EventSystem::get_current()->IsPointerOverGameObject());
    ui.MoveTo({450, 450});
    ui.Frame();
    ui.MoveTo({500, 500}); // onto the child: still inside the panel
    ui.Frame();
    EXPECT_TRUE(EventSystem::get_current()->IsPointerOverGameObject());
    ui.MoveTo({1000, 1000});
    ui.Frame();
    // Moving onto the icon gave the panel neither an exit nor a second enter, because a child
    // counts as part of its parent.
    EXPECT_EQ(panel.events, (std::vector<std::string>{"enter", "exit"}));
}

// A 2 x 1 sprite: the left pixel transparent, the right one opaque.
std::shared_ptr<Sprite> HalfTransparentSprite()
{
    // Two pixels of four bytes each, red, green, blue and alpha: the first has alpha 0, the second
    // 255.
    const std::uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 255};
    std::vector<std::uint8_t> png;
    // The writer is a C function, so the lambda captures nothing and gets the vector through the
    // context pointer. It appends, because the data may arrive in several pieces. The 8 is the
    // length of a row in bytes, 2 pixels * 4.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* bytes = static_cast<std::uint8_t*>(data);
            static_cast<std::vector<std::uint8_t>*>(out)->insert(static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes,
                                                                  bytes + size);
        },
        &png, 2, 1, 4, pixels, 8);
    return Sprite::Create(Texture2D::FromPng("half", png));
}

TEST(EventSystemTest, AnAlphaThresholdIgnoresClicksOnTransparentPixels)
{
    UiTestScene ui;
    int behind = 0, front = 0;
    ui.Add<Button>("Behind", {500, 500}, {400, 200}).onClick.AddListener([&] { ++behind; });
    auto& image = ui.Add("Shaped", {500, 500}, {200, 100});
    // The two pixels are stretched over 400 to 600, so the part left of 500 is transparent.
    image.sprite = HalfTransparentSprite();
    image.alphaHitTestMinimumThreshold = 0.5f;
    image.get_gameObject().AddComponent<Button>().onClick.AddListener([&] { ++front; });

    ui.Click({450, 500}); // the transparent left half: the click passes through
    EXPECT_EQ(front, 0);
    EXPECT_EQ(behind, 1);
    ui.Click({550, 500});
    // On the opaque half the front button takes the click, and the one behind hears nothing more.
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 1);
    // With a threshold of 0 even a fully transparent pixel counts as a hit, so the same point now
    // reaches the front button.
    image.alphaHitTestMinimumThreshold = 0;
    ui.Click({450, 500});
    EXPECT_EQ(front, 2);
}

TEST(EventSystemTest, EventTriggerEntriesHandleTheirKind)
{
    UiTestScene ui;
    auto& trigger = ui.Add<EventTrigger>("Piece", {300, 300}, {100, 100});
    std::vector<std::string> seen;
    // Each entry handles one kind of event. There is none for Drag, so the move itself leaves no
    // trace in the list.
    trigger.AddEntry(EventTriggerType::BeginDrag).callback.AddListener([&](PointerEventData&) { seen.push_back("begin"); });
    trigger.AddEntry(EventTriggerType::EndDrag).callback.AddListener([&](PointerEventData&) { seen.push_back("end"); });
    trigger.AddEntry(EventTriggerType::PointerClick).callback.AddListener([&](PointerEventData&) { seen.push_back("click"); });
    ui.MoveTo({300, 300});
    ui.next.mouseButtons[0] = true;
    ui.Frame();
    // 60 pixels is far enough to begin a drag. The release then gives only "end"; the click in the
    // list comes from the separate Click below.
    ui.MoveTo({360, 300});
    ui.Frame();
    ui.next.mouseButtons[0] = false;
    ui.Frame();
    ui.Click({300, 300});
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "click"}));
}

TEST(EventSystemTest, AnInactiveOrNonTargetGraphicIsNotHit)
{
    UiTestScene ui;
    int clicks = 0;
    auto& button = ui.Add<Button>("Button", {500, 500}, {100, 100});
    button.onClick.AddListener([&] { ++clicks; });
    // The graphic is no longer considered when the target is picked, so the button on the same
    // object is not found.
    button.GetComponent<Image>()->raycastTarget = false;
    ui.Click({500, 500});
    button.GetComponent<Image>()->raycastTarget = true;
    // Now the graphic can be hit again, but the button itself ignores the click.
    button.interactable = false;
    ui.Click({500, 500});
    // Covers both blocked clicks at once.
    EXPECT_EQ(clicks, 0);
    button.interactable = true;
    // With both settings restored the same click arrives, so the zero above was caused by them and
    // not by the position.
    ui.Click({500, 500});
    EXPECT_EQ(clicks, 1);
}

} // namespace
