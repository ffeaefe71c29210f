/*
 * Turns each pass into a delayed hide of its own object, run as a routine.
 */
#include "bindings/QelBindObjectDisappear.h"

#include "binding/BindConvert.h"

namespace qel {

QelBindObjectDisappear::QelBindObjectDisappear()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindObjectDisappear::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    double delay = 0.05;
    // A value that ToInt cannot convert leaves the delay at 0.05, so the object is still hidden.
    if (CheckType == EmCheckType::Equals)
        if (const std::optional<std::int32_t> seconds = ToInt(Value()))
            delay = *seconds;
    StartRoutine(HideAfter(delay));
}

engine::Routine QelBindObjectDisappear::HideAfter(double seconds)
{
    co_await engine::WaitSeconds(seconds);
    get_gameObject().SetActive(false);
}

} // namespace qel
