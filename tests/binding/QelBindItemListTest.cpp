// The bound item list: children reused before copies are made, surplus children deactivated, the
// root's item pass reaching the child that shows that very table, and disabling.
#include <string>

#include "ListFixture.h"
#include "binding/QelBindItemList.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture for a list bound to P.list with five elements and a content object that already holds
// three children, fewer than the table needs. Each test therefore starts with both reuse and
// copying still to happen in its first pass.
class QelBindItemListTest : public ListTest {
protected:
    void SetUp() override
    {
        Elements(5);
        root = &Root("P");
        engine::GameObject& object = Inactive("List", &root->get_gameObject());
        engine::GameObject& content = Inactive("Content", &object);
        content.SetActive(true);
        list = &object.AddComponent<QelBindItemList>();
        list->Path = "list";
        list->ContentRoot = &content.get_transform();
        list->ItemTemplate = &CellTemplate("Row");
        for (int i = 0; i < 3; ++i)
            CellTemplate("Existing" + std::to_string(i)).get_transform().SetParent(&content.get_transform());
        // Activation waits until the path, content root, template and existing children are in
        // place, so the list wakes fully configured. The journal is cleared after the frame so
        // that a test sees only its own refreshes.
        object.SetActive(true);
        runtime.Frame();
        Journal().clear();
    }

    engine::Transform& Content() const { return *list->ContentRoot; }
    std::vector<bool> ActiveChildren() const
    {
        std::vector<bool> active;
        for (int i = 0; i < Content().get_childCount(); ++i)
            active.push_back(Content().GetChild(i).get_gameObject().get_activeSelf());
        return active;
    }

    QelBindingRoot* root = nullptr;
    QelBindItemList* list = nullptr;
};

TEST_F(QelBindItemListTest, ChildrenAreReusedThenCopiesAddedThenSurplusDeactivated)
{
    root->UpdateView();
    ASSERT_EQ(Content().get_childCount(), 5);
    // Existing0 now answers to Row_0, so a reused child is renamed by its position just as a copy
    // is. With five elements and three children, positions 0 to 2 are reused and 3 and 4 are
    // copied.
    EXPECT_EQ(Content().GetChild(0).get_gameObject().get_name(), "Row_0");
    EXPECT_EQ(Content().GetChild(3).get_gameObject().get_name(), "Row_3");
    EXPECT_EQ(Content().GetChild(4).get_gameObject().get_name(), "Row_4");
    EXPECT_EQ(Journal(), (Strings{"Label=e1", "Label=e2", "Label=e3", "Label=e4", "Label=e5"}));
    EXPECT_EQ(list->Shown().size(), 5u);
    Elements(2);
    root->UpdateView();
    EXPECT_EQ(Content().get_childCount(), 5);
    // Shrinking from five elements to two destroys nothing: positions 2 to 4 stay as inactive
    // children, while Shown drops to the two in use.
    EXPECT_EQ(ActiveChildren(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(list->Shown().size(), 2u);
}

TEST_F(QelBindItemListTest, TheItemPassRefreshesOnlyTheChildShowingThatTable)
{
    root->UpdateView();
    Journal().clear();
    Lua("P.list[4].name = 'fourth'");
    Lua("P.Content:UpdateItem('list', P.list[4])");
    EXPECT_EQ(Journal(), (Strings{"Label=fourth"}));
    EXPECT_EQ(list->Shown().size(), 5u);
    // Lua counts from 1 and the list from 0, so P.list[4] is the item at index 3.
    EXPECT_EQ(list->Shown()[3].index, 3);
    Journal().clear();
    Lua("P.Content:UpdateItem('list', { name = 'e4' })"); // equal contents, another table
    EXPECT_TRUE(Journal().empty());
}

TEST_F(QelBindItemListTest, DisablingDeactivatesEveryChildAndANonTableValueChangesNothing)
{
    root->UpdateView();
    // A string where the table was leaves the five shown items standing instead of emptying the
    // list.
    Lua("P.list = 'none'");
    root->UpdateView();
    EXPECT_EQ(list->Shown().size(), 5u);
    list->get_gameObject().SetActive(false);
    EXPECT_EQ(ActiveChildren(), (std::vector<bool>(5, false)));
}

} // namespace
} // namespace qel::testing
