/*
 * Works out a column and row count for the children, then derives both the reported sizes and the
 * child positions from it. Shape is the common step, except that a flexible grid uses its own
 * rules for preferred and minimum size, where no group width is given. SetLayout takes the actual
 * inner size, aligns the grid as a block and turns each child's index into a cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace qel::engine {

float GridLayoutGroup::Span(int cells, int axis) const
{
    // Gaps lie only between cells: 3 cells of 100 with spacing 10 span 320.
    return cells <= 0 ? 0 : static_cast<float>(cells) * cellSize[axis] + static_cast<float>(cells - 1) * spacing[axis];
}

GridLayoutGroup::Grid GridLayoutGroup::Shape(int n, Vector2 inner) const
{
    // Both counts are at least 1, which keeps the divisions here and in SetLayout away from zero.
    const int fixed = std::max(1, constraintCount);
    const int count = std::max(1, n);
    if (constraint == Constraint::FixedColumnCount)
        return {fixed, (count + fixed - 1) / fixed};
    if (constraint == Constraint::FixedRowCount)
        return {(count + fixed - 1) / fixed, fixed};
    // As many cells as fit along the start axis.
    const int axis = startAxis == Axis::Horizontal ? 0 : 1;
    const float pitch = cellSize[axis] + spacing[axis];
    // One spacing is added because the last cell has no gap after it: 320 inside with cells of 100
    // and spacing 10 gives 330 / 110 = 3, where 320 / 110 would give 2. A pitch of zero or less
    // falls back to one cell.
    const int fit = pitch > 0 ? std::max(1, static_cast<int>(std::floor((inner[axis] + spacing[axis]) / pitch))) : 1;
    const int along = std::min(fit, count);
    const int across = (count + along - 1) / along;
    return axis == 0 ? Grid{along, across} : Grid{across, along};
}

float GridLayoutGroup::PreferredSize(int axis) const
{
    const int n = static_cast<int>(LaidOutChildren().size());
    Grid grid{0, 0};
    if (constraint == Constraint::Flexible) {
        // Preferred: a square-ish grid.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(1, n)))));
        // Rounded up so that all children fit: 5 children give side 3 and 2 rows.
        grid = {side, (std::max(1, n) + side - 1) / side};
    } else {
        // A fixed constraint ignores the inner size, so zeros do no harm.
        grid = Shape(n, {0, 0});
    }
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    return Span(axis == 0 ? grid.columns : grid.rows, axis) + pad;
}

float GridLayoutGroup::MinSize(int axis) const
{
    const int n = static_cast<int>(LaidOutChildren().size());
    // A flexible grid is narrowest as a single column, so its minimum height counts every child.
    const Grid grid = constraint == Constraint::Flexible ? Grid{1, std::max(1, n)} : Shape(n, {0, 0});
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    return Span(axis == 0 ? grid.columns : grid.rows, axis) + pad;
}

void GridLayoutGroup::SetLayout()
{
    const auto children = LaidOutChildren();
    const Vector2 size = get_rectTransform().get_rect().get_size();
    const Vector2 inner{size.x - static_cast<float>(padding.horizontal()), size.y - static_cast<float>(padding.vertical())};
    const Grid grid = Shape(static_cast<int>(children.size()), inner);
    const Vector2 used{Span(grid.columns, 0), Span(grid.rows, 1)};
    const Vector2 align = AnchorFraction(childAlignment);
    const Vector2 start{static_cast<float>(padding.left) + (inner.x - used.x) * align.x,
                        static_cast<float>(padding.top) + (inner.y - used.y) * align.y};
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        // Filling by columns divides by the row count: with 2 rows, index 3 lands in column 1, row
        // 1.
        const int column = startAxis == Axis::Horizontal ? index % grid.columns : index / grid.rows;
        const int row = startAxis == Axis::Horizontal ? index / grid.columns : index % grid.rows;
        PlaceChild(*children[i], start.x + static_cast<float>(column) * (cellSize.x + spacing.x),
                   start.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

} // namespace qel::engine
