// The filled list: children reused before copies are made, surplus children deactivated, the show
// and click reports through both interfaces, and an item without a button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "ui/ItemBehaviourHelper.h"
#include "ui/UIItemList.h"
#include "ui/WidgetTypes.h"

namespace qel {
namespace {

using Strings = std::vector<std::string>;

// Implements both report interfaces and writes them into one list of strings, so a test can
// compare the order of calls across the two as well as their arguments.
struct Reports : ItemEventInterface, ItemBehaviourInterface {
    Strings seen;
    void ShowItem(engine::Transform* item, const BindValue& data, int idx) override
    {
        seen.push_back("show " + item->get_gameObject().get_name() + " " + data.Describe() + " " + std::to_string(idx));
    }
    void ClickItem(engine::Transform* item, const BindValue&, int idx) override
    {
        seen.push_back("click " + item->get_gameObject().get_name() + " " + std::to_string(idx));
    }
    void OnItemShowCallback(ItemBehaviourHelper* helper, const BindValue&, int idx) override
    {
        // The helper is null for an item that has no ItemBehaviourHelper, and the text records
        // which case came.
        seen.push_back("helper " + std::string(helper ? "yes" : "none") + " " + std::to_string(idx));
    }
    void OnItemClickCallback(ItemBehaviourHelper* helper, const BindValue&, int idx) override
    {
        seen.push_back("helper click " + helper->get_gameObject().get_name() + " " + std::to_string(idx));
    }
};

class UIItemListTest : public ::testing::Test {
protected:
    // Builds a list whose items live under Content, while the template stays outside it and so is
    // not counted among the children.
    UIItemListTest()
    {
        engine::RegisterUiTypes(engine::TypeRegistry::Default());
        RegisterWidgetTypes(engine::TypeRegistry::Default());
        engine::GameObject& object = engine::GameObject::Create("List");
        content = &engine::GameObject::Create("Content");
        content->get_transform().SetParent(&object.get_transform());
        list = &object.AddComponent<UIItemList>();
        list->ContentRoot = &content->get_transform();
        engine::GameObject& row = engine::GameObject::Create("Row");
        // The template is inactive, so a copy that ends up active was switched on by the list.
        row.SetActive(false);
        auto& helper = row.AddComponent<ItemBehaviourHelper>();
        helper.EventButton = &row.AddComponent<engine::Button>();
        list->ItemTemplate = &row;
    }

    // Adds bare children without button or helper, named Plain0, Plain1 and so on, to stand for
    // items already in the scene.
    void Children(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::GameObject::Create("Plain" + std::to_string(i)).get_transform().SetParent(&content->get_transform());
    }
    static std::vector<BindValue> Entries(int n)
    {
        // The values start at 10, so an entry's value cannot be mistaken for its index in the
        // reports: Entries(3) holds 10, 11 and 12.
        std::vector<BindValue> entries(n);
        for (int i = 0; i < n; ++i)
            entries[i] = BindValue(std::int64_t{10 + i});
        return entries;
    }
    std::vector<bool> Active() const
    {
        std::vector<bool> active;
        // Reads each child's own flag in child order; an inactive parent does not change it.
        for (int i = 0; i < content->get_transform().get_childCount(); ++i)
            active.push_back(content->get_transform().GetChild(i).get_gameObject().get_activeSelf());
        return active;
    }

    engine::Runtime runtime{{.clock = engine::ClockMode::FixedStep}};
    engine::GameObject* content = nullptr;
    UIItemList* list = nullptr;
};

TEST_F(UIItemListTest, FiveChildrenForThreeEntriesFillThreeAndDeactivateTwo)
{
    Children(5);
    // Makes sure the last child starts active, so its false afterwards is the work of Init.
    content->get_transform().GetChild(4).get_gameObject().SetActive(true);
    list->Init(Entries(3));
    EXPECT_EQ(content->get_transform().get_childCount(), 5);
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(UIItemListTest, TwoChildrenForFiveEntriesAddThreeCopiesThatTheNextFillReuses)
{
    Children(2);
    list->Init(Entries(5));
    ASSERT_EQ(content->get_transform().get_childCount(), 5);
    EXPECT_EQ(Active(), std::vector<bool>(5, true));
    // The second fill finds five children for five entries and makes no copies, so the count stays
    // at five.
    list->Init(Entries(5));
    EXPECT_EQ(content->get_transform().get_childCount(), 5);
    // Since activeSelf is not inherited, five false values mean the list switched its items off
    // one by one when its own object went inactive.
    list->get_gameObject().SetActive(false);
    EXPECT_EQ(Active(), std::vector<bool>(5, false));
}

TEST_F(UIItemListTest, ShowsAndClicksAreReportedAndAnItemWithoutButtonGetsOnlyTheShow)
{
    auto reports = std::make_shared<Reports>();
    // One object serves as both receivers, which is what puts the two kinds of report into a
    // single sequence.
    list->ItemEvent = reports;
    list->ItemBehaviour = reports;
    Children(1);
    // Entry 10 goes to the existing Plain0 and entry 11 to a copy of the template. For each item
    // the event report comes before the behaviour report, and Plain0 has no helper to pass.
    list->Init(Entries(2));
    EXPECT_EQ(reports->seen, (Strings{"show Plain0 10 0", "helper none 0", "show Row(Clone) 11 1", "helper yes 1"}));
    // Drops the show reports so that only the click remains to be compared.
    reports->seen.clear();
    auto& copy = content->get_transform().GetChild(1).get_gameObject();
    engine::Button* button = copy.GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Invokes the button's event directly, without going through pointer input.
    button->onClick.Invoke();
    // The helper is the item's UIItemCommon too: its wiring replaced the event's listener.
    EXPECT_EQ(reports->seen, (Strings{"helper click Row(Clone) 1"}));
    EXPECT_EQ(button->onClick.GetRuntimeListenerCount(), 1);
    list->Init(Entries(2));
    EXPECT_EQ(button->onClick.GetRuntimeListenerCount(), 1); // a refill rewires, never piles up
}

} // namespace
} // namespace qel
