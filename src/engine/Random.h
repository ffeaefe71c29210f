// Random numbers for components and scripts, drawn from the current runtime's one source (see
// RandomSource): a run given --seed N draws the same sequence again. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Describe.h"

namespace qel::engine {

class Random {
    QEL_CLASS(Random, (), ((int(int, int))Range, (float(float, float))Range, get_value, get_seed), (), ())

    // A whole number in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A number from min to max, both included.
    static float Range(float min, float max);
    // A number in [0, 1].
    static float get_value();
    // The seed of this run, to replay it with --seed.
    static std::uint64_t get_seed();
};

} // namespace qel::engine
