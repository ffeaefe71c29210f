#include "engine/media/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

namespace qel::engine {
namespace {

// More laps than this in one frame fire one lap's events: the clip is far shorter than a frame.
constexpr double MaxLapsPerFrame = 16;

// Events in [from, to), or [from, to] when the end counts.
void Collect(const AnimationClip& clip, double from, double to, bool withEnd, std::vector<AnimationEvent>& fired)
{
    for (const AnimationEvent& event : clip.get_events())
        if (event.time >= from && (event.time < to || (withEnd && event.time == to)))
            fired.push_back(event);
}

} // namespace

bool ClipPlayhead::Advance(const AnimationClip& clip, double& time, double delta, bool loop, std::vector<AnimationEvent>& fired)
{
    const double length = clip.get_length();
    if (delta < 0) {
        time = std::max(0.0, time + delta);
        return false;
    }
    double to = time + delta;
    if (!loop || length <= 0) {
        if (time >= length) {
            time = length;
            return true;
        }
        const bool ends = to >= length;
        Collect(clip, time, std::min(to, length), ends, fired);
        time = std::min(to, length);
        return ends;
    }
    if (to / length > MaxLapsPerFrame)
        to = length + std::fmod(to, length);
    double from = time;
    while (to >= length) {
        Collect(clip, from, length, true, fired);
        from = 0;
        to -= length;
    }
    Collect(clip, from, to, false, fired);
    time = to;
    return false;
}

} // namespace qel::engine
