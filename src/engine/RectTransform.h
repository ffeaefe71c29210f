// The transform of a UI element: a rectangle placed by anchors (fractions of the parent's
// rectangle), a pivot, an anchored position and a size delta. On a rect transform the x and y of
// localPosition are not used: the anchors and the anchored position place it; z is kept.
#pragma once

#include <array>
#include <optional>

#include "engine/Transform.h"

namespace qel::engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 get_min() const { return {x, y}; }
    Vector2 get_max() const { return {x + width, y + height}; }
    Vector2 get_size() const { return {width, height}; }
    Vector2 get_center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
    QEL_CLASS(RectTransform, (Transform),
              (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, get_offsetMin, set_offsetMin, get_offsetMax,
               set_offsetMax, get_rect, SetSizeWithCurrentAnchors, GetWorldCorners),
              (), ())

    enum class Axis { Horizontal = 0, Vertical = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Axis, Horizontal, Vertical)

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The lower-left corner of the rectangle relative to the anchors, and the upper-right one.
    Vector2 get_offsetMin() const;
    void set_offsetMin(const Vector2& value);
    Vector2 get_offsetMax() const;
    void set_offsetMax(const Vector2& value);
    // The rectangle in local space, its origin at the pivot.
    Rect get_rect() const;
    // Makes the size along one axis the given value, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The size of the parent's rectangle; zero under an object without a rect transform, unless
    // a root size is set (the canvas sets the screen's).
    Vector2 ParentSize() const;
    // The size a root rect transform takes as its parent's (a canvas fills the screen).
    std::optional<Vector2> rootSize;

protected:
    Vector3 EffectiveLocalPosition() const override;
    void SetEffectiveLocalPosition(const Vector3& value) override;
    bool FieldsChanged() const override;
    Vector3 RebuildLocalPosition() const override;

private:
    // Where the anchors put the pivot in the parent's space, given the parent's rect (or, without
    // a parent rect, a rect of parentSize centred on the origin).
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect ParentRect() const;
    // The parent's rect from its cache, which Refresh has just brought up to date.
    Rect CachedParentRect() const;

    // The fields as the cache last saw them, and what was built from them.
    struct Seen {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 rootSize;
        bool hasRootSize = false;
    };
    mutable Seen seen_{};
    mutable Rect rect_{};
    mutable Vector3 offset_{0};
};

} // namespace qel::engine
