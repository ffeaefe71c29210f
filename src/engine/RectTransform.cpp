/*
 * Works out a rect transform's rectangle and local position from its anchors, pivot and sizes,
 * against the parent's rectangle or else a root size centred on the origin. The results are
 * cached: FieldsChanged notes edits, RebuildLocalPosition fills rect_ and offset_, and the getters
 * call Refresh before reading them. The setters write public fields only and leave the cache to
 * the next refresh.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace qel::engine {
namespace {

const RectTransform* ParentRectTransform(const Transform& t)
{
    return dynamic_cast<const RectTransform*>(t.get_parent());
}

Rect Centred(Vector2 size)
{
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

} // namespace

Vector2 RectTransform::ParentSize() const
{
    return ParentRect().get_size();
}

Rect RectTransform::ParentRect() const
{
    if (auto* parent = ParentRectTransform(*this))
        return parent->get_rect();
    return Centred(rootSize.value_or(Vector2(0)));
}

Rect RectTransform::CachedParentRect() const
{
    if (auto* parent = ParentRectTransform(*this))
        return parent->rect_;
    return Centred(rootSize.value_or(Vector2(0)));
}

Rect RectTransform::get_rect() const
{
    Refresh();
    return rect_;
}

bool RectTransform::FieldsChanged() const
{
    bool changed = Transform::FieldsChanged();
    // Uses |= and not ||, so that one changed field does not skip the Remember calls after it.
    changed |= Remember(seen_.anchorMin, anchorMin);
    changed |= Remember(seen_.anchorMax, anchorMax);
    changed |= Remember(seen_.pivot, pivot);
    changed |= Remember(seen_.anchoredPosition, anchoredPosition);
    changed |= Remember(seen_.sizeDelta, sizeDelta);
    changed |= Remember(seen_.rootSize, rootSize.value_or(Vector2(0)));
    // An unset root size is remembered as zero above; the flag tells it from one set to zero.
    if (seen_.hasRootSize != rootSize.has_value()) {
        seen_.hasRootSize = rootSize.has_value();
        changed = true;
    }
    return changed;
}

Vector3 RectTransform::RebuildLocalPosition() const
{
    const Rect parent = CachedParentRect();
    // Anchors 0 and 1 on a parent 800 wide with a sizeDelta of -20 give 780; equal anchors give
    // sizeDelta alone.
    const Vector2 size = parent.get_size() * (anchorMax - anchorMin) + sizeDelta;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vector2 xy = AnchorReference(parent) + anchoredPosition;
    offset_ = {xy.x, xy.y, localPosition.z};
    return offset_;
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const
{
    // The pivot picks the point between the anchors: 0.2 and 0.6 with pivot 0.5 give 0.4 of the
    // parent's size.
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.get_min() + parentRect.get_size() * anchor;
}

Vector3 RectTransform::EffectiveLocalPosition() const
{
    Refresh();
    return offset_;
}

void RectTransform::SetEffectiveLocalPosition(const Vector3& value)
{
    // The inverse of RebuildLocalPosition: x and y go into anchoredPosition, z is stored as it is.
    anchoredPosition = Vector2(value) - AnchorReference(ParentRect());
    localPosition.z = value.z;
}

Vector2 RectTransform::get_offsetMin() const
{
    return anchoredPosition - sizeDelta * pivot;
}

void RectTransform::set_offsetMin(const Vector2& value)
{
    // Keeps the upper-right corner in place. At position 0, size 100 and pivot 0.5, moving the
    // minimum from -50 to -40 gives size 90 and position 5, so the maximum stays 50.
    Vector2 offset = value - get_offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1) - pivot);
}

Vector2 RectTransform::get_offsetMax() const
{
    return anchoredPosition + sizeDelta * (Vector2(1) - pivot);
}

void RectTransform::set_offsetMax(const Vector2& value)
{
    Vector2 offset = value - get_offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    int i = static_cast<int>(axis);
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    CheckOnce once;
    Rect r = get_rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

} // namespace qel::engine
