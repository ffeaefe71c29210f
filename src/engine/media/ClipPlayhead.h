// Moves a play head through an animation clip by a frame's worth of time and collects the events
// it passes: an event fires when the head goes from before its time to at or past it, an event at
// the very end fires as the head reaches the end. Shared by the legacy animation and the animator.
// Stateless; any thread.
#pragma once

#include <vector>

#include "engine/media/AnimationClip.h"

namespace qel::engine {

struct ClipPlayhead {
    // Advances time (seconds into clip) by delta and appends the events passed to fired. A looping
    // clip wraps (firing each lap's events); another stops at its length, and true is returned
    // once it is there. A negative delta moves back without firing; time never goes below 0.
    static bool Advance(const AnimationClip& clip, double& time, double delta, bool loop, std::vector<AnimationEvent>& fired);
};

} // namespace qel::engine
