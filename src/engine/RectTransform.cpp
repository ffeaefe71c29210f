#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace qel::engine {
namespace {

const RectTransform* ParentRect(const Transform& t)
{
    return dynamic_cast<const RectTransform*>(t.get_parent());
}

} // namespace

Vector2 RectTransform::ParentSize() const
{
    if (auto* parent = ParentRect(*this))
        return parent->get_rect().get_size();
    return rootSize.value_or(Vector2(0));
}

Rect RectTransform::get_rect() const
{
    Vector2 size = ParentSize() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const
{
    Vector2 parentMin = -ParentSize() * 0.5f;
    if (auto* parent = ParentRect(*this))
        parentMin = parent->get_rect().get_min();
    Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentMin + ParentSize() * anchor;
}

Vector3 RectTransform::EffectiveLocalPosition() const
{
    Vector2 xy = AnchorReference() + anchoredPosition;
    return {xy.x, xy.y, localPosition.z};
}

void RectTransform::SetEffectiveLocalPosition(const Vector3& value)
{
    anchoredPosition = Vector2(value) - AnchorReference();
    localPosition.z = value.z;
}

Vector2 RectTransform::get_offsetMin() const
{
    return anchoredPosition - sizeDelta * pivot;
}

void RectTransform::set_offsetMin(const Vector2& value)
{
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
    Rect r = get_rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

} // namespace qel::engine
