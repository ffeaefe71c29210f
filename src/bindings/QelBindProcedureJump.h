// Moves a timeline to a fixed step: each pass whose Check() is true pauses Timeline and sets its
// time to StepTime. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/media/PlayableDirector.h"

namespace qel {

class QelBindProcedureJump : public QelBindBoolen {
    QEL_CLASS(QelBindProcedureJump, (QelBindBoolen), (StepTime, Timeline, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindProcedureJump, void())

    QelBindProcedureJump();

    // Seconds.
    float StepTime = 0;
    engine::Ref<engine::PlayableDirector> Timeline;

    void UpdateView() override;
};

} // namespace qel
