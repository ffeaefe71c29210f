/*
 * Forwards each call to the current runtime's source, so draws from different places advance one
 * shared sequence; reading the seed draws nothing.
 */
#include "engine/Random.h"

#include "engine/Runtime.h"

namespace qel::engine {

int Random::Range(int min, int max)
{
    return Runtime::Current().Random().Range(min, max);
}

float Random::Range(float min, float max)
{
    return Runtime::Current().Random().Range(min, max);
}

float Random::get_value()
{
    return Runtime::Current().Random().Value();
}

std::uint64_t Random::get_seed()
{
    return Runtime::Current().Random().Seed();
}

} // namespace qel::engine
