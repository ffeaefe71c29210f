// A control for a value between minValue and maxValue (0 and 1 unless set). Setting the value
// clamps it (and rounds it with wholeNumbers) and notifies onValueChanged only when it really
// changes. Pressing or dragging the pointer on it sets the value from the pointer's place along
// its rect in its direction. The value is the field m_Value, which content sets without
// notifying anyone; it is read clamped (and rounded) like a value that is set. Main thread.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace qel::engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    QEL_CLASS(Slider, (Selectable),
              (onValueChanged, minValue, maxValue, wholeNumbers, direction, m_Value, get_value, set_value,
               SetValueWithoutNotify, get_normalizedValue, set_normalizedValue),
              (), ())

    UiEvent<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    float m_Value = 0;

    float get_value() const { return Fit(m_Value); }
    void set_value(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as 0..1 between minValue and maxValue.
    float get_normalizedValue() const;
    void set_normalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

private:
    // The value clamped to the range, and rounded with wholeNumbers.
    float Fit(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& eventData);
};

} // namespace qel::engine
