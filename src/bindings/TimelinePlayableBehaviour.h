// What a step clip does while a director plays it: the first time the director plays inside the
// clip it raises the step event, named after the step, with (step name, pause); a pause of the
// director inside the clip (or playback leaving it) arms it again, so a resume inside the clip
// raises the event once more. Made per clip and director by TimelinePlayableAsset; lives as long
// as the director's graph. Main thread only.
#pragma once

#include <string>

#include "engine/Describe.h"
#include "engine/media/PlayableBehaviour.h"
#include "lua/HotfixSlot.h"

namespace qel {

class TimelinePlayableBehaviour final : public engine::PlayableBehaviour {
    QEL_CLASS(TimelinePlayableBehaviour, (), (FunctionName, IsPause, isplaying), (), ())
    QEL_HOTFIX_CLASS(TimelinePlayableBehaviour)

    TimelinePlayableBehaviour(std::string functionName, bool isPause);

    // Copied from the clip.
    std::string FunctionName;
    bool IsPause = true;
    // The step event has been raised and the clip has not been paused since.
    bool isplaying = false;

    void OnBehaviourPlay(const engine::PlayableFrame& frame) override;
    void OnBehaviourPause(const engine::PlayableFrame& frame) override;
};

} // namespace qel
