// Plays a video clip on its scene object: a play head in seconds that advances with game time
// while playing, looping or stopping at the end, and notifications when playback starts and when
// the end is reached. No picture is shown. A component, owned by its scene object; main thread.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/media/VideoClip.h"
#include "engine/ui/UiEvent.h"

namespace qel::engine {

class VideoPlayer final : public Component {
    QEL_CLASS(VideoPlayer, (Component),
              (clip, isLooping, playOnAwake, playbackSpeed, Play, Pause, Stop, get_isPlaying, get_isPaused, get_time,
               set_time, get_length),
              (), ())

    std::shared_ptr<VideoClip> clip;
    bool isLooping = false;
    bool playOnAwake = true;
    float playbackSpeed = 1;

    // Called with this player each time playback goes from not playing to playing.
    UiEvent<VideoPlayer&> started;
    // Called each time the play head reaches the end (every lap when looping).
    UiEvent<VideoPlayer&> loopPointReached;

    // Plays on from the current time; from the end, starts over. Without a clip, warns and stays.
    void Play();
    void Pause();
    // Pauses and rewinds to 0.
    void Stop();
    bool get_isPlaying() const { return playing_; }
    bool get_isPaused() const { return !playing_; }
    double get_time() const { return time_; }
    // Clamped to [0, length].
    void set_time(double seconds);
    // The clip's length, 0 without a clip.
    double get_length() const { return clip ? clip->get_length() : 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double time_ = 0;
    bool playing_ = false;
};

} // namespace qel::engine
