// Places children in a grid of equal cells, row by row (or column by column with startAxis
// Vertical) from the upper-left corner, the number of columns (or rows) fixed by constraint or,
// when flexible, as many as fit the group's width. The grid as a whole sits in the group's
// rectangle by childAlignment. Main thread.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace qel::engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Axis, Horizontal, Vertical)
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    QEL_CLASS(GridLayoutGroup, (LayoutGroup), (cellSize, spacing, startAxis, constraint, constraintCount), (), ())

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // Columns or rows when the constraint fixes them; at least 1.
    int constraintCount = 2;

    float PreferredSize(int axis) const override;
    float MinSize(int axis) const override;
    void SetLayout() override;

private:
    struct Grid {
        int columns, rows;
    };
    // The grid for n children in a group of the given inner width and height.
    Grid Shape(int n, Vector2 inner) const;
    float Span(int cells, int axis) const;
};

} // namespace qel::engine
