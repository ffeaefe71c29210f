/*
 * Turns a whole count into a width after the base pass, so a count of 3 with a Unit of 40 gives
 * 120.
 */
#include "bindings/QelBindSetRectSizeDelta.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindSetRectSizeDelta::QelBindSetRectSizeDelta()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSetRectSizeDelta::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (Value().IsNone() || CheckType != EmCheckType::Equals)
        return;
    engine::RectTransform* rect = Rect.Get();
    if (!rect) {
        LogMissingPart(*this, "Rect");
        return;
    }
    // The count becomes a float before the multiplication, so a large count times Unit cannot
    // overflow an integer.
    if (const auto count = ToInt(Value()))
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, static_cast<float>(*count) * Unit);
    else
        LogNotShown(*this, Path, Value(), "a 32-bit integer");
}

} // namespace qel
