#include "engine/RandomSource.h"

#include <chrono>

namespace qel::engine {

RandomSource::RandomSource(std::uint64_t seed) : seed_(seed), bits_(seed) {}

int RandomSource::Range(int min, int max)
{
    if (max <= min)
        return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejects the top partial block so that every value is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t drawn = bits_();
    while (drawn >= limit)
        drawn = bits_();
    return static_cast<int>(min + static_cast<std::int64_t>(drawn % span));
}

float RandomSource::Range(float min, float max)
{
    return min + (max - min) * Value();
}

float RandomSource::Value()
{
    // 24 bits, the float's precision, over [0, 2^24 - 1]: both ends can come up.
    constexpr std::uint64_t top = (std::uint64_t{1} << 24) - 1;
    return static_cast<float>(bits_() >> 40) / static_cast<float>(top);
}

std::uint64_t RandomSource::ClockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace qel::engine
