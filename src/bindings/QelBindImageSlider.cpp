/*
 * Sizes a bar from a fraction: Start caches the rectangle and the width range, and UpdateView
 * scales that range on each pass.
 */
#include "bindings/QelBindImageSlider.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindImageSlider::QelBindImageSlider()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindImageSlider::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Start);
    QelBindSingle::Start();
    _rect = dynamic_cast<engine::RectTransform*>(&get_transform());
    if (!_rect)
        LogMissingPart(*this, "RectTransform");
    // Taken once, so later changes to MaxWidth do not alter the range.
    _value = MaxWidth - MinWidth;
}

void QelBindImageSlider::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    engine::RectTransform* rect = _rect.Get();
    if (!rect || Value().IsNone())
        return;
    const std::optional<std::string> text = ToText(Value());
    const std::optional<float> fraction = text ? ToFloat(BindValue(*text)) : std::nullopt;
    // With widths 20 to 220, 0.25 gives 20 + 0.25 x 200 = 70; a fraction above 1 is not clamped
    // and goes past MaxWidth.
    if (fraction)
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, MinWidth + *fraction * _value);
    else
        LogNotShown(*this, Path, Value(), "a number");
}

} // namespace qel
