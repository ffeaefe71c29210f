/*
 * Writes a single component in place, so a bound 0.5 turns a scale of (2, 3, 1) into (0.5, 3, 1);
 * a missing value changes nothing.
 */
#include "bindings/QelBindScaleX.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindScaleX::QelBindScaleX()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindScaleX::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    if (Value().IsNone())
        return;
    if (const auto x = ToFloat(Value()))
        get_transform().localScale.x = *x;
    else
        LogNotShown(*this, Path, Value(), "a number");
}

} // namespace qel
