/*
 * Hands each dimension change to the base fitter first, then calls a copy of SizeChangeAct, which
 * stays alive if the callback reassigns the member.
 */
#include "ui/AutomaticContent.h"

namespace qel {

AutomaticContent::AutomaticContent()
{
    QEL_HOTFIX_CTOR(void());
}

void AutomaticContent::OnRectTransformDimensionsChange()
{
    QEL_HOTFIX_OVERRIDE(engine::ContentSizeFitter, OnRectTransformDimensionsChange);
    engine::ContentSizeFitter::OnRectTransformDimensionsChange();
    if (SizeChangeAct) {
        const auto act = SizeChangeAct; // the callback may replace itself
        act();
    }
}

} // namespace qel
