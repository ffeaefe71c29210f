/*
 * Writes one converted number to all three axes after the base pass; a missing value leaves the
 * scale alone, and one that does not convert is logged.
 */
#include "bindings/QelBindScalePossess.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindScalePossess::QelBindScalePossess()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindScalePossess::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    if (Value().IsNone())
        return;
    if (const auto s = ToFloat(Value()))
        get_transform().localScale = {*s, *s, *s};
    else
        LogNotShown(*this, Path, Value(), "a number");
}

} // namespace qel
