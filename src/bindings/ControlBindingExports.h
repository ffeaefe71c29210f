// Lists the control bindings for scripts (QelBindToggle, QelBindUIEffectToggle, QelBindSlider,
// QelBindSliderValue, QelBindImageSlider, QelBindSelectable), each with its hot-patch slots.
// Environments read the lists when they are created; listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListControlBindingClasses();

} // namespace qel
