// Jumps a timeline to a time read from a field: with CheckType Equals and a value present, each
// pass logs the time followed by "TimeLinePoint", pauses Timeline and sets its time to
// float(value) seconds. Other check types do nothing. A component; main thread only.
#pragma once

#include "binding/QelBindBoolen.h"
#include "engine/media/PlayableDirector.h"

namespace qel {

class QelBindTimelineJump : public QelBindBoolen {
    QEL_CLASS(QelBindTimelineJump, (QelBindBoolen), (Timeline, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindTimelineJump, void())

    QelBindTimelineJump();

    engine::Ref<engine::PlayableDirector> Timeline;

    void UpdateView() override;
};

} // namespace qel
