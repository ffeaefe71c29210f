// Base of the components that place their object's children: padding inside the rectangle,
// where the children sit when they do not fill it (childAlignment), and the sizes the group
// asks for. Children that are inactive, have no rect transform or whose layout element ignores
// layout are left alone. The layout is
// applied in LateUpdate and by LayoutRebuilder::ForceRebuildLayoutImmediate. Main thread.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace qel::engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};
BOOST_DESCRIBE_STRUCT(RectOffset, (), (left, right, top, bottom))

class LayoutGroup : public Component {
    QEL_CLASS(LayoutGroup, (Component), (padding, childAlignment), (), ())

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the group needs along an axis (0 horizontal, 1 vertical) for its children.
    virtual float PreferredSize(int axis) const = 0;
    virtual float MinSize(int axis) const = 0;
    // Sizes and places the children.
    virtual void SetLayout() = 0;

    void LateUpdate() override;

    // The children the group lays out.
    std::vector<RectTransform*> LaidOutChildren() const;
    RectTransform& get_rectTransform() const;

protected:
    // Places a child's rectangle with its upper-left corner at (x, y) below and right of the
    // group's upper-left corner, sized width x height.
    void PlaceChild(RectTransform& child, float x, float y, float width, float height) const;
};

} // namespace qel::engine
