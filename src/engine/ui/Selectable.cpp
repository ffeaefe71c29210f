/*
 * Keeps two pointer flags up to date from the event handlers and derives the state from them on
 * each read, disabled taking precedence over pressed and pressed over highlighted.
 */
#include "engine/ui/Selectable.h"

namespace qel::engine {

Selectable::SelectionState Selectable::get_currentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    // A press outlasts the pointer's leaving; it ends with the left button's release or OnDisable.
    if (pointerDown_)
        return SelectionState::Pressed;
    return pointerInside_ ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&)
{
    pointerInside_ = false;
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button == PointerEventData::InputButton::Left)
        pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button == PointerEventData::InputButton::Left)
        pointerDown_ = false;
}

} // namespace qel::engine
