/*
 * Keeps a number within a range and lets the pointer set it. The setters all end in Set, which
 * fits the value and stores and notifies only if it differs from the current one; pointer input
 * goes through the normalized setter and so takes the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace qel::engine {

float Slider::Fit(float value) const
{
    // The limits may be given in reverse, while std::clamp needs them in order.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::Set(float value, bool notify)
{
    const float fitted = Fit(value);
    // Compares with the fitted value, not the raw field: if m_Value is 5 and the maximum 1,
    // setting 1 raises no event.
    if (fitted == get_value())
        return;
    m_Value = fitted;
    if (notify)
        onValueChanged.Invoke(fitted);
}

float Slider::get_normalizedValue() const
{
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, a value of 7.5 gives
    // 0.25.
    return maxValue == minValue ? 0 : (get_value() - minValue) / (maxValue - minValue);
}

void Slider::set_normalizedValue(float value)
{
    set_value(minValue + (maxValue - minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    // The base runs first, so the press is recorded even when the slider is not interactable.
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerEventData::InputButton::Left && IsInteractable())
        SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerEventData::InputButton::Left && IsInteractable())
        SetFromPointer(eventData);
}

void Slider::SetFromPointer(const PointerEventData& eventData)
{
    auto* rect = dynamic_cast<RectTransform*>(&get_transform());
    if (!rect)
        return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position);
    if (!local)
        return;
    const Rect r = rect->get_rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // A point 50 into a width of 200 gives 0.25, or 0.75 when reversed; points beyond the edges
    // are clamped by set_normalizedValue.
    const float along = vertical ? (r.height > 0 ? (local->y - r.y) / r.height : 0) : (r.width > 0 ? (local->x - r.x) / r.width : 0);
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    set_normalizedValue(reversed ? 1 - along : along);
}

} // namespace qel::engine
