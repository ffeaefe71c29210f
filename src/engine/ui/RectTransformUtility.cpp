/*
 * Converts between screen points and rectangles by way of world space, leaving the screen-to-world
 * step to the rectangle's canvas. Without a canvas, screen pixels and world units are taken as the
 * same.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qel::engine {

Canvas* RectTransformUtility::CanvasOf(const RectTransform& rect)
{
    return rect.get_gameObject().GetComponentInParent<Canvas>();
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen)
{
    // Starts with the value for a rectangle outside any canvas; a canvas replaces it, possibly
    // with no point at all.
    std::optional<Vector3> world = Vector3{screen, 0};
    if (Canvas* canvas = CanvasOf(rect))
        world = canvas->ScreenToWorldPoint(screen);
    if (!world)
        return std::nullopt;
    return Vector2(rect.InverseTransformPoint(*world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen)
{
    auto local = ScreenPointToLocalPointInRectangle(rect, screen);
    // A point that does not reach the plane counts as outside.
    return local && rect.get_rect().Contains(*local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const RectTransform& within, const Vector3& world)
{
    if (Canvas* canvas = CanvasOf(within))
        return canvas->WorldToScreenPoint(world);
    return Vector2(world);
}

Vector2 RectTransformUtility::ScreenCentre(const RectTransform& rect)
{
    // The canvas is placed first: the world point depends on where it lies.
    if (Canvas* canvas = CanvasOf(rect))
        canvas->get_rootCanvas().UpdatePlacement();
    const Rect r = rect.get_rect();
    // Uses the middle of the rectangle, not the pivot: the local rectangle is offset by the pivot,
    // so its centre is the local origin only for a centred pivot.
    return WorldToScreenPoint(rect, rect.TransformPoint({r.get_center(), 0}));
}

} // namespace qel::engine
