/*
 * Keeps no memory of an earlier jump, so while Check() holds, playback resumed between two passes
 * is put back to StepTime by the next.
 */
#include "bindings/QelBindProcedureJump.h"

namespace qel {

QelBindProcedureJump::QelBindProcedureJump()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindProcedureJump::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (!Check())
        return;
    if (engine::PlayableDirector* director = Timeline.Get()) {
        director->Pause();
        director->set_time(StepTime);
    }
}

} // namespace qel
