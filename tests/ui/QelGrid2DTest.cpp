// The grid with its area and cells in settings: the window and content size of its horizontal
// and vertical layouts, and the scroll position read from and set on its content's local position.
#include <gtest/gtest.h>

#include "../binding/ListFixture.h"
#include "ui/QelGrid2D.h"
#include "ui/WidgetTypes.h"

namespace qel::testing {
namespace {

class QelGrid2DTest : public ListTest {
protected:
    void SetUp() override
    {
        RegisterWidgetTypes(engine::TypeRegistry::Default());
        Elements(15);
        root = &Root("P");
        engine::GameObject& object = Inactive("Grid", &root->get_gameObject());
        Rect(object, {500, 300});
        engine::GameObject& viewport = Inactive("Viewport", &object);
        Rect(viewport, {500, 300}).pivot = {0, 1}; // the content's local position is then its anchored one
        engine::GameObject& content = Inactive("Content", &viewport);
        engine::RectTransform& rect = Rect(content, {500, 300});
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        content.SetActive(true);
        viewport.SetActive(true);
        grid = &object.AddComponent<QelGrid2D>();
        grid->Path = "list";
        grid->ItemTemplate = &CellTemplate("Cell");
        grid->ContentSize = {500, 300};
        grid->CellSize = {100, 100};
        grid->Content = &content.get_transform();
        object.SetActive(true);
        runtime.Frame();
    }
    QelBindingRoot* root = nullptr;
    QelGrid2D* grid = nullptr;
};

TEST_F(QelGrid2DTest, TheLayoutsSizeTheWindowAndKeepTheContentSizeApart)
{
    const struct {
        EmGrid type;
        int count, rows, columns;
        engine::Vector2 size;
    } cases[] = {
        {EmGrid::Horizontal, 15, 4, 5, {500, 300}}, // 15 >= 3 x 5: one spare row
        {EmGrid::Horizontal, 14, 3, 5, {500, 300}},
        {EmGrid::Vertical, 15, 3, 6, {500, 300}},
        {EmGrid::Vertical, 16, 3, 6, {600, 300}},
    };
    for (const auto& c : cases) {
        grid->GridType = c.type;
        grid->InitGridContent(c.count);
        EXPECT_EQ(grid->m_RowNum, c.rows) << c.count;
        EXPECT_EQ(grid->m_ColumnNum, c.columns) << c.count;
        EXPECT_EQ(grid->sizeDelta, c.size) << c.count;
    }
    EXPECT_EQ(grid->ContentRect()->sizeDelta, engine::Vector2(500, 300)); // applied to nothing
}

TEST_F(QelGrid2DTest, ScrollPositionIsTheContentsLocalPosition)
{
    root->UpdateView();
    for (int i = 0; i < 30 && grid->OnCreateEnd; ++i)
        runtime.Frame();
    ASSERT_EQ(grid->get_ItemCount(), 15);
    EXPECT_EQ(grid->GetCurScrollPerLineIndex(), 0);
    grid->SelectIndex(11); // row 2 of 5 columns
    EXPECT_EQ(grid->ContentRect()->anchoredPosition.y, 200);
    EXPECT_EQ(grid->GetCurScrollPerLineIndex(), 10);
    grid->SelectIndex(16);
    EXPECT_EQ(grid->ContentRect()->anchoredPosition.y, 200);
}

} // namespace
} // namespace qel::testing
