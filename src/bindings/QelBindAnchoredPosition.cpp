/*
 * Fills in a missing rectangle on waking, then on each pass writes the bound vector to it.
 */
#include "bindings/QelBindAnchoredPosition.h"

#include "bindings/BindVector.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindAnchoredPosition::QelBindAnchoredPosition()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindAnchoredPosition::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Awake);
    // The cast gives null on an object with a plain transform; Transform then stays unset and
    // UpdateView moves nothing.
    if (!Transform)
        Transform = dynamic_cast<engine::RectTransform*>(&get_transform());
    QelBindSingle::Awake();
}

void QelBindAnchoredPosition::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    engine::RectTransform* rect = Transform.Get();
    // A missing value leaves the rectangle where it is and logs nothing.
    if (!rect || Value().IsNone())
        return;
    // The sum starts from the value, not from the current position, so repeated passes do not
    // drift: (10, 20) with Offset (5, -5, 0) gives (15, 15) each time.
    if (const auto v = ToVector2(Value()))
        rect->anchoredPosition = {v->x + Offset.x, v->y + Offset.y};
    else
        LogNotShown(*this, Path, Value(), "a Vector2");
}

} // namespace qel
