// Plays an audio clip on its scene object: volume, pitch, looping, and a play head that advances
// with game time (times pitch) while playing. Nothing is heard; what is modelled is when a sound
// plays and ends. A component, owned by its scene object; main thread only.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/media/AudioClip.h"

namespace qel::engine {

class AudioSource final : public Component {
    QEL_CLASS(AudioSource, (Component),
              (clip, volume, pitch, loop, playOnAwake, Play, Stop, Pause, UnPause, get_isPlaying, get_time, set_time),
              (), ())

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;

    // Plays the clip from the start (or from a time set while stopped). Without a clip nothing
    // plays and a warning names the object.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the play head; UnPause goes on from there.
    void Pause();
    void UnPause();
    bool get_isPlaying() const { return playing_; }
    // Seconds into the clip; set within [0, clip length].
    float get_time() const { return static_cast<float>(time_); }
    void set_time(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace qel::engine
