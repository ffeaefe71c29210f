/*
 * Runs a VideoPlayer at ten fixed steps a second and checks its events, looping, seeking and the
 * reading of clip documents. Clips come from JSON with a length in seconds, and each frame moves
 * the player on by 0.1 s. Listeners collect the events, so the tests can compare their order and
 * number with the frames run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/media/MediaFormatError.h"
#include "engine/media/VideoPlayer.h"

using namespace qel::engine;

TEST(VideoPlayer, NotifiesStartAndEndAndStopsAtTheEnd)
{
    Runtime rt({.clock = ClockMode::FixedStep, .targetFrameRate = 10});
    auto& player = GameObject::Create("Screen").AddComponent<VideoPlayer>();
    player.clip = VideoClip::FromJson("Intro.video", R"({"length": 1.25, "width": 1280, "height": 720})");
    std::vector<std::string> heard;
    player.started.AddListener([&](VideoPlayer&) { heard.push_back("started"); });
    // Reads the time inside the callback, which shows what a listener sees at the end point.
    player.loopPointReached.AddListener([&](VideoPlayer& p) { heard.push_back("end at " + std::to_string(p.get_time())); });
    EXPECT_EQ(player.get_length(), 1.25);
    player.Play();
    player.Play(); // already playing: no second start
    // 12 frames are 1.2 s, just short of the 1.25 s length.
    rt.Run(12);
    EXPECT_EQ(heard, std::vector<std::string>{"started"});
    rt.Run(1);
    // The 13th step would reach 1.3, but the time is held at the length when the event fires.
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "end at 1.250000"}));
    EXPECT_FALSE(player.get_isPlaying());
    player.Play(); // from the end: over again
    // Playing again from the end rewinds within the call and counts as a new start.
    EXPECT_EQ(player.get_time(), 0);
    EXPECT_EQ(heard.back(), "started");
}

TEST(VideoPlayer, LoopsAndSeeks)
{
    Runtime rt({.clock = ClockMode::FixedStep, .targetFrameRate = 10});
    auto& player = GameObject::Create("Screen").AddComponent<VideoPlayer>();
    player.clip = VideoClip::FromJson("Loop.video", R"({"length": 1})");
    player.isLooping = true;
    int ends = 0;
    player.loopPointReached.AddListener([&](VideoPlayer&) { ++ends; });
    player.Play();
    // 2.5 s over a clip of 1 s passes the end twice and leaves 0.5 s of the third lap.
    rt.Run(25);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(player.get_isPlaying());
    EXPECT_NEAR(player.get_time(), 0.5, 1e-6);
    player.Pause();
    player.set_time(7);
    // A seek beyond the end is clamped to the length.
    EXPECT_EQ(player.get_time(), 1);
    player.set_time(0.25);
    rt.Run(3);
    // Still paused, so the three frames leave the sought time alone.
    EXPECT_EQ(player.get_time(), 0.25);
}

TEST(VideoClip, BadDocumentsNameTheKey)
{
    // In turn: a required key left out, a negative length, an unknown key, and a frame rate of
    // zero.
    for (auto [text, key] : {std::pair{R"({})", "length"}, std::pair{R"({"length": -1})", "length"},
                             std::pair{R"({"length": 2, "fps": 3})", "fps"}, std::pair{R"({"length": 2, "frameRate": 0})", "frameRate"}}) {
        try {
            VideoClip::FromJson("v.video", text);
            ADD_FAILURE() << text;
        } catch (const MediaFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
}
