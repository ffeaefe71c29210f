// The bound grid on a real scroll view: the window and content sizes, cells made one per frame
// and recycled through the pool as the view scrolls, SelectIndex, the refresh without rebuild of
// the same tables, and shrinking and growing without new cells.
#include <algorithm>
#include <string>

#include "ListFixture.h"
#include "binding/QelBindGrid.h"
#include "engine/ui/ScrollRect.h"

namespace qel::testing {
namespace {

// A scroll view of 400 x 300 over 25 elements with cells of 100 x 100, so four columns and three
// full rows are visible. Tests start a build with a pass of the root, let FillWindow run the
// frames that make the cells, then compare which elements have a cell and how many copies exist in
// all.
class QelBindGridTest : public ListTest {
protected:
    void SetUp() override
    {
        // Creates the global P with its list, which the root then binds to.
        Elements(25);
        root = &Root("P");
        cellTemplate = &CellTemplate("Cell");
        engine::GameObject& object = Inactive("Grid", &root->get_gameObject());
        Rect(object, {400, 300});
        scroll = &object.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        engine::GameObject& viewport = Inactive("Viewport", &object);
        // Anchors at opposite corners with a zero size delta stretch the viewport over the whole
        // grid object, so it measures 400 x 300.
        engine::RectTransform& view = Rect(viewport, {0, 0});
        view.anchorMin = {0, 0};
        view.anchorMax = {1, 1};
        engine::GameObject& content = Inactive("Content", &viewport);
        // Anchored and pivoted at the top left, the content moves up as the view scrolls down, so
        // the scrolled distance reads as a positive anchoredPosition.y. Its height starts at 0;
        // the grid sets it in a pass.
        engine::RectTransform& contentRect = Rect(content, {400, 0});
        contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0, 1};
        scroll->content = &contentRect;
        content.SetActive(true);
        viewport.SetActive(true);
        // Added while the object is inactive, after the scroll view is complete, so the grid has
        // its path and template before it wakes.
        grid = &object.AddComponent<QelBindGrid>();
        grid->Path = "list";
        grid->ItemTemplate = cellTemplate;
        object.SetActive(true);
        runtime.Frame(); // the grid registers with the root
    }

    // Frames until the grid stops making cells, at most limit; returns how many ran.
    int FillWindow(int limit = 40)
    {
        // OnCreateEnd is set while cells are still to be made and empty once the build is done.
        // The limit ends the loop if that never happens; the return value then equals the limit.
        int frames = 0;
        while (grid->OnCreateEnd && frames < limit) {
            runtime.Frame();
            ++frames;
        }
        return frames;
    }

    // Items has an entry for each element, also those outside the window; an entry without a cell
    // has a null obj and is skipped.
    std::vector<int> IndicesWithCells() const
    {
        std::vector<int> indices;
        for (const ItemData& entry : grid->Items())
            if (entry.obj)
                indices.push_back(entry.index);
        return indices;
    }

    // The end is exclusive: Range(0, 16) gives 0 to 15.
    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> r;
        for (int i = from; i < to; ++i)
            r.push_back(i);
        return r;
    }

    // Every copy of the template in the scene, shown or pooled.
    int CopiesMade() const { return static_cast<int>(grid->get_count()) + grid->External(); }

    QelBindingRoot* root = nullptr;
    engine::GameObject* cellTemplate = nullptr;
    engine::ScrollRect* scroll = nullptr;
    QelBindGrid* grid = nullptr;
};

TEST_F(QelBindGridTest, TwentyFiveElementsMakeSixteenCellsOnePerFrame)
{
    root->UpdateView();
    EXPECT_EQ(grid->m_ColumnNum, 4);
    EXPECT_EQ(grid->m_RowNum, 4); // 25 >= 3 x 4: one spare row
    // 25 elements in 4 columns need 7 rows of 100.
    EXPECT_EQ(grid->ContentRect()->get_rect().height, 700);
    // The pass sizes the content but makes no cell itself; the frames that follow add one each.
    EXPECT_EQ(grid->get_ItemCount(), 0);
    for (int frame = 1; frame <= 3; ++frame) {
        runtime.Frame();
        EXPECT_EQ(grid->get_ItemCount(), frame);
    }
    // Three of the 16 cells exist already, which leaves 13 frames.
    EXPECT_EQ(FillWindow(), 13);
    // While building, the count follows the cells made; at the end it is the number of elements,
    // although only 16 of them have a cell.
    EXPECT_EQ(grid->get_ItemCount(), 25);
    EXPECT_EQ(IndicesWithCells(), Range(0, 16));
    EXPECT_EQ(CopiesMade(), 16);
    // Index 5 lies in column 5 % 4 = 1 and row 5 / 4 = 1, and y falls going down, hence (100,
    // -100). Lua counts from 1, so its label reads e6.
    const ItemData& fifth = grid->Items()[5];
    EXPECT_EQ(fifth.pos, engine::Vector3(100, -100, 0));
    auto* cell = dynamic_cast<engine::RectTransform*>(&fifth.obj->get_transform());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->anchoredPosition, engine::Vector2(100, -100));
    EXPECT_EQ(fifth.obj->get_name(), "Cell_5");
    EXPECT_TRUE(fifth.obj->get_activeSelf());
    EXPECT_NE(std::ranges::find(Journal(), "Label=e6"), Journal().end());
}

TEST_F(QelBindGridTest, SixElementsFitWithoutASpareRow)
{
    Elements(6);
    root->UpdateView();
    FillWindow();
    // Six is less than the 3 x 4 cells in view, so no spare row is added. Two rows are filled,
    // which makes the content 200 high, less than the view.
    EXPECT_EQ(grid->m_RowNum, 3);
    EXPECT_EQ(grid->ContentRect()->get_rect().height, 200);
    EXPECT_EQ(CopiesMade(), 6);
    EXPECT_EQ(IndicesWithCells(), Range(0, 6));
}

TEST_F(QelBindGridTest, ScrollingMovesCellsToTheWindowWithoutNewOnes)
{
    root->UpdateView();
    FillWindow();
    Journal().clear();
    // The content is 700 high and the view 300, so 400 are hidden. Position 1 is the top, which
    // makes 0.375 a scroll of (1 - 0.375) x 400 = 250.
    scroll->set_verticalNormalizedPosition(0.375f); // 250 of the 400 hidden units
    ASSERT_EQ(grid->ContentRect()->anchoredPosition.y, 250);
    // 250 / 100 puts row 2 at the top of the window, so it starts at index 8, and four rows of
    // four end at 23, the element e24.
    EXPECT_EQ(IndicesWithCells(), Range(8, 24));
    EXPECT_EQ(CopiesMade(), 16);
    // An empty pool with 16 copies in all means that the cells leaving the top were reused below.
    EXPECT_EQ(grid->get_count(), 0);
    EXPECT_NE(std::ranges::find(Journal(), "Label=e24"), Journal().end());
    EXPECT_EQ(std::ranges::find(Journal(), "Label=e1"), Journal().end());
    for (const ItemData& entry : grid->Items()) {
        if (!entry.obj)
            continue;
        SCOPED_TRACE(entry.index);
        // The reference cast throws if a cell has no RectTransform. The checks below make sure
        // that a recycled cell is back under the content with the place, scale and name of its new
        // element.
        auto& cell = dynamic_cast<engine::RectTransform&>(entry.obj->get_transform());
        EXPECT_EQ(cell.get_parent(), grid->ContentRect());
        EXPECT_EQ(cell.anchoredPosition, engine::Vector2(100.0f * (entry.index % 4), -100.0f * (entry.index / 4)));
        EXPECT_EQ(cell.localScale, engine::Vector3(1, 1, 1));
        EXPECT_EQ(entry.obj->get_name(), "Cell_" + std::to_string(entry.index));
    }
    // Selection counts from 1, as 0 and 26 are both outside the 25 elements. The ninth element has
    // index 8, which is in row 2, so the view moves to 200.
    grid->SelectIndex(9);
    EXPECT_EQ(grid->ContentRect()->anchoredPosition.y, 200);
    for (int outside : {0, -1, 26}) {
        grid->SelectIndex(outside);
        EXPECT_EQ(grid->ContentRect()->anchoredPosition.y, 200) << outside;
    }
}

TEST_F(QelBindGridTest, TheSameTablesRefreshTheCellsInPlace)
{
    root->UpdateView();
    FillWindow();
    // Kept only to compare addresses; elements outside the window contribute a null, which must
    // stay null.
    std::vector<engine::GameObject*> cells;
    for (const ItemData& entry : grid->Items())
        cells.push_back(entry.obj.Get());
    Journal().clear();
    // The element's table is the same one with a changed field, so the grid keeps its cells and
    // refreshes them, with one journal entry for each of the 16 labels.
    Lua("P.list[2].name = 'changed'");
    root->UpdateView();
    EXPECT_FALSE(grid->OnCreateEnd); // no rebuild started
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(grid->Items()[i].obj.Get(), cells[i]) << i;
    EXPECT_EQ(Journal().size(), 16u);
    EXPECT_NE(std::ranges::find(Journal(), "Label=changed"), Journal().end());
    Lua("P.list[3] = { name = 'new' }"); // another table: a rebuild
    root->UpdateView();
    EXPECT_TRUE(grid->OnCreateEnd == nullptr); // all 16 came from the pool at once
    // The rebuild takes its cells from the pool, so the number of copies stays at 16.
    EXPECT_EQ(CopiesMade(), 16);
    EXPECT_EQ(grid->Items()[2].obj->get_name(), "Cell_2");
}

TEST_F(QelBindGridTest, ShrinkingAndGrowingAgainMakesNoNewCells)
{
    root->UpdateView();
    FillWindow();
    // Puts new element tables in a new list, so the next pass rebuilds. Five cells stay in use and
    // 16 - 5 = 11 wait in the pool.
    Elements(5);
    root->UpdateView();
    EXPECT_EQ(IndicesWithCells(), Range(0, 5));
    EXPECT_EQ(grid->get_count(), 11);
    for (int i = 0; i < 5; ++i)
        runtime.Frame();
    Elements(25);
    root->UpdateView();
    FillWindow();
    EXPECT_EQ(IndicesWithCells(), Range(0, 16));
    EXPECT_EQ(CopiesMade(), 16);
    EXPECT_EQ(grid->get_ItemCount(), 25);
}

TEST_F(QelBindGridTest, DisablingHidesEveryCellAndAValueThatIsNotATableChangesNothing)
{
    root->UpdateView();
    FillWindow();
    // A number cannot be listed; the pass leaves the 16 cells of the previous list where they are.
    Lua("P.list = 3");
    root->UpdateView();
    EXPECT_EQ(IndicesWithCells().size(), 16u);
    // Disabling returns the 16 cells to the pool and clears them from the entries.
    grid->get_gameObject().SetActive(false);
    EXPECT_TRUE(IndicesWithCells().empty());
    EXPECT_EQ(grid->get_count(), 16);
}

} // namespace
} // namespace qel::testing
