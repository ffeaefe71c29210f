/*
 * Stores DragRect's local position in Start and writes it back from UpdateView when the bound
 * condition holds, so Start has to run first for a refresh to restore the recorded place.
 */
#include "bindings/QelBindDragReset.h"

#include "bindings/LocalPosition.h"
#include "bindings/RequiredField.h"

namespace qel {

QelBindDragReset::QelBindDragReset()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindDragReset::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, Start);
    QelBindBoolen::Start();
    _orignalPos = LocalPositionOf(RequiredField(DragRect, *this, "DragRect"));
}

void QelBindDragReset::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Check())
        SetLocalPosition(RequiredField(DragRect, *this, "DragRect"), _orignalPos);
}

} // namespace qel
