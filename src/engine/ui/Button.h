// A control that reports a click: onClick runs when the left button is pressed and released on
// it while it is interactable. Main thread.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace qel::engine {

class Button : public Selectable, public IPointerClickHandler {
    QEL_CLASS(Button, (Selectable), (onClick), (), ())

    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override
    {
        if (eventData.button == PointerEventData::InputButton::Left && IsInteractable())
            onClick.Invoke();
    }
};

} // namespace qel::engine
