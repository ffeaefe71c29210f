/*
 * Plays short timelines at 60 fixed steps a second and checks when clips are told to play and
 * pause, how the director's time moves, and how documents are parsed. The fixture reads OneClip
 * through a registry of clip types; when the director plays, MarkerClip creates a MarkerBehaviour,
 * which writes to the journal. The journal points at the fixture's records, and Said() reduces
 * these to their texts for comparing order. Frame counts stand for time throughout: 60 frames are
 * one second.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/media/MediaFormatError.h"
#include "engine/media/PlayableDirector.h"
#include "engine/media/TimelineAsset.h"

using namespace qel::engine;

namespace {

// What the clips of a test timeline were told, with the game time when they were told it.
struct Record {
    std::string what;
    double time;
};
// Behaviours get only a label from their clip, so this pointer is how they reach the running
// test's records. SetUp sets it before anything can play.
std::vector<Record>* journal = nullptr;

class MarkerBehaviour final : public PlayableBehaviour {
public:
    explicit MarkerBehaviour(std::string label) : label_(std::move(label)) {}
    void OnBehaviourPlay(const PlayableFrame&) override { journal->push_back({label_ + " play", Time::get_time()}); }
    void OnBehaviourPause(const PlayableFrame& frame) override
    {
        // Tells two endings apart: "pause" when the clip is left or the director pauses,
        // "pause(stop)" when the director is stopped and its graph goes away.
        journal->push_back({label_ + (frame.effectivePlayState == PlayState::Paused ? " pause" : " pause(stop)"), Time::get_time()});
    }

private:
    std::string label_;
};

class MarkerClip final : public PlayableAsset {
    // The listed fields, label and weight, can be set by name from a clip's "fields" object in a
    // document.
    QEL_CLASS(MarkerClip, (PlayableAsset), (label, weight), (), ())

    std::string label;
    // Keeps this value when the document gives none. The behaviour does not use it; the parsing
    // test reads it.
    float weight = 1;

    std::string_view GetTypeName() const override { return TypeName; }
    std::unique_ptr<PlayableBehaviour> CreateBehaviour(PlayableDirector&) const override
    {
        return std::make_unique<MarkerBehaviour>(label);
    }
};

// The clip covers seconds 1 to 2 of a timeline of 3 seconds, which leaves room before and after it
// for the jumps in the tests.
const char* OneClip = R"({"tracks": [{"name": "Steps", "clips": [
    {"type": "MarkerClip", "start": 1, "duration": 1, "fields": {"label": "step"}}]}], "duration": 3})";

class Timeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal = &records;
        // Must come before FromJson, which rejects a clip whose type is not registered.
        clipTypes.Register<MarkerClip>();
        director = &GameObject::Create("Director").AddComponent<PlayableDirector>();
        // Each test starts playback itself, so frame counts begin at its call to Play.
        director->playOnAwake = false;
        director->playableAsset = TimelineAsset::FromJson("Intro.playable", OneClip, clipTypes);
    }
    // Drops the times; tests that need them read records directly.
    std::vector<std::string> Said() const
    {
        std::vector<std::string> said;
        for (auto& r : records)
            said.push_back(r.what);
        return said;
    }

    // The runtime goes first, while the clips it tears down can still write to the journal.
    std::vector<Record> records;
    ClipTypeRegistry clipTypes;
    Runtime rt{{.clock = ClockMode::FixedStep, .targetFrameRate = 60}};
    PlayableDirector* director = nullptr;
};

} // namespace

TEST_F(Timeline, EnteringAClipNotifiesPlayOnceAtItsStart)
{
    director->Play();
    rt.Run(100); // 1.67 s: well inside the clip
    ASSERT_EQ(Said(), std::vector<std::string>{"step play"});
    EXPECT_GE(director->get_time(), 1.0);
    // The clip is entered in the first frame at or after 1 s, so at most one step of 1/60 late.
    // The 1e-9 allows for rounding in the summed steps.
    EXPECT_GE(records[0].time, 1.0 - 1e-9);
    EXPECT_LT(records[0].time, 1.0 + 1.0 / 60 + 1e-9);
    rt.Run(30); // leaves the clip at 2 s
    EXPECT_EQ(Said(), (std::vector<std::string>{"step play", "step pause"}));
    EXPECT_NEAR(records[1].time, 2.0, 1.0 / 60 + 1e-9);
}

TEST_F(Timeline, PausingInsideAndResumingNotifiesPauseThenPlayAgain)
{
    director->Play();
    // 75 frames are 1.25 s, inside the clip.
    rt.Run(75);
    director->Pause();
    const double pausedAt = director->get_time();
    rt.Run(60);
    // An exact comparison: a paused director must not move at all during these 60 frames.
    EXPECT_EQ(director->get_time(), pausedAt);
    EXPECT_EQ(director->get_state(), PlayState::Paused);
    director->Resume();
    // Checked without running a frame, so Resume has to notify the clip within the call.
    EXPECT_EQ(Said(), (std::vector<std::string>{"step play", "step pause", "step play"}));
    rt.Run(5);
    // The frames after resuming stay inside the clip and must not announce it again.
    EXPECT_EQ(Said().size(), 3u);
}

TEST_F(Timeline, JumpingPastTheClipNotifiesItsPause)
{
    director->Play();
    // 70 frames are 1.17 s, so the clip has been entered before the jump.
    rt.Run(70);
    director->set_time(2.5);
    rt.Frame();
    EXPECT_EQ(Said(), (std::vector<std::string>{"step play", "step pause"}));
    director->set_time(1.5); // back into it while playing: entered again
    rt.Frame();
    EXPECT_EQ(Said().back(), "step play");
}

TEST_F(Timeline, JumpingOverTheWholeClipTellsItNothing)
{
    director->Play();
    // Jumps before the first frame has run. Time goes from 2.5 to about 2.58 and is at no point
    // inside the clip.
    director->set_time(2.5);
    rt.Run(5);
    EXPECT_TRUE(records.empty());
}

TEST_F(Timeline, AClipThatPausesTheDirectorWhenEnteredIsToldPauseAtOnce)
{
    // Calls back into the director from within its own notification, so the director's state
    // changes while it is still handling the frame that entered the clip.
    class Pauser final : public PlayableBehaviour {
    public:
        explicit Pauser(PlayableDirector& d) : director_(d) {}
        void OnBehaviourPlay(const PlayableFrame&) override
        {
            journal->push_back({"play", Time::get_time()});
            director_.Pause();
        }
        void OnBehaviourPause(const PlayableFrame&) override { journal->push_back({"pause", Time::get_time()}); }

    private:
        PlayableDirector& director_;
    };
    struct PauserClip final : PlayableAsset {
        std::string_view GetTypeName() const override { return "Pauser"; }
        std::unique_ptr<PlayableBehaviour> CreateBehaviour(PlayableDirector& d) const override { return std::make_unique<Pauser>(d); }
    };
    // Built by hand instead of parsed, because PauserClip is local to this test and not
    // registered. Its clip also covers seconds 1 to 2.
    TimelineTrack track{"t", false, {TimelineClip{"p", 1, 1, std::make_shared<PauserClip>()}}};
    director->playableAsset = std::make_shared<TimelineAsset>("pausing", std::vector<TimelineTrack>{track});
    director->Play();
    rt.Run(90);
    EXPECT_EQ(Said(), (std::vector<std::string>{"play", "pause"}));
    EXPECT_EQ(director->get_state(), PlayState::Paused);
    // 90 frames would reach 1.5 s; staying within one step of 1 s shows that time stopped in the
    // frame that entered the clip.
    EXPECT_LT(director->get_time(), 1.0 + 1.0 / 60 + 1e-9);
}

TEST_F(Timeline, StoppingInsideTearsTheGraphDownAndRewinds)
{
    director->Play();
    rt.Run(70);
    director->Stop();
    // Stop notifies at once, and with a play state other than Paused, although the director itself
    // reads Paused afterwards.
    EXPECT_EQ(Said(), (std::vector<std::string>{"step play", "step pause(stop)"}));
    EXPECT_EQ(director->get_time(), 0);
    EXPECT_EQ(director->get_state(), PlayState::Paused);
}

TEST_F(Timeline, WrapModesAtTheEnd)
{
    director->extrapolationMode = DirectorWrapMode::None;
    director->Play();
    // 200 frames are 3.33 s, past the end at 3. With None the director stops by itself and goes
    // back to 0.
    rt.Run(200);
    EXPECT_EQ(director->get_state(), PlayState::Paused);
    EXPECT_EQ(director->get_time(), 0);

    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    rt.Run(200); // 3.33 s: one lap and into the second
    EXPECT_EQ(director->get_state(), PlayState::Playing);
    // One lap of 3 s is taken off: 3.333 - 3 = 0.333.
    EXPECT_NEAR(director->get_time(), 200.0 / 60 - 3, 1e-6);

    // Rewinds, so that the Hold run starts from 0 and not from the middle of the second lap.
    director->Stop();
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play();
    rt.Run(200);
    EXPECT_EQ(director->get_state(), PlayState::Playing);
    // Hold keeps the time exactly at the end while the state remains Playing.
    EXPECT_EQ(director->get_time(), 3);
}

TEST_F(Timeline, DocumentsAreReadWithDefaultsAndCheckedWithPaths)
{
    auto asset = TimelineAsset::FromJson("t", R"({"tracks": [{"clips": [
        {"type": "MarkerClip", "start": 0.5, "duration": 2, "name": "First", "fields": {"label": "a", "weight": 0.5}}]}]})",
                                         clipTypes);
    // The document gives no duration, so it comes from the end of the clip: 0.5 + 2.
    EXPECT_EQ(asset->get_duration(), 2.5);
    const TimelineClip& clip = asset->Tracks().at(0).clips.at(0);
    EXPECT_EQ(clip.displayName, "First");
    // A cast to a reference throws on a mismatch, so this also checks that the registry made the
    // right type.
    EXPECT_EQ(dynamic_cast<const MarkerClip&>(*clip.asset).weight, 0.5f);

    // A faulty document and a piece of text its error message must contain, in most cases the path
    // or key at fault.
    struct Bad {
        const char* text;
        const char* mentions;
    };
    for (const Bad& bad : {
             Bad{R"({"tracks": [{"clips": [{"type": "Nope", "start": 0, "duration": 1}]}]})", "tracks[0].clips[0].type"},
             Bad{R"({"tracks": [{"clips": [{"type": "MarkerClip", "start": "x", "duration": 1}]}]})", "tracks[0].clips[0].start"},
             Bad{R"({"tracks": [{"clips": [{"type": "MarkerClip", "start": 0, "duration": 1, "fields": {"colour": 1}}]}]})",
                 "tracks[0].clips[0].fields"},
             Bad{R"({"tracks": [{"clips": [{"type": "MarkerClip", "start": 0, "duration": 0}]}]})", "duration"},
             Bad{R"({"trucks": []})", "trucks"},
             Bad{R"([1, 2])", "expected an object"},
             Bad{R"({"tracks": )", "not valid JSON"},
         }) {
        try {
            TimelineAsset::FromJson("Bad.playable", bad.text, clipTypes);
            // Reached only if the document loaded without an error, which is a failure here.
            ADD_FAILURE() << "loaded " << bad.text;
        } catch (const MediaFormatError& e) {
            const std::string what = e.what();
            // The name given to FromJson must be in the message too, so that the reader can tell
            // which document is wrong.
            EXPECT_NE(what.find("Bad.playable"), std::string::npos) << what;
            EXPECT_NE(what.find(bad.mentions), std::string::npos) << what;
        }
    }
}
