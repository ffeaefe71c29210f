// The sizes a UI element asks its layout for: what its layout element sets, else for the
// preferred size its layout group's (made of its children's) or the largest its graphics
// prefer, and for the minimum its layout group's padding and spacing with its children's
// minimums, or 0. Stateless; main thread.
#pragma once

#include "engine/Describe.h"
#include "engine/RectTransform.h"

namespace qel::engine {

class LayoutUtility {
    QEL_CLASS(LayoutUtility, (), (GetPreferredWidth, GetPreferredHeight, GetMinWidth, GetMinHeight), (), ())

    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
};

} // namespace qel::engine
