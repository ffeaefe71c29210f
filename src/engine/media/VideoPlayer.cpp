/*
 * Moves a play head by scaled game time each Update and raises events at start and end. Disabling
 * rewinds, so enabling again plays from 0.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace qel::engine {

void VideoPlayer::Play()
{
    if (!clip) {
        Log::Warning("VideoPlayer on {} has no clip to play", get_gameObject().GetPath());
        return;
    }
    if (playing_)
        return;
    if (time_ >= get_length())
        time_ = 0;
    playing_ = true;
    started.Invoke(*this);
}

void VideoPlayer::Pause()
{
    playing_ = false;
}

void VideoPlayer::Stop()
{
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::set_time(double seconds)
{
    time_ = std::clamp(seconds, 0.0, get_length());
}

void VideoPlayer::OnEnable()
{
    if (playOnAwake && clip)
        Play();
}

void VideoPlayer::OnDisable()
{
    Stop();
}

void VideoPlayer::Update()
{
    if (!playing_)
        return;
    const double length = get_length();
    time_ += Time::get_deltaTime() * std::max(0.0f, playbackSpeed);
    if (time_ < length)
        return;
    // The length test keeps fmod from dividing by 0. With length 10, a head at 10.4 wraps to 0.4,
    // keeping the overshoot.
    if (isLooping && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        time_ = length;
        playing_ = false;
    }
    // Raised last, so handlers see the settled state and may call Play or Stop.
    loopPointReached.Invoke(*this);
}

} // namespace qel::engine
