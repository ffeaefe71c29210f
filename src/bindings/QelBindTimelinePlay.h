// A play/pause switch for a timeline: a pass whose Check() is true plays TimelinePlayable (and
// plays it again one frame later), a false one pauses it (and again one frame later). With the
// boolean at FixState true, a pass instead lets the director play for 0.05 s two frames later and
// pauses it again, so that the pose at its current time is shown while it stays paused. The
// routines go by the names "Fixed" and "PauseFixed": switching to play stops a pending
// "PauseFixed" and the reverse. A component; main thread only.
#pragma once

#include <string>

#include "binding/QelBindBoolen.h"
#include "engine/Routine.h"
#include "engine/media/PlayableDirector.h"

namespace qel {

class QelBindTimelinePlay : public QelBindBoolen {
    QEL_CLASS(QelBindTimelinePlay, (QelBindBoolen), (TimelinePlayable, FixState, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindTimelinePlay, void())

    QelBindTimelinePlay();

    engine::Ref<engine::PlayableDirector> TimelinePlayable;
    // Key of the boolean that asks for the pose fix; empty: never.
    std::string FixState = "mIsFixState";

    void UpdateView() override;

    bool IsFixing() const { return _IsFixed; }

private:
    void Play();
    void Pause();
    engine::Routine FixPose();
    engine::Routine PlayAgain();
    engine::Routine PauseAgain();

    bool _IsFixed = false;
};

} // namespace qel
