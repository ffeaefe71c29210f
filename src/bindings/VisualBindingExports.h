// Lists the visual property bindings for scripts (QelBindActive, QelBindText, QelBindSprite,
// QelBiundTexture, QelBindFillAmount, QelBindPosition, QelBindAnchoredPosition, QelBindScaleX,
// QelBindScalePossess, QelBindSetRectSizeDelta, QelBindSetPostionWithTargetX,
// QelBindHighlightGraphicColor, QelBindAutomaticLayoutItem with
// native.QelBindAutomaticLayoutItem.AutomaticContentStyle), each with its hot-patch slots.
// Environments read the lists when they are created; listing again does nothing. Main thread only.
#pragma once

namespace qel {

void ListVisualBindingClasses();

} // namespace qel
