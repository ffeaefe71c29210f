// An on/off control. Setting isOn notifies onValueChanged only when the state really changes;
// a click flips it while interactable. In a toggle group turning one on turns the others off,
// and the last one on stays on unless the group allows switching off. Main thread.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace qel::engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    QEL_CLASS(Toggle, (Selectable), (onValueChanged, group, get_isOn, set_isOn, SetIsOnWithoutNotify), (), ())

    UiEvent<bool> onValueChanged;
    Ref<ToggleGroup> group;

    bool get_isOn() const { return isOn_; }
    void set_isOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool isOn_ = true;
};

} // namespace qel::engine
