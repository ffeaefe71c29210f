// Hides its own object after a delay, at every pass: 0.05 s, or with CheckType Equals and a value
// present, int(value) whole seconds (2.6 gives 3) of game time. Every pass starts another wait;
// earlier ones are not stopped. Check() is never asked. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/Routine.h"

namespace qel {

class QelBindObjectDisappear : public QelBindBoolen {
    QEL_CLASS(QelBindObjectDisappear, (QelBindBoolen), (UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindObjectDisappear, void())

    QelBindObjectDisappear();

    void UpdateView() override;

private:
    engine::Routine HideAfter(double seconds);
};

} // namespace qel
