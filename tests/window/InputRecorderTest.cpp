// The recorder against the input script it writes: a scripted run's input, recorded and played
// back through a fresh runtime, gives the same input state and the same clocks in every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/Screen.h"
#include "window/InputRecorder.h"

using namespace qel::engine;

namespace {

namespace fs = std::filesystem;

// What one frame saw once its input was in: the input state and the three clock readings that a
// playback has to reproduce.
struct Seen {
    InputState state;
    double deltaTime;
    double realTime;
    std::int64_t wallClock;
};

// Compares with no tolerance, so positions must survive the trip through the recording exactly.
// Touches are matched by index, which makes their order count too.
bool SameState(const InputState& a, const InputState& b)
{
    // The loop below indexes both lists by a's size, so unequal sizes have to be ruled out first.
    if (a.touches.size() != b.touches.size())
        return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i)
        if (a.touches[i].fingerId != b.touches[i].fingerId || a.touches[i].position != b.touches[i].position ||
            a.touches[i].deltaPosition != b.touches[i].deltaPosition ||
            a.touches[i].phase != b.touches[i].phase)
            return false;
    return a.mousePosition == b.mousePosition && a.mouseButtons == b.mouseButtons && a.keys == b.keys &&
           a.scrollDelta == b.scrollDelta && a.windowClosed == b.windowClosed;
}

// Runs frames on a runtime fed by source, noting what every frame saw after its input.
std::vector<Seen> Play(Runtime& runtime, std::unique_ptr<InputSource> source, int frames)
{
    // Both runs get the same screen size, so that a difference in input can't come from the
    // screen.
    Screen::SetSize(800, 600);
    Input::Install(runtime, std::move(source));
    std::vector<Seen> seen;
    // One past the input's own order, so the note is taken after the frame's input has been
    // applied. The callback refers to the local list, so a runtime passed in here must not run
    // further frames once Play has returned.
    runtime.AddFrameSystem(Input::FrameOrder + 1, [&] {
        seen.push_back({Input::Current(), runtime.UnscaledDeltaTime(), runtime.Now().realTime,
                        runtime.WallClockMilliseconds()});
    });
    runtime.Run(frames);
    return seen;
}

class InputRecorderTest : public ::testing::Test {
protected:
    ~InputRecorderTest() override { fs::remove(file_); }
    // The process id keeps test processes running at the same time from writing to one file.
    fs::path file_ = fs::temp_directory_path() / ("qel-recording-" + std::to_string(::getpid()) + ".jsonl");
};

TEST_F(InputRecorderTest, ARecordingPlaysBackTheSameInputAndClocksFrameByFrame)
{
    // Runs past the last scripted action, the close in frame 20, so the frames after it are
    // compared as well.
    constexpr int Frames = 24;
    // 2027-01-01, well away from the machine's clock.
    constexpr std::int64_t WallClock = 1798761600000;
    // The actions overlap on purpose of coverage: the drag that begins in frame 5 is still going
    // when keys are pressed in frames 6 and 7. The fractional x of 10.25 checks that positions
    // aren't rounded.
    const char* script = R"({"frame": 2, "action": "move", "x": 10.25, "y": 20}
{"frame": 3, "action": "click", "x": 100, "y": 50, "button": 1}
{"frame": 5, "action": "drag", "x": 300, "y": 300, "offset": [-40, 13], "frames": 3}
{"frame": 6, "action": "key", "key": "Space"}
{"frame": 7, "action": "key_down", "key": "LeftShift"}
{"frame": 8, "action": "scroll", "y": -3}
{"frame": 9, "action": "key_up", "key": "LeftShift"}
{"frame": 12, "action": "touch_begin", "finger": 2, "x": 5, "y": 6}
{"frame": 13, "action": "touch_move", "finger": 2, "x": 50, "y": 60}
{"frame": 15, "action": "touch_end", "finger": 2}
{"frame": 16, "action": "tap", "x": 7, "y": 8}
{"frame": 20, "action": "close"}
)";
    std::vector<Seen> recorded;
    std::uint64_t seed = 0;
    {
        // The real-time clock, so that the steps are the machine's and not round numbers.
        Runtime runtime({.clock = ClockMode::RealTime, .targetFrameRate = 240, .wallClockAtStart = WallClock});
        // No seed was given in the options, so the one the runtime chose is read back and handed
        // to the recorder for the file's first line.
        seed = runtime.Random().Seed();
        recorded = Play(runtime,
                        std::make_unique<qel::window::InputRecorder>(InputScript::Parse(script, "learner.jsonl"), file_,
                                                                     seed, WallClock),
                        Frames);
    }
    std::ifstream in(file_);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(nlohmann::json::parse(first), (nlohmann::json{{"seed", seed}, {"wall_clock", WallClock}}));

    auto replay = InputScript::Load(file_);
    ASSERT_EQ(replay->Seed(), seed);
    // The recording holds one clock entry for each frame run, 24 here.
    ASSERT_EQ(replay->Clock().size(), static_cast<std::size_t>(Frames));
    // Everything the options need is taken from replay here, before Play takes ownership of it
    // below. The recorded clock supplies the steps, although the mode is FixedStep.
    Runtime runtime({.clock = ClockMode::FixedStep,
                     .seed = replay->Seed(),
                     .replayedClock = replay->Clock(),
                     .wallClockAtStart = replay->WallClock()});
    EXPECT_EQ(runtime.Random().Seed(), seed);
    const std::vector<Seen> played = Play(runtime, std::move(replay), Frames);
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_TRUE(SameState(played[i].state, recorded[i].state)) << "frame " << i + 1;
        // Exact equality of doubles is meant: the recorded steps are to be reused, not
        // approximated.
        EXPECT_EQ(played[i].deltaTime, recorded[i].deltaTime) << "frame " << i + 1;
        EXPECT_EQ(played[i].realTime, recorded[i].realTime) << "frame " << i + 1;
        EXPECT_EQ(played[i].wallClock, recorded[i].wallClock) << "frame " << i + 1;
    }
    // The script did act: a button, a touch and the close were all seen.
    EXPECT_TRUE(recorded[2].state.mouseButtons[1]);
    // Index i holds frame i + 1, so this is frame 13, between the touch's begin in 12 and its end
    // in 15. The final entry below is frame 24, where the close from frame 20 still shows.
    EXPECT_EQ(recorded[12].state.touches.size(), 1u);
    EXPECT_TRUE(recorded.back().state.windowClosed);
}

TEST_F(InputRecorderTest, AFileThatCannotBeWrittenIsNamed)
{
    const fs::path missing = fs::temp_directory_path() / "qel-no-such-folder" / "run.jsonl";
    try {
        // The constructor itself must raise the error, so no frame is run and a null source will
        // do.
        qel::window::InputRecorder recorder(nullptr, missing, 1, std::nullopt);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

} // namespace
