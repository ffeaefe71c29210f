/*
 * Measures children along the main axis and across it, then places them one by one. Needed serves
 * both the size queries and SetLayout, so the preferred size a group reports matches the space its
 * layout counts as used. Room left on the main axis is either shared equally among the children or
 * used to align them as a block, not both.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace qel::engine {

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis, bool minimum) const
{
    if (!Controls(axis))
        return child.get_rect().get_size()[axis];
    return minimum ? LayoutUtility::GetMinSize(child, axis) : LayoutUtility::GetPreferredSize(child, axis);
}

float HorizontalOrVerticalLayoutGroup::Needed(int axis, bool minimum) const
{
    const auto children = LaidOutChildren();
    float total = 0;
    for (RectTransform* child : children) {
        const float size = ChildSize(*child, axis, minimum);
        // Sizes add up along the main axis; across it the largest child decides.
        total = axis == mainAxis_ ? total + size : std::max(total, size);
    }
    if (axis == mainAxis_ && children.size() > 1)
        total += spacing * static_cast<float>(children.size() - 1);
    return total + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayout()
{
    const auto children = LaidOutChildren();
    const Vector2 size = get_rectTransform().get_rect().get_size();
    const Vector2 inner{size.x - static_cast<float>(padding.horizontal()), size.y - static_cast<float>(padding.vertical())};
    const int cross = 1 - mainAxis_;
    const Vector2 align = AnchorFraction(childAlignment);

    // Needed includes the padding, which inner already leaves out, so it is taken off again.
    float used = Needed(mainAxis_, false) - static_cast<float>(mainAxis_ == 0 ? padding.horizontal() : padding.vertical());
    // Children that need more than the inner size are not shrunk; they start at the padding and
    // run past the end.
    float extra = std::max(0.0f, inner[mainAxis_] - used);
    // With 300 inside and two children of 100 spaced by 20, 80 is left over and each child grows
    // by 40.
    const float share = Expands(mainAxis_) && !children.empty() ? extra / static_cast<float>(children.size()) : 0;
    if (share > 0)
        extra = 0;
    float along = extra * align[mainAxis_];
    for (RectTransform* child : children) {
        Vector2 childSize;
        childSize[mainAxis_] = ChildSize(*child, mainAxis_, false) + share;
        // Expansion across the axis replaces the child's size, even when that makes it smaller.
        childSize[cross] = Expands(cross) ? inner[cross] : ChildSize(*child, cross, false);
        const float across = (inner[cross] - childSize[cross]) * align[cross];
        Vector2 at;
        at[mainAxis_] = along;
        at[cross] = across;
        PlaceChild(*child, static_cast<float>(padding.left) + at.x, static_cast<float>(padding.top) + at.y, childSize.x,
                   childSize.y);
        along += childSize[mainAxis_] + spacing;
    }
}

} // namespace qel::engine
