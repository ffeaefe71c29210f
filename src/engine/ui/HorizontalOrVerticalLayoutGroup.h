// Places children one after another along one axis (left to right, or top to bottom) with
// spacing between them. A child's size on an axis is its current size, or with childControl
// its preferred size; with childForceExpand the children also share the room left over (along
// the group's axis) or fill the group (across it). Main thread.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace qel::engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    QEL_CLASS(HorizontalOrVerticalLayoutGroup, (LayoutGroup),
              (spacing, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight), (), ())

    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    float PreferredSize(int axis) const override { return Needed(axis, false); }
    float MinSize(int axis) const override { return Needed(axis, true); }
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    // A child's size on an axis before any expansion.
    float ChildSize(const RectTransform& child, int axis, bool minimum) const;
    float Needed(int axis, bool minimum) const;
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

    int mainAxis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    QEL_CLASS(HorizontalLayoutGroup, (HorizontalOrVerticalLayoutGroup), (), (), ())
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    QEL_CLASS(VerticalLayoutGroup, (HorizontalOrVerticalLayoutGroup), (), (), ())
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

} // namespace qel::engine
