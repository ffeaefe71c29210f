/*
 * Moves a content rectangle relative to a viewport and reports where it ended up. Drags, wheel
 * steps and the normalized setters all become an offset in the viewport's local space and go
 * through MoveContent, which drops disabled axes, clamps, converts to the parent's space and
 * raises the event. The scroll position is not stored: each read measures the content's corners
 * against the viewport's rectangle, so a move made elsewhere shows up too.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qel::engine {

RectTransform& ScrollRect::View() const
{
    if (RectTransform* own = viewport.Get())
        return *own;
    auto* rect = dynamic_cast<RectTransform*>(&get_transform());
    if (!rect)
        throw std::logic_error(fmt::format("the ScrollRect on '{}' needs a RectTransform", get_gameObject().GetPath()));
    return *rect;
}

// Content must be set; the callers check that first.
ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    Transform::CheckOnce once; // every corner reads the same two chains
    const RectTransform& view = View();
    // Starts inside out, so the first corner replaces both ends.
    Bounds b{Vector2(std::numeric_limits<float>::max()), Vector2(std::numeric_limits<float>::lowest())};
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector2 local = Vector2(view.InverseTransformPoint(corner));
        b.min = glm::min(b.min, local);
        b.max = glm::max(b.max, local);
    }
    return b;
}

Vector2 ScrollRect::get_normalizedPosition() const
{
    if (!content)
        return {0, 0};
    const Rect view = View().get_rect();
    const Bounds b = ContentBounds();
    Vector2 result{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // With a view from 0 to 100 and content from -50 to 250, hidden is 200 and the position is
        // 50 / 200 = 0.25. Content that fits has nothing hidden and reads 0, which also avoids
        // dividing by zero.
        const float hidden = (b.max[axis] - b.min[axis]) - view.get_size()[axis];
        if (hidden > 1e-4f)
            result[axis] = (view.get_min()[axis] - b.min[axis]) / hidden;
    }
    return result;
}

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    if (!content)
        return;
    const Rect view = View().get_rect();
    const Bounds b = ContentBounds();
    Vector2 offset{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (b.max[axis] - b.min[axis]) - view.get_size()[axis];
        // The inverse of the getter: 0.25 with 200 hidden wants the lower edge at -50. Values
        // outside 0..1 are not cut here; that is left to Clamp, which lets them through when
        // Unrestricted.
        const float wantedMin = view.get_min()[axis] - value[axis] * std::max(hidden, 0.0f);
        offset[axis] = wantedMin - b.min[axis];
    }
    MoveContent(offset);
}

void ScrollRect::set_horizontalNormalizedPosition(float value)
{
    set_normalizedPosition({value, get_verticalNormalizedPosition()});
}

void ScrollRect::set_verticalNormalizedPosition(float value)
{
    set_normalizedPosition({get_horizontalNormalizedPosition(), value});
}

Vector2 ScrollRect::Clamp(Vector2 offset) const
{
    if (movementType == MovementType::Unrestricted)
        return offset;
    const Rect view = View().get_rect();
    const Bounds b = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float size = b.max[axis] - b.min[axis];
        // Content larger than the view keeps covering it; smaller content does not move.
        if (size <= view.get_size()[axis]) {
            offset[axis] = 0;
            continue;
        }
        // The size test above keeps the lower bound below the upper one, as std::clamp requires.
        // With a view from 0 to 100 and content 300 wide at -50, the edge may lie from -200 to 0,
        // so an offset of 80 is cut to 50.
        const float wanted = std::clamp(b.min[axis] + offset[axis], view.get_max()[axis] - size, view.get_min()[axis]);
        offset[axis] = wanted - b.min[axis];
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 offset)
{
    if (!content)
        return;
    if (!horizontal)
        offset.x = 0;
    if (!vertical)
        offset.y = 0;
    offset = Clamp(offset);
    if (offset == Vector2(0))
        return;
    const Vector2 before = get_normalizedPosition();
    // The offset is in the viewport's space; the content moves in its parent's.
    const RectTransform& view = View();
    // Subtracting the transformed origin cancels the translation and leaves only rotation and
    // scale, as an offset needs; the same is done for the parent below.
    const Vector3 worldOffset = view.TransformPoint({offset, 0}) - view.TransformPoint({0, 0, 0});
    Transform* parent = content->get_parent();
    const Vector3 localOffset =
        parent ? parent->InverseTransformPoint(worldOffset) - parent->InverseTransformPoint({0, 0, 0}) : worldOffset;
    content->anchoredPosition += Vector2(localOffset);
    const Vector2 after = get_normalizedPosition();
    // Unrestricted content that fits the view on both axes moves without an event, since its
    // position reads (0, 0) before and after.
    if (after != before)
        onValueChanged.Invoke(after);
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left || !get_isActiveAndEnabled())
        return;
    Canvas* canvas = get_gameObject().GetComponentInParent<Canvas>();
    // At scale factor 2, a drag of 10 pixels moves the content by 5 units.
    const float scale = canvas ? canvas->get_rootCanvas().get_scaleFactor() : 1;
    MoveContent(eventData.delta / scale);
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!get_isActiveAndEnabled())
        return;
    // The wheel scrolls up the content's view: a positive step shows what is above.
    Vector2 step = eventData.scrollDelta * scrollSensitivity;
    step.y = -step.y;
    // With only the horizontal axis enabled the wheel's y drives x; the second minus undoes the
    // flip above, so a positive step moves the content right.
    if (!vertical && horizontal)
        step = {-step.y, 0};
    MoveContent(step);
}

} // namespace qel::engine
