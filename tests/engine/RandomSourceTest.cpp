// The random source: a seed replays its numbers, ranges hold their bounds, and each runtime has
// its own source seeded from its options.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

using namespace qel::engine;

namespace {

std::vector<int> Draws(RandomSource& source)
{
    std::vector<int> drawn;
    for (int i = 0; i < 50; ++i)
        drawn.push_back(source.Range(0, 1000));
    return drawn;
}

TEST(RandomSourceTest, TheSameSeedDrawsTheSameNumbers)
{
    // Sources a and b share a seed but no state: drawing 50 numbers from a must not move b on.
    RandomSource a(42), b(42), c(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
}

TEST(RandomSourceTest, RangesHoldTheirBounds)
{
    RandomSource source(7);
    std::set<int> whole;
    float low = 2, high = 2;
    for (int i = 0; i < 2000; ++i) {
        whole.insert(source.Range(1, 3));
        const float f = source.Range(-1.5f, 2.5f);
        low = std::min(low, f);
        high = std::max(high, f);
    }
    // The int range leaves its upper bound out, so Range(1, 3) gives 1 and 2 but not 3.
    EXPECT_EQ(whole, (std::set<int>{1, 2}));
    EXPECT_GE(low, -1.5f);
    EXPECT_LE(high, 2.5f);
    // Both trackers start at 2, inside the range, so these two checks need draws within 0.1 of
    // either end; a source stuck in the middle would fail.
    EXPECT_LT(low, -1.4f);
    EXPECT_GT(high, 2.4f);
    EXPECT_EQ(source.Range(5, 5), 5);
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(source.Range(5, 2), 5);
    EXPECT_EQ(source.Range(3.0f, 3.0f), 3.0f);
    // The width of this range is 2^32 - 1, more than an int holds, and the result must still stay
    // below the excluded upper bound.
    EXPECT_EQ(source.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

TEST(RandomSourceTest, EachRuntimeHasItsSeededSourceAndAClockSeedIsLogged)
{
    std::vector<int> first;
    {
        Runtime rt{{.clock = ClockMode::FixedStep, .seed = 99}};
        EXPECT_EQ(Random::get_seed(), 99u);
        for (int i = 0; i < 10; ++i)
            first.push_back(Random::Range(0, 100));
    }
    {
        Runtime rt{{.clock = ClockMode::FixedStep, .seed = 99}};
        std::vector<int> again;
        for (int i = 0; i < 10; ++i)
            again.push_back(Random::Range(0, 100));
        EXPECT_EQ(first, again);
    }
    std::vector<std::string> lines;
    // Registered before the runtime is built, because the seed line is logged during construction.
    ScopedLogListener listener{[&lines](LogLevel, std::string_view text) { lines.emplace_back(text); }};
    Runtime rt{{.clock = ClockMode::FixedStep}};
    const std::string seed = std::to_string(Random::get_seed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("--seed " + seed), std::string::npos) << lines[0];
}

} // namespace
