// Screen points and UI rectangles: whether a screen point falls in a rect transform, the point
// in its local space, and a world point's screen position, all through the rectangle's canvas
// (screen pixels for overlay canvases, its camera otherwise). Stateless; main thread.
#pragma once

#include <optional>

#include "engine/Describe.h"
#include "engine/RectTransform.h"

namespace qel::engine {

class Canvas;

class RectTransformUtility {
    QEL_CLASS(RectTransformUtility, (), (RectangleContainsScreenPoint, ScreenPointToLocalPointInRectangle), (), ())

    // The canvas a rect transform belongs to; null outside any canvas.
    static Canvas* CanvasOf(const RectTransform& rect);
    // None when the point does not reach the rectangle's plane. A rectangle outside any canvas
    // takes screen pixels as its world points.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
    static Vector2 WorldToScreenPoint(const RectTransform& within, const Vector3& world);
    // The centre of the rectangle on the screen.
    static Vector2 ScreenCentre(const RectTransform& rect);
};

} // namespace qel::engine
