/*
 * Lifts the number to Min before setting it: with a Min of 0.1, a bound 0.03 is set as 0.1 and 0.4
 * stays 0.4. A missing slider is passed over without a log.
 */
#include "bindings/QelBindSliderValue.h"

#include <algorithm>

#include "binding/BindConvert.h"
#include "bindings/BindingLog.h"

namespace qel {

QelBindSliderValue::QelBindSliderValue()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindSliderValue::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindSingle, UpdateView);
    QelBindSingle::UpdateView();
    engine::Slider* slider = Slider.Get();
    if (!slider || Value().IsNone())
        return;
    if (const auto value = ToFloat(Value()))
        slider->set_value(std::max(*value, Min));
    else
        LogNotShown(*this, Path, Value(), "a number");
}

} // namespace qel
