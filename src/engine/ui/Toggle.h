// An on/off control. Setting isOn notifies onValueChanged only when the state really changes;
// a click flips it while interactable. In a toggle group turning one on turns the others off,
// and the last one on stays on unless the group allows switching off. The state is the field
// m_IsOn, which content sets without notifying anyone. Main thread.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace qel::engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    QEL_CLASS(Toggle, (Selectable), (onValueChanged, group, m_IsOn, get_isOn, set_isOn, SetIsOnWithoutNotify), (), ())

    UiEvent<bool> onValueChanged;
    Ref<ToggleGroup> group;
    bool m_IsOn = true;

    bool get_isOn() const { return m_IsOn; }
    void set_isOn(bool value);
    void SetIsOnWithoutNotify(bool value) { m_IsOn = value; }

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace qel::engine
