/*
 * Ties the raycastTarget of HideImage to the drag, off from its begin to its end, and runs the
 * bound function at the begin.
 */
#include "bindings/QelDragItemHideRay.h"

#include "bindings/RequiredField.h"

namespace qel {

QelDragItemHideRay::QelDragItemHideRay()
{
    QEL_HOTFIX_CTOR(void());
}

void QelDragItemHideRay::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, Start);
    QelBindFunction::Start();
    // The qualified call runs the base refresh directly and skips this class's own UpdateView.
    QelBindFunction::UpdateView();
}

void QelDragItemHideRay::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindFunction, UpdateView);
    QelBindFunction::UpdateView();
}

void QelDragItemHideRay::OnBeginDrag(engine::PointerEventData&)
{
    // The called function may destroy this component, so the reference tells afterwards whether
    // its fields may still be read.
    engine::Ref<QelDragItemHideRay> self(this);
    if (HasFunction())
        Function().Call();
    if (self)
        RequiredField(HideImage, *this, "HideImage").raycastTarget = false;
}

void QelDragItemHideRay::OnEndDrag(engine::PointerEventData&)
{
    RequiredField(HideImage, *this, "HideImage").raycastTarget = true;
}

} // namespace qel
