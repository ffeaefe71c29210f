#include "app/RunProfile.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "script/LuaLoader.h"

namespace {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BurnCpu(double ms)
{
    const double until = ThreadCpuMs() + ms;
    while (ThreadCpuMs() < until) {
    }
}

} // namespace

// The first and last quarter of the frames are left out; the median and the 95th percentile are
// nearest ranks of the rest.
TEST(RunProfile, MiddleHalfOfTheFrames)
{
    std::vector<double> twentyInTheMiddle(10, 500.0);
    for (int v = 20; v >= 1; --v)
        twentyInTheMiddle.push_back(v);
    twentyInTheMiddle.insert(twentyInTheMiddle.end(), 10, 500.0);
    const struct {
        std::vector<double> frames;
        double median, p95;
        std::size_t kept;
    } cases[] = {
        {{100, 100, 1, 2, 3, 4, 100, 100}, 2, 4, 4},
        {{50, 9, 7, 8, 60}, 8, 9, 3}, // five frames: one left out at each end
        {twentyInTheMiddle, 10, 19, 20},
    };
    for (const auto& c : cases) {
        const auto spread = qel::RunProfile::MiddleHalf(c.frames);
        ASSERT_TRUE(spread) << c.frames.size();
        EXPECT_EQ(spread->median, c.median) << c.frames.size();
        EXPECT_EQ(spread->p95, c.p95) << c.frames.size();
        EXPECT_EQ(spread->frames, c.kept) << c.frames.size();
    }
    EXPECT_FALSE(qel::RunProfile::MiddleHalf({1, 2, 3}));
}

// A frame counts the CPU time of the player's thread: a busy frame its work, a frame that
// sleeps almost nothing.
TEST(RunProfile, FramesCountTheirCpuTimeNotTheirWaits)
{
    qel::RunProfile profile;
    for (int i = 0; i < 4; ++i)
        profile.TimeFrame([i] {
            if (i % 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            else
                BurnCpu(30);
        });
    const auto json = profile.Json();
    EXPECT_EQ(json["frames"], 4);
    // The middle half is frames 2 (asleep) and 3 (busy).
    EXPECT_LT(json["frame_cpu_middle_half"]["median_ms"].get<double>(), 10);
    EXPECT_GE(json["frame_cpu_middle_half"]["p95_ms"].get<double>(), 30);
    EXPECT_GE(json["cpu_ms"].get<double>(), 60);
    EXPECT_GE(json["wall_ms"].get<double>(), 120);
    EXPECT_GT(json["peak_rss_kb"].get<long>(), 0);
}

// The start-up is timed at the first call of Main:Start() while the profile lives, and only then.
TEST(RunProfile, StartUpIsTimedAtTheFirstMainStart)
{
    {
        qel::RunProfile profile;
        EXPECT_TRUE(profile.Json()["startup_ms"].is_null());
        ASSERT_TRUE(qel::LuaLoader::OnMainStart);
        qel::LuaLoader::OnMainStart();
        const double first = profile.Json()["startup_ms"].get<double>();
        const double sinceStart = std::chrono::duration<double, std::milli>(qel::RunProfile::Clock::now() -
                                                                            qel::RunProfile::ProcessStart())
                                      .count();
        // The exec and the dynamic loader count too: the start-up begins before the first code.
        const double loader = profile.Json()["loader_ms"].get<double>();
        EXPECT_GT(loader, 0);
        EXPECT_GT(first, loader);
        EXPECT_LE(first, sinceStart);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        qel::LuaLoader::OnMainStart();
        EXPECT_EQ(profile.Json()["startup_ms"].get<double>(), first);
    }
    EXPECT_FALSE(qel::LuaLoader::OnMainStart);
}

TEST(RunProfile, AProfileThatCannotBeWrittenNamesItsFile)
{
    const auto file = std::filesystem::temp_directory_path() / "qel-no-such-folder" / "profile.json";
    qel::RunProfile profile;
    try {
        profile.Write(file);
        FAIL() << "written into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write the profile '" + file.string() + "'"), std::string::npos)
            << e.what();
    }
}
