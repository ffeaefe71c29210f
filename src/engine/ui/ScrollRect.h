// A view that scrolls its content rectangle inside a viewport: dragging moves the content by
// the pointer's movement in canvas units (screen pixels divided by the canvas's scale factor),
// the wheel by scrollSensitivity per step, on the enabled axes. With Clamped (and, headless,
// Elastic, which has no spring-back animation) content larger than the viewport keeps covering
// it and smaller content does not move. normalizedPosition is (0, 0) with the content's
// lower-left corner at the viewport's and (1, 1) at the upper-right; onValueChanged reports it
// whenever it changes. Main thread.
#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace qel::engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(MovementType, Unrestricted, Elastic, Clamped)

    QEL_CLASS(ScrollRect, (Component),
              (content, viewport, horizontal, vertical, movementType, scrollSensitivity, onValueChanged,
               get_normalizedPosition, set_normalizedPosition, get_horizontalNormalizedPosition,
               set_horizontalNormalizedPosition, get_verticalNormalizedPosition, set_verticalNormalizedPosition,
               StopMovement),
              (), ())

    Ref<RectTransform> content;
    // None: its own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float scrollSensitivity = 1;
    UiEvent<Vector2> onValueChanged;

    Vector2 get_normalizedPosition() const;
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition() const { return get_normalizedPosition().x; }
    void set_horizontalNormalizedPosition(float value);
    float get_verticalNormalizedPosition() const { return get_normalizedPosition().y; }
    void set_verticalNormalizedPosition(float value);
    // Nothing moves by itself headless; kept for content that calls it.
    void StopMovement() {}

    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData&) override {}
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    RectTransform& View() const;
    // The content's rectangle in the viewport's local space.
    Bounds ContentBounds() const;
    // Moves the content by an offset in the viewport's units, clamped as set; reports a change.
    void MoveContent(Vector2 offset);
    Vector2 Clamp(Vector2 offset) const;
};

} // namespace qel::engine
