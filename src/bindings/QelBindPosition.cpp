/*
 * Applies the bound vector to its own transform at each pass, in local or world space.
 */
#include "bindings/QelBindPosition.h"

#include "bindings/BindVector.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindPosition::QelBindPosition()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindPosition::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    // A missing value leaves the transform alone without a log entry; one that is not a vector is
    // logged.
    if (Value().IsNone())
        return;
    const auto position = ToVector3(Value());
    if (!position) {
        LogNotShown(*this, Path, Value(), "a Vector3");
        return;
    }
    if (IsLocal)
        get_transform().localPosition = *position;
    else
        get_transform().set_position(*position);
}

} // namespace qel
