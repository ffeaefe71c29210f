// The player's one source of random numbers: a 64-bit generator seeded once per run, so that a
// run given the same seed (qel-player --seed N) draws the same numbers in the same order. Each
// runtime owns one (Runtime::Random()); Random reads the current runtime's. The mapping from raw
// bits to ranges is our own, so a seed gives the same numbers with any standard library.
// Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace qel::engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed);

    std::uint64_t Seed() const { return seed_; }
    // A whole number in [min, max); min itself when max <= min.
    int Range(int min, int max);
    // A number from min to max, both included (min when they are equal).
    float Range(float min, float max);
    // A number in [0, 1].
    float Value();

    // A seed for a run not given one: from the clock.
    static std::uint64_t ClockSeed();

private:
    std::uint64_t seed_;
    std::mt19937_64 bits_;
};

} // namespace qel::engine
