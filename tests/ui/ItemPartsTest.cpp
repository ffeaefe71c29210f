// Reaching an item's parts by name: the helper's setters and what they remember, and the object
// index that lets the deeper of two equal names win.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "ui/ItemBehaviourHelper.h"
#include "ui/UIObject.h"

namespace qel {
namespace {

// Builds a row of four named children with different components and lets the helper reach them
// through its ObjectList, so that one setter can be seen adapting to the component it finds.
// Cached then shows which component the helper has remembered under a name. The object index is
// tested apart, on a small nested tree with a runtime of its own.
class ItemPartsTest : public ::testing::Test {
protected:
    ItemPartsTest()
    {
        engine::GameObject& row = engine::GameObject::Create("Row");
        helper = &row.AddComponent<ItemBehaviourHelper>();
        // The order fixes the indices used below: Part(0) is Icon, Part(1) Bar, Part(2) Fill and
        // Part(3) Caption.
        for (const char* name : {"Icon", "Bar", "Fill", "Caption"}) {
            engine::GameObject& part = engine::GameObject::Create(name);
            part.get_transform().SetParent(&row.get_transform());
            helper->ObjectList.emplace_back(part);
        }
        icon = &Part(0).AddComponent<engine::Image>();
        slider = &Part(1).AddComponent<engine::Slider>();
        fill = &Part(2).AddComponent<engine::Image>();
        caption = &Part(3).AddComponent<engine::Text>();
    }
    engine::GameObject& Part(int i) const { return *helper->ObjectList[i]; }
    static std::shared_ptr<engine::Sprite> NewSprite()
    {
        // Makes a new sprite on each call, so two results differ even though their textures look
        // alike.
        return engine::Sprite::Create(std::make_shared<engine::Texture2D>("t", 4, 4));
    }

    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    ItemBehaviourHelper* helper = nullptr;
    engine::Image* icon = nullptr;
    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* caption = nullptr;
};

TEST_F(ItemPartsTest, SettersReachThePartsByNameAndRememberWhatTheyUsed)
{
    helper->SetSliderValue("Bar", 0.5f);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.5f);
    EXPECT_EQ(helper->Cached("Bar"), slider);
    // Fill has an image and no slider, so the value goes to fillAmount instead.
    helper->SetSliderValue("Fill", 0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    helper->SetSliderValue("Caption", 0.3f); // neither: nothing, nothing remembered
    EXPECT_EQ(helper->Cached("Caption"), nullptr);
    // The slider call that found nothing under this name must not stop a later setter from finding
    // the text.
    helper->SetColor("Caption", {1, 0, 0, 1});
    EXPECT_EQ(caption->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(helper->Cached("Caption"), caption);
    // Bar already has a remembered slider and Icon has nothing remembered. Both objects must
    // switch off, and the switch itself stores nothing for Icon.
    helper->SetActive("Bar", false);
    EXPECT_FALSE(Part(1).get_activeSelf());
    helper->SetActive("Icon", false);
    EXPECT_FALSE(Part(0).get_activeSelf());
    EXPECT_EQ(helper->Cached("Icon"), nullptr);
    helper->SetActive("Nothing", false); // an unknown name changes nothing
}

TEST_F(ItemPartsTest, TheSpriteAnImageAlreadyShowsIsNotRemembered)
{
    const auto shown = NewSprite();
    icon->sprite = shown;
    // Setting the sprite already shown changes nothing and leaves the cache empty.
    helper->SetSprite("Icon", shown);
    EXPECT_EQ(helper->Cached("Icon"), nullptr);
    const auto other = NewSprite();
    helper->SetSprite("Icon", other); // searched again
    EXPECT_EQ(icon->sprite, other);
    EXPECT_EQ(helper->Cached("Icon"), icon);
}

TEST(UIObjectTest, OfTwoEqualNamesTheDeeperWinsAndUnknownNamesAreNone)
{
    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    engine::GameObject& top = engine::GameObject::Create("Card");
    // Inactive while the tree is built, so that the index wakes with both Icon objects in place.
    top.SetActive(false);
    engine::GameObject& outer = engine::GameObject::Create("Icon");
    outer.get_transform().SetParent(&top.get_transform());
    engine::GameObject& inner = engine::GameObject::Create("Icon");
    inner.get_transform().SetParent(&outer.get_transform());
    // The inner Icon alone carries an image, so finding one by that name also proves that the
    // deeper object won.
    inner.AddComponent<engine::Image>();
    auto& index = top.AddComponent<UIObject>();
    top.SetActive(true);
    EXPECT_EQ(index.GetObject("Icon"), &inner);
    // The object holding the index can be found under its own name too.
    EXPECT_EQ(index.GetObject("Card"), &top);
    EXPECT_EQ(index.GetObject("Missing"), nullptr);
    EXPECT_NE(index.Get<engine::Image>("Icon"), nullptr);
    // Card is a known name but has no image; a missing component gives null just as a missing
    // object does.
    EXPECT_EQ(index.Get<engine::Image>("Card"), nullptr);
}

} // namespace
} // namespace qel
