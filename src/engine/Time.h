// The clocks of the current frame, for components and scripts. Reads the current runtime.
#pragma once

#include <cstdint>

#include "engine/Describe.h"

namespace qel::engine {

class Time {
    QEL_CLASS(Time, (),
              (get_time, get_deltaTime, get_unscaledTime, get_unscaledDeltaTime, get_realtimeSinceStartup,
               get_frameCount, get_timeScale, set_timeScale),
              (), ())

    // Game time: seconds of scaled frame time since start-up.
    static double get_time();
    static double get_deltaTime();
    static double get_unscaledTime();
    static double get_unscaledDeltaTime();
    // Wall-clock seconds since start-up, whichever clock paces the frames.
    static double get_realtimeSinceStartup();
    static std::int64_t get_frameCount();
    static double get_timeScale();
    // Negative scales are refused with an exception.
    static void set_timeScale(double scale);
};

} // namespace qel::engine
