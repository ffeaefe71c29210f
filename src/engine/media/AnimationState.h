// One named clip of a legacy animation component and how it plays there: speed, time, wrap mode
// and whether it is playing. Owned by its Animation component; main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/media/AnimationClip.h"

namespace qel::engine {

class AnimationState {
    QEL_CLASS(AnimationState, (),
              (speed, time, wrapMode, enabled, get_name, get_clip, get_length, get_normalizedTime, set_normalizedTime), (),
              ())

    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : wrapMode(clip->get_wrapMode()), name_(std::move(name)), clip_(std::move(clip))
    {
    }

    float speed = 1;
    // Seconds into the clip.
    double time = 0;
    WrapMode wrapMode;
    // Playing.
    bool enabled = false;

    const std::string& get_name() const { return name_; }
    const std::shared_ptr<AnimationClip>& get_clip() const { return clip_; }
    double get_length() const { return clip_->get_length(); }
    double get_normalizedTime() const { return get_length() > 0 ? time / get_length() : 0; }
    void set_normalizedTime(double value) { time = value * get_length(); }

private:
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
};

} // namespace qel::engine
