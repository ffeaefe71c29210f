/*
 * Drives an image's fill from the bound value: Start caches the image that UpdateView writes to,
 * so a pass that runs before Start finds none and changes nothing.
 */
#include "bindings/QelBindFillAmount.h"

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindFillAmount::QelBindFillAmount()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindFillAmount::Start()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, Start);
    QelBindSingle::Start();
    _img = GetComponent<engine::Image>();
    if (!_img) {
        LogMissingPart(*this, "Image");
        return;
    }
    if (_img->type != engine::Image::Type::Filled)
        _img->type = engine::Image::Type::Filled;
}

void QelBindFillAmount::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    engine::Image* image = _img.Get();
    if (!image || Value().IsNone())
        return;
    // The number is written as it comes, without clamping here; an unreadable value is logged and
    // the last fill stays.
    if (const auto amount = ToFloat(Value()))
        image->fillAmount = *amount;
    else
        LogNotShown(*this, Path, Value(), "a number");
}

} // namespace qel
