// The visual property bindings against a real Lua table and the real UI model: what each pass
// shows, what a value of the wrong kind leaves alone, and what is remembered when created.
#include "BindingsFixture.h"
#include "bindings/QelBindActive.h"
#include "bindings/QelBindAnchoredPosition.h"
#include "bindings/QelBindAutomaticLayoutItem.h"
#include "bindings/QelBindFillAmount.h"
#include "bindings/QelBindHighlightGraphicColor.h"
#include "bindings/QelBindPosition.h"
#include "bindings/QelBindScalePossess.h"
#include "bindings/QelBindScaleX.h"
#include "bindings/QelBindSetPostionWithTargetX.h"
#include "bindings/QelBindSetRectSizeDelta.h"
#include "bindings/QelBindText.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace qel::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

class VisualBindingTest : public BindingsTest {};

// Given to Add as its preparing callback, which runs before the settings callback. The Needle test
// relies on that order: its settings cast the transform to RectTransform&, which would throw
// std::bad_cast on a plain transform.
void AddRect(engine::GameObject& object)
{
    object.AddComponent<engine::RectTransform>();
}

TEST_F(VisualBindingTest, ActiveShowsItsObjectExactlyWhileTheCheckPasses)
{
    // One object goes through the cases in order. The 2 after the 0 matters most: the object is
    // hidden by then, so the binding must still get its pass while inactive in order to show it
    // again.
    auto& active = Add<QelBindActive>("Hint", [](engine::GameObject&, QelBindActive& b) {
        b.Path = "v";
        b.CheckType = EmCheckType::Greater;
        b.NumberValue = 0;
        b.NotActiveCall = true;
    });
    const struct {
        const char* value;
        bool shown;
    } cases[] = {{"1", true}, {"0", false}, {"2", true}, {"nil", false}};
    for (const auto& c : cases) {
        Show(std::string("T.v = ") + c.value);
        EXPECT_EQ(active.get_gameObject().get_activeSelf(), c.shown) << c.value;
    }
    // Values[0]==null?True can only come from the nil case, the last one shown.
    EXPECT_TRUE(Logged("Hint:Values.Length=1;Values[0]==null?True;path:v"));
}

TEST_F(VisualBindingTest, TextShowsTheTextFormAndANilLeavesIt)
{
    auto& binding = Add<QelBindText>("Title", [](engine::GameObject&, QelBindText& b) { b.Path = "v"; },
                                     [](engine::GameObject& o) {
                                         AddRect(o);
                                         o.AddComponent<engine::Text>().text = "before";
                                     });
    auto& text = *binding.GetComponent<engine::Text>();
    // The cases build on each other: nil must leave the 2.5 from the case before, and the table
    // must leave True. A boolean is shown with a capital letter, unlike Lua's own true.
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {{"2.5", "2.5"}, {"nil", "2.5"}, {"'pulse'", "pulse"}, {"true", "True"}, {"{}", "True"}};
    for (const auto& c : cases) {
        // The value is pasted in as Lua source, so 'pulse' with its quotes becomes a string and {}
        // a new table.
        Show(std::string("T.v = ") + c.value);
        EXPECT_EQ(text.text, c.shown) << c.value;
    }
    EXPECT_TRUE(Logged("Title:path:v: the value a table is not a text, a number or a boolean; nothing is shown"));
}

TEST_F(VisualBindingTest, FillAmountSwitchesTheImageToFilledAndShowsTheNumber)
{
    auto& binding = Add<QelBindFillAmount>("Bar", [](engine::GameObject&, QelBindFillAmount& b) { b.Path = "v"; },
                                           [](engine::GameObject& o) {
                                               AddRect(o);
                                               o.AddComponent<engine::Image>();
                                           });
    auto& image = *binding.GetComponent<engine::Image>();
    // Checked before a value is shown: the switch to Filled belongs to setting up the binding, not
    // to a pass.
    EXPECT_EQ(image.type, engine::Image::Type::Filled);
    Show("T.v = 0.25");
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    // A string that is no number leaves the last fill of 0.25 in place.
    Show("T.v = 'full'");
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
}

TEST_F(VisualBindingTest, PositionIsLocalOrWorldAndTakesOnlyA3DVector)
{
    // Moving the parent makes local and world positions differ; with it at the origin the two
    // bindings would give the same result. World x 1 under a parent at 100 is local x 1 - 100 =
    // -99.
    root->get_transform().localPosition = {100, 0, 0};
    auto& world = Add<QelBindPosition>("World", [](engine::GameObject&, QelBindPosition& b) { b.Path = "p"; });
    auto& local = Add<QelBindPosition>("Local", [](engine::GameObject&, QelBindPosition& b) {
        b.Path = "p";
        b.IsLocal = true;
    });
    Show("T.p = native.Vector3(1, 2, 3)");
    EXPECT_EQ(local.get_transform().localPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(world.get_transform().get_position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(world.get_transform().localPosition, (Vector3{-99, 2, 3}));
    // A Vector2 is refused outright rather than widened with a zero z, so the earlier position
    // stays.
    Show("T.p = native.Vector2(7, 7)");
    EXPECT_EQ(local.get_transform().localPosition, (Vector3{1, 2, 3}));
    EXPECT_TRUE(Logged("Local:path:p: the value a Vector2 is not a Vector3; nothing is shown"));
}

TEST_F(VisualBindingTest, AnchoredPositionAddsTheOffsetsXAndYAndTakesOnlyA2DVector)
{
    auto& binding = Add<QelBindAnchoredPosition>(
        "Marker", [](engine::GameObject&, QelBindAnchoredPosition& b) {
            b.Path = "p";
            // The z of 5 is there to be ignored: (1, 2) plus the offset's x and y gives (11, 2).
            b.Offset = {10, 0, 5};
        },
        AddRect);
    auto& rect = dynamic_cast<engine::RectTransform&>(binding.get_transform());
    Show("T.p = native.Vector2(1, 2)");
    EXPECT_EQ(rect.anchoredPosition, (Vector2{11, 2}));
    // Cutting this vector down to two values would give (15, 5); the unchanged (11, 2) shows that
    // it is refused.
    Show("T.p = native.Vector3(5, 5, 5)");
    EXPECT_EQ(rect.anchoredPosition, (Vector2{11, 2}));
    Show("T.p = nil");
    EXPECT_EQ(rect.anchoredPosition, (Vector2{11, 2}));
}

TEST_F(VisualBindingTest, ScaleXKeepsYAndZAndScalePossessScalesEvenly)
{
    auto& x = Add<QelBindScaleX>("Wide", [](engine::GameObject& o, QelBindScaleX& b) {
        b.Path = "s";
        // Three different start values let the check tell a kept y and z from ones overwritten or
        // reset to 1.
        o.get_transform().localScale = {1, 2, 3};
    });
    auto& even = Add<QelBindScalePossess>("Even", [](engine::GameObject&, QelBindScalePossess& b) { b.Path = "s"; });
    // The number comes as a string, and both bindings accept it in that form.
    Show("T.s = '1.5'");
    EXPECT_EQ(x.get_transform().localScale, (Vector3{1.5f, 2, 3}));
    EXPECT_EQ(even.get_transform().localScale, (Vector3{1.5f, 1.5f, 1.5f}));
}

TEST_F(VisualBindingTest, RectSizeDeltaSetsCountTimesUnitOnlyWhenCheckTypeIsEquals)
{
    // The object stays inactive until its rect is added and sized, so it first becomes active with
    // the final size.
    engine::GameObject& target = Inactive("Track", &root->get_gameObject());
    auto& rect = target.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {10, 30};
    target.SetActive(true);
    auto& binding = Add<QelBindSetRectSizeDelta>("Steps", [&rect](engine::GameObject&, QelBindSetRectSizeDelta& b) {
        b.Path = "n";
        b.Unit = 40;
        b.Rect = &rect;
    });
    Show("T.n = 3");
    // 3 * 40 is 120. The height of 30 set above must survive, as the binding writes the width
    // alone.
    EXPECT_EQ(rect.get_rect().width, 120);
    EXPECT_EQ(rect.get_rect().height, 30);
    // With Greater the pass sets nothing: 5 * 40 would be 200, but the width stays at 120.
    binding.CheckType = EmCheckType::Greater;
    Show("T.n = 5");
    EXPECT_EQ(rect.get_rect().width, 120);
}

TEST_F(VisualBindingTest, TargetXMovesLeftOfThePlaceRememberedWhenCreated)
{
    auto& binding = Add<QelBindSetPostionWithTargetX>(
        "Needle", [](engine::GameObject& o, QelBindSetPostionWithTargetX& b) {
            b.Path = "a";
            // Placed in the settings, so this is the position the binding remembers as its origin.
            dynamic_cast<engine::RectTransform&>(o.get_transform()).anchoredPosition = {100, 8};
        },
        AddRect);
    auto& rect = dynamic_cast<engine::RectTransform&>(binding.get_transform());
    // The offset is taken from the remembered x of 100, not from the current one: 100 - 30 is 70,
    // 100 + 30 is 130, and nil leaves 130. The final 0 proves it, since subtracting from the
    // current place would leave 130 instead of returning to 100.
    const struct {
        const char* value;
        float x;
    } cases[] = {{"30", 70}, {"-30", 130}, {"nil", 130}, {"0", 100}};
    for (const auto& c : cases) {
        Show(std::string("T.a = ") + c.value);
        EXPECT_EQ(rect.anchoredPosition, (Vector2{c.x, 8})) << c.value;
    }
}

TEST_F(VisualBindingTest, TargetXMovesAPlainTransformByItsLocalX)
{
    // No AddRect here, so the object has a plain transform and the binding falls back to
    // localPosition: 100 - 30 is 70, with y and z kept.
    auto& binding = Add<QelBindSetPostionWithTargetX>("Arm", [](engine::GameObject& o, QelBindSetPostionWithTargetX& b) {
        b.Path = "a";
        o.get_transform().localPosition = {100, 4, 2};
    });
    Show("T.a = 30");
    EXPECT_EQ(binding.get_transform().localPosition, (Vector3{70, 4, 2}));
}

TEST_F(VisualBindingTest, HighlightColoursTheGraphicByTheCheck)
{
    engine::GameObject& item = Inactive("Frame", &root->get_gameObject());
    AddRect(item);
    auto& image = item.AddComponent<engine::Image>();
    item.SetActive(true);
    const engine::Color yellow{1, 1, 0, 1};
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    // CheckType is left at its default, which acts as equality here: 2 gives the highlight colour
    // and 3 the normal one.
    Add<QelBindHighlightGraphicColor>("Highlight", [&](engine::GameObject&, QelBindHighlightGraphicColor& b) {
        b.Path = "v";
        b.NumberValue = 2;
        b.HighlightItem = &image;
        b.HightLightColor = yellow;
        b.NormalColor = grey;
    });
    Show("T.v = 2");
    EXPECT_EQ(image.color, yellow);
    Show("T.v = 3");
    EXPECT_EQ(image.color, grey);
    // Turns the image yellow again first; it was grey after the 3, so the nil case would otherwise
    // pass without doing anything.
    Show("T.v = 2");
    Show("T.v = nil");
    EXPECT_EQ(image.color, grey);
}

class LayoutItemTest : public VisualBindingTest {
protected:
    // A container (100 x 100, with a vertical layout) holding an item (50 x 40) that watches its
    // own size; the item is set up by settings.
    QelBindAutomaticLayoutItem& AddItem(const std::function<void(QelBindAutomaticLayoutItem&)>& settings)
    {
        // Both objects are built inactive and activated when complete, so the item has its Layout
        // and its settings before it first becomes active. The frame at the end lets it take in
        // the starting size, so that later size changes count as changes.
        engine::GameObject& box = Inactive("Box", &root->get_gameObject());
        container = &box.AddComponent<engine::RectTransform>();
        layout = &box.AddComponent<engine::VerticalLayoutGroup>();
        box.SetActive(true);
        engine::GameObject& object = Inactive("Item", &box);
        own = &object.AddComponent<engine::RectTransform>();
        own->sizeDelta = {50, 40};
        object.AddComponent<AutomaticContent>();
        auto& item = object.AddComponent<QelBindAutomaticLayoutItem>();
        item.Layout = layout;
        settings(item);
        object.SetActive(true);
        runtime.Frame();
        return item;
    }

    // These stay null until AddItem has run. They point at components owned by their game objects,
    // so they must not be deleted here.
    engine::RectTransform* container = nullptr;
    engine::RectTransform* own = nullptr;
    engine::LayoutGroup* layout = nullptr;
};

TEST_F(LayoutItemTest, VerticalTheContainerTakesOwnHeightPlusTheAmountAndTheLayoutIsOffForOneFrame)
{
    AddItem([](QelBindAutomaticLayoutItem& item) { item.AddAmount = 20; });
    // One more frame lets a layout switched off during set-up come back on; the assertion below
    // makes sure that the later false is caused by the resize.
    runtime.Frame();
    ASSERT_TRUE(layout->get_enabled());
    own->sizeDelta = {50, 300};
    runtime.Frame();
    // The item's 300 plus AddAmount 20 is 320. The width stays at 100, because the vertical style
    // touches the height alone.
    EXPECT_EQ(container->get_rect().height, 320);
    EXPECT_EQ(container->get_rect().width, 100);
    // The layout is off in the very frame of the resize and on again after the next one.
    EXPECT_FALSE(layout->get_enabled());
    runtime.Frame();
    EXPECT_TRUE(layout->get_enabled());
}

TEST_F(LayoutItemTest, HorizontalWithATargetOnlyWidensAndWithoutOneAlwaysFollows)
{
    engine::GameObject& target = Inactive("Strip", &root->get_gameObject());
    auto& strip = target.AddComponent<engine::RectTransform>();
    strip.sizeDelta = {200, 10};
    target.SetActive(true);
    AddItem([&strip](QelBindAutomaticLayoutItem& item) {
        item.AddAmount = 10;
        item.AddTarget = &strip;
        item.automaticContentStyle = AutomaticContentStyle::Horizontal;
    });
    const struct {
        float ownWidth;
        float stripWidth;
    } cases[] = {{150, 200}, {250, 260}, {100, 260}};
    // The target takes own width plus 10 if that is wider than it is now: 160 is below 200 and
    // changes nothing, 260 widens it, and 110 does not shrink it back from 260.
    for (const auto& c : cases) {
        own->sizeDelta = {c.ownWidth, 40};
        runtime.Frame();
        EXPECT_EQ(strip.get_rect().width, c.stripWidth) << c.ownWidth;
        EXPECT_EQ(strip.get_rect().height, 10);
    }
}

TEST_F(LayoutItemTest, HorizontalWithoutATargetSetsTheParentsWidthAndADisabledItemLeavesItAlone)
{
    auto& item = AddItem([](QelBindAutomaticLayoutItem& i) {
        i.AddAmount = 10;
        i.automaticContentStyle = AutomaticContentStyle::Horizontal;
    });
    own->sizeDelta = {30, 40};
    runtime.Frame();
    // 30 + 10 is 40, narrower than the container's 100: without a target the width follows
    // downwards too.
    EXPECT_EQ(container->get_rect().width, 40);
    item.set_enabled(false);
    own->sizeDelta = {70, 40};
    runtime.Frame();
    // The disabled item ignores the resize; 70 + 10 would have given 80.
    EXPECT_EQ(container->get_rect().width, 40);
    item.set_enabled(true);
    // A new size after enabling gives the item a change to notice, and 90 + 10 makes the container
    // 100 wide.
    own->sizeDelta = {90, 40};
    runtime.Frame();
    EXPECT_EQ(container->get_rect().width, 100);
}

TEST_F(VisualBindingTest, APatchedPassRunsInsteadOfTheNativeOne)
{
    auto& binding = Add<QelBindScalePossess>("Even", [](engine::GameObject&, QelBindScalePossess& b) { b.Path = "s"; });
    // The Lua function replaces UpdateView for the class and gets the binding as self, so copying
    // self.Path proves that it ran with the right object.
    Lua("native.hotfix(native.QelBindScalePossess, 'UpdateView', function(self) T.patched = self.Path end)");
    Show("T.s = 4");
    // Passing nil removes the patch, which brings back the native pass for the second Show.
    Lua("native.hotfix(native.QelBindScalePossess, 'UpdateView', nil)");
    EXPECT_EQ(Lua<std::string>("return T.patched"), "s");
    // The scale is still 1, so the native code did not run alongside the patch.
    EXPECT_EQ(binding.get_transform().localScale, (Vector3{1, 1, 1}));
    Show("T.s = 4");
    EXPECT_EQ(binding.get_transform().localScale, (Vector3{4, 4, 4}));
}

} // namespace
} // namespace qel::testing
