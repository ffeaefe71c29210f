// Base of the controls the learner operates (buttons, toggles, sliders): whether it is
// interactable, and its state as the pointer moves over, presses and leaves it. Headless, the
// state is data only; nothing is tinted. Main thread.
#pragma once

#include "engine/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace qel::engine {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(SelectionState, Normal, Highlighted, Pressed, Selected, Disabled)

    QEL_CLASS(Selectable, (Component), (interactable, targetGraphic, IsInteractable, get_currentSelectionState), (), ())

    bool interactable = true;
    Ref<Graphic> targetGraphic;

    // Interactable, and active and enabled.
    bool IsInteractable() const { return interactable && get_isActiveAndEnabled(); }
    SelectionState get_currentSelectionState() const;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override { pointerInside_ = pointerDown_ = false; }

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

} // namespace qel::engine
