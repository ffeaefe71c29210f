/*
 * Each pass first reads the fix flag and then picks one of three paths: play, leave the director
 * to a running pose fix, or pause. The routines finish the work in later frames, and _IsFixed is
 * the state that the passes and FixPose share.
 */
#include "bindings/QelBindTimelinePlay.h"

#include "binding/BindConvert.h"
#include "engine/Log.h"

namespace qel {

QelBindTimelinePlay::QelBindTimelinePlay()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindTimelinePlay::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
    if (!FixState.empty() && Table().IsValid()) {
        // A missing or non-boolean value counts as false, which also cancels a FixPose still in
        // its two-frame wait, because it tests the flag again afterwards.
        _IsFixed = ToBool(Table().Get<BindValue>(FixState)).value_or(false);
        if (_IsFixed)
            StartRoutine(FixPose());
    }
    if (Check()) {
        Play();
        engine::Log::Info("TimeLinePlay{}", get_gameObject().get_name());
        StopRoutine("PauseFixed");
        StartRoutine("Fixed", PlayAgain());
        // Playing wins over a fix asked for in this same pass: the FixPose started above finds the
        // flag cleared and leaves without pausing.
        _IsFixed = false;
        return;
    }
    if (_IsFixed)
        return; // the fix routine owns the director
    engine::Log::Info("TimeLinePause");
    StopRoutine("Fixed");
    Pause();
    StartRoutine("PauseFixed", PauseAgain());
}

void QelBindTimelinePlay::Play()
{
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->Play();
}

void QelBindTimelinePlay::Pause()
{
    if (engine::PlayableDirector* director = TimelinePlayable.Get())
        director->Pause();
}

engine::Routine QelBindTimelinePlay::FixPose()
{
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!_IsFixed)
        co_return;
    engine::Log::Info("修正了");
    Play();
    co_await engine::WaitSeconds(0.05);
    Pause();
    // Cleared only after the pause, so a pass with a false check during the 0.05 s doesn't
    // interfere.
    _IsFixed = false;
}

engine::Routine QelBindTimelinePlay::PlayAgain()
{
    co_await engine::NextFrame();
    Play();
}

engine::Routine QelBindTimelinePlay::PauseAgain()
{
    co_await engine::NextFrame();
    Pause();
}

} // namespace qel
