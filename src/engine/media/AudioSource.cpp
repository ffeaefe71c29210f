/*
 * Runs a play head over a clip as playing, paused or stopped, with at most one of the two flags
 * set. Play, Pause and UnPause switch the flags, and Update moves the head only while playing.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace qel::engine {

void AudioSource::Play()
{
    if (!clip) {
        Log::Warning("AudioSource on {} has no clip to play", get_gameObject().GetPath());
        return;
    }
    // When stopped, time_ is kept, so a start point given to set_time survives.
    if (playing_ || paused_)
        time_ = 0;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop()
{
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause()
{
    if (playing_)
        playing_ = false, paused_ = true;
}

void AudioSource::UnPause()
{
    if (paused_)
        playing_ = true, paused_ = false;
}

void AudioSource::set_time(float seconds)
{
    const double length = clip ? clip->Seconds() : 0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::Update()
{
    if (!playing_)
        return;
    if (!clip) {
        Stop();
        return;
    }
    const double length = clip->Seconds();
    time_ += Time::get_deltaTime() * std::max(0.0f, pitch);
    if (time_ < length)
        return;
    // One step may pass several ends: at length 2, a head at 4.5 wraps to 0.5. An empty clip stops
    // even when looping, as fmod by 0 gives NaN.
    if (loop && length > 0)
        time_ = std::fmod(time_, length);
    else
        Stop();
}

} // namespace qel::engine
