// The control bindings as one list, so that the script export and the type registration name the
// same classes.
#pragma once

#include "binding/QelItemRoot.h"
#include "bindings/QelBindImageSlider.h"
#include "bindings/QelBindSelectable.h"
#include "bindings/QelBindSlider.h"
#include "bindings/QelBindSliderValue.h"
#include "bindings/QelBindToggle.h"
#include "bindings/QelBindUIEffectToggle.h"
#include "engine/ui/Canvas.h"

namespace qel {

template <class F>
void ForEachControlBinding(F&& f)
{
    f.template operator()<QelBindToggle>();
    f.template operator()<QelBindUIEffectToggle>();
    f.template operator()<QelBindSlider>();
    f.template operator()<QelBindSliderValue>();
    f.template operator()<QelBindImageSlider>();
    f.template operator()<QelBindSelectable>();
}

} // namespace qel
