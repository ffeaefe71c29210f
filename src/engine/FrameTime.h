// The clocks of one frame, as the frame loop hands them to routines and hooks. A plain value,
// copied freely; the frame loop fills it on the main thread at the start of every frame.
#pragma once

#include <cstdint>

namespace qel::engine {

struct FrameTime {
    double time = 0;       // game time in seconds, scaled and paused with the game
    double realTime = 0;   // seconds since start-up, never scaled
    std::int64_t frame = 0;
};

// One frame's clocks as a recorded run saw them, for the frame loop to replay: the unscaled game
// seconds the frame advanced by, and the real seconds since start-up at its start.
struct ClockStep {
    double step = 0;
    double realTime = 0;
};

} // namespace qel::engine
