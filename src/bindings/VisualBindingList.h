// The visual property bindings as one list, so that the script export and the type registration
// name the same classes.
#pragma once

#include "binding/QelItemRoot.h"
#include "bindings/QelBindActive.h"
#include "bindings/QelBindAnchoredPosition.h"
#include "bindings/QelBindAutomaticLayoutItem.h"
#include "bindings/QelBindFillAmount.h"
#include "bindings/QelBindHighlightGraphicColor.h"
#include "bindings/QelBindPosition.h"
#include "bindings/QelBindScalePossess.h"
#include "bindings/QelBindScaleX.h"
#include "bindings/QelBindSetPostionWithTargetX.h"
#include "bindings/QelBindSetRectSizeDelta.h"
#include "bindings/QelBindSprite.h"
#include "bindings/QelBindText.h"
#include "bindings/QelBiundTexture.h"
#include "engine/ui/Canvas.h"

namespace qel {

// Calls f once per class in the order below, handing the class over as an explicit template
// argument and no value. F therefore needs an operator() template without parameters, such as
// []<class C>() { ... }. A class added here reaches both the script export and the type
// registration.
template <class F>
void ForEachVisualBinding(F&& f)
{
    // The template keyword is required because f's type depends on F; without it the < would parse
    // as less-than.
    f.template operator()<QelBindActive>();
    f.template operator()<QelBindText>();
    f.template operator()<QelBindSprite>();
    f.template operator()<QelBiundTexture>();
    f.template operator()<QelBindFillAmount>();
    f.template operator()<QelBindPosition>();
    f.template operator()<QelBindAnchoredPosition>();
    f.template operator()<QelBindScaleX>();
    f.template operator()<QelBindScalePossess>();
    f.template operator()<QelBindSetRectSizeDelta>();
    f.template operator()<QelBindSetPostionWithTargetX>();
    f.template operator()<QelBindHighlightGraphicColor>();
    f.template operator()<QelBindAutomaticLayoutItem>();
}

} // namespace qel
