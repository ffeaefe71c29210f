/*
 * Recolours one graphic on each refresh; the base pass runs first, then Check() picks the colour.
 * Without a HighlightItem the pass logs the missing part and ends.
 */
#include "bindings/QelBindHighlightGraphicColor.h"

#include "bindings/BindingLog.h"

namespace qel {

QelBindHighlightGraphicColor::QelBindHighlightGraphicColor()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindHighlightGraphicColor::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    engine::Graphic* item = HighlightItem.Get();
    if (!item) {
        LogMissingPart(*this, "HighlightItem");
        return;
    }
    item->color = Check() ? HightLightColor : NormalColor;
}

} // namespace qel
