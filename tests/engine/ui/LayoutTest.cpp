/*
 * Builds small object trees under a test canvas and checks the rects that layout groups, size
 * fitters and scroll views give them. Layout runs either at once through LayoutRebuilder or as
 * part of a frame, and the tests use both ways. Expected sizes are written as sums of padding,
 * children and spacing. Positions are compared through world corners, where index 0 is the lower
 * left and index 1 the upper left.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

// Throws std::bad_cast if the object has a plain transform instead of a RectTransform.
RectTransform& RectOf(GameObject& go)
{
    return dynamic_cast<RectTransform&>(go.get_transform());
}

// Counts the size changes it is told about.
struct CountingFitter : ContentSizeFitter {
    QEL_CLASS(CountingFitter, (ContentSizeFitter), (), (), ())
    int changes = 0;
    void OnRectTransformDimensionsChange() override
    {
        // The base class has to hear of the change too, or the fitter under test would behave
        // differently from a normal one.
        ContentSizeFitter::OnRectTransformDimensionsChange();
        ++changes;
    }
};

TEST(LayoutTest, AVerticalGroupStacksItsChildrenAndAFitterSizesIt)
{
    UiTestScene ui;
    GameObject& list = UiTestScene::AddRect(ui.canvas->get_gameObject(), "List", {500, 500}, {200, 10});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding = {5, 5, 10, 10};
    group.spacing = 4;
    auto& fitter = list.AddComponent<CountingFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject& a = UiTestScene::AddRect(list, "A", {0, 0}, {100, 30});
    GameObject& b = UiTestScene::AddRect(list, "B", {0, 0}, {80, 50});

    // Lays out at once, without a frame. The list starts 10 high and must grow to 104.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(list));
    EXPECT_FLOAT_EQ(RectOf(list).get_rect().height, 10 + 30 + 4 + 50 + 10);
    EXPECT_EQ(fitter.changes, 0); // the first size seen is no change
    // A's top edge sits 10 below the list's top, B's 4 below A.
    const auto aCorners = RectOf(a).GetWorldCorners();
    const auto bCorners = RectOf(b).GetWorldCorners();
    const auto listCorners = RectOf(list).GetWorldCorners();
    EXPECT_FLOAT_EQ(listCorners[1].y - aCorners[1].y, 10);
    EXPECT_FLOAT_EQ(aCorners[0].y - bCorners[1].y, 4);
    EXPECT_FLOAT_EQ(aCorners[0].x - listCorners[0].x, 5);

    UiTestScene::AddRect(list, "C", {0, 0}, {80, 20});
    // Nobody asks for a rebuild here: adding the child must be enough for the next frame to lay
    // the list out again.
    ui.Frame();
    EXPECT_FLOAT_EQ(RectOf(list).get_rect().height, 104 + 4 + 20);
    EXPECT_EQ(fitter.changes, 1);
    // Nothing changed since the last frame, so no further size change may be reported.
    ui.Frame();
    EXPECT_EQ(fitter.changes, 1);
}

TEST(LayoutTest, AFitterTakesATextsPreferredHeight)
{
    UiTestScene ui;
    GameObject& label = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Label", {500, 500}, {100, 10});
    auto& text = label.AddComponent<Text>();
    // The text wraps in the 100 wide rect and comes to two lines of 20, hence the height of 40.
    text.fontSize = 20;
    text.text = "abcd efgh ijkl mnop";
    label.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui.Frame();
    EXPECT_FLOAT_EQ(RectOf(label).get_rect().height, 40);
}

TEST(LayoutTest, DraggingAScrollViewMovesItsContentAndReportsThePosition)
{
    UiTestScene ui;
    GameObject& view = UiTestScene::AddRect(ui.canvas->get_gameObject(), "View", {500, 500}, {200, 200});
    // Gives the view a graphic for the pointer to hit; the press lands on it.
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = UiTestScene::AddRect(view, "Content", {0, 0}, {200, 600});
    auto& contentRect = RectOf(content);
    // Anchors and pivot at the top edge make anchoredPosition.y the distance scrolled: 0 at the
    // top, 600 - 200 = 400 at the bottom.
    contentRect.anchorMin = contentRect.anchorMax = {0.5f, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.anchoredPosition = {0, 0};
    scroll.content = &contentRect;
    std::vector<Vector2> reported;
    scroll.onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    EXPECT_FLOAT_EQ(scroll.get_verticalNormalizedPosition(), 1); // at the top

    // The press gets a frame of its own, so the drag starts at 450. Four steps of 50 end at 650,
    // above the view's top edge at 600, and the drag must go on out there.
    ui.MoveTo({500, 450});
    ui.next.mouseButtons[0] = true;
    ui.Frame();
    for (int i = 1; i <= 4; ++i) {
        ui.MoveTo({500, 450 + 50.0f * i});
        ui.Frame();
    }
    ui.next.mouseButtons[0] = false;
    ui.Frame();
    EXPECT_FLOAT_EQ(contentRect.anchoredPosition.y, 200);
    // 200 of the 400 that can be scrolled is half way, counted from 1 at the top to 0 at the
    // bottom.
    EXPECT_NEAR(scroll.get_verticalNormalizedPosition(), 0.5f, 1e-5);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.5f, 1e-5);

    scroll.set_verticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(contentRect.anchoredPosition.y, 400);
    // 5 is cut to 1, the top, so the content returns to 0.
    scroll.set_verticalNormalizedPosition(5); // clamped
    EXPECT_FLOAT_EQ(contentRect.anchoredPosition.y, 0);
}

} // namespace

namespace {

TEST(LayoutTest, AGridFillsRowsAsWideAsItsRectAllows)
{
    UiTestScene ui;
    GameObject& grid = UiTestScene::AddRect(ui.canvas->get_gameObject(), "Grid", {500, 500}, {330, 400});
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {100, 50};
    layout.spacing = {10, 5};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&UiTestScene::AddRect(grid, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
    // Must keep its 7 x 7 while the cells, made 1 x 1, are resized to 100 x 50.
    UiTestScene::AddRect(grid, "Ignored", {0, 0}, {7, 7}).AddComponent<LayoutElement>().ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(grid));
    const auto top = RectOf(grid).GetWorldCorners()[1];
    // Three columns fit 330 pixels (3 x 100 + 2 x 10); the fourth cell starts the second row.
    const auto fourth = RectOf(*cells[3]).GetWorldCorners()[1];
    const auto third = RectOf(*cells[2]).GetWorldCorners()[1];
    // The third column starts after two cells and two gaps, 2 x (100 + 10) = 220; the second row
    // starts 50 + 5 = 55 down.
    EXPECT_FLOAT_EQ(third.x - top.x, 220);
    EXPECT_FLOAT_EQ(fourth.x - top.x, 0);
    EXPECT_FLOAT_EQ(top.y - fourth.y, 55);
    EXPECT_EQ(RectOf(*cells[4]).get_rect().get_size(), Vector2(100, 50));
    EXPECT_EQ(RectOf(grid.get_transform().Find("Ignored")->get_gameObject()).get_rect().get_size(), Vector2(7, 7));
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 2;
    // Axis 1 is the height. Five cells in two columns need three rows, so 3 x 50 + 2 x 5 = 160,
    // whatever the width would allow.
    EXPECT_FLOAT_EQ(layout.PreferredSize(1), 3 * 50 + 2 * 5);
}

} // namespace
