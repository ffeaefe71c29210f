// The timeline bindings against a real director: the player bar on a [10, 20] s section (follow,
// end, restart, scrub, stop), the play/pause switch with its pose fix, the jump, and the step clip
// as a timeline document names it.
#include "ProcedureBindingFixture.h"
#include "bindings/QelBindTimeLineSlider.h"
#include "bindings/QelBindTimelineJump.h"
#include "bindings/QelBindTimelinePlay.h"
#include "engine/media/MediaFormatError.h"

namespace qel::testing {
namespace {

// The tolerances are built from this step: 1.5 * Frame is 0.025 s, and 2 * Frame / 10 is about
// 0.0033 of a slider that spans ten seconds.
constexpr double Frame = 1.0 / 60;
// Thirty seconds with no tracks: the section from 10 to 20 lies well inside, so the director can
// run past 20 without reaching its own end.
const char* Empty = R"({"duration": 30, "tracks": []})";

class TimelineBindingTest : public ProcedureBindingTest {
protected:
    template <class C>
    static C& Control(engine::GameObject& parent, const std::string& name)
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.get_transform().SetParent(&parent.get_transform(), false);
        return object.AddComponent<C>();
    }
};

class TimelineSliderTest : public TimelineBindingTest {
protected:
    // Leaves the bar already autoplaying, since T.auto is true, so the slider tests start from the
    // playing state. The controls are made and wired inside the settings callback, as children of
    // the bar's own object.
    void SetUp() override
    {
        director = &Director(Empty);
        root = &TableRoot("{ from = 10, to = 20, auto = true }");
        bar = &Add<QelBindTimeLineSlider>(root->get_gameObject(), "Bar", [this](QelBindTimeLineSlider& b) {
            // The order matters, as the values are taken by position: start of the section, end of
            // the section, autoplay flag.
            b.Paths = {"from", "to", "auto"};
            b.TimelinePlayable = director;
            slider = &Control<engine::Slider>(b.get_gameObject(), "Schedule");
            play = &Control<engine::Button>(b.get_gameObject(), "Play");
            pause = &Control<engine::Button>(b.get_gameObject(), "Pause");
            stop = &Control<engine::Button>(b.get_gameObject(), "Stop");
            b.ScheduleSlider = slider;
            b.PlayButton = play;
            b.PauseButton = pause;
            b.StopButton = stop;
        });
        runtime.Frame();
        root->UpdateView();
    }
    // Reads the Play button's own active flag; the button is hidden while the bar plays and shown
    // once it has ended.
    bool PlayShown() const { return play->get_gameObject().get_activeSelf(); }

    engine::PlayableDirector* director = nullptr;
    QelBindingRoot* root = nullptr;
    QelBindTimeLineSlider* bar = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* play = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* stop = nullptr;
};

TEST_F(TimelineSliderTest, FollowsTheSectionEndsPastItAndRestartsAtItsStart)
{
    // This line was logged during SetUp, which is where autoplay happened.
    EXPECT_TRUE(Logged("自动播放了"));
    EXPECT_TRUE(bar->IsPlaying());
    EXPECT_FALSE(PlayShown());
    director->set_time(15);
    runtime.Frame();
    // (15 - 10) / (20 - 10) is 0.5. The frame may also move the director on, by 1/60 s or about
    // 0.0017 of the slider, so two such steps are allowed.
    EXPECT_NEAR(slider->get_value(), 0.5, 2 * Frame / 10);

    // Just past the end: (20.01 - 10) / 10 would be 1.001, and the slider must show exactly 1.
    director->set_time(20.01);
    runtime.Frame();
    EXPECT_FLOAT_EQ(slider->get_value(), 1.f);
    EXPECT_TRUE(bar->IsEnd());
    EXPECT_FALSE(bar->IsPlaying());
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_TRUE(PlayShown());

    play->onClick.Invoke();
    EXPECT_TRUE(Logged("播放"));
    // Play after the end goes back to 10 instead of carrying on from 20.01. No frame has run since
    // the click, so the time can be compared exactly.
    EXPECT_DOUBLE_EQ(director->get_time(), 10);
    EXPECT_EQ(director->get_state(), engine::PlayState::Playing);
    EXPECT_FALSE(bar->IsEnd());
}

TEST_F(TimelineSliderTest, ScrubbingWhilePausedShowsThePoseAfterOneFrameOfPlayback)
{
    pause->onClick.Invoke();
    EXPECT_TRUE(Logged("暂停"));
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    // 0.25 of a ten-second section that starts at 10 is 12.5. The change takes effect at once,
    // since the time is checked before another frame runs.
    slider->set_value(0.25f);
    EXPECT_DOUBLE_EQ(director->get_time(), 12.5);
    EXPECT_EQ(director->get_state(), engine::PlayState::Playing) << "resumed to show the pose";
    // The resumed playback is pending work that needs frames to show the pose and pause again.
    RunFrames(2);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    // The pose may be up to one and a half frames late, so 12.5 to 12.525 is accepted; a playback
    // that kept running for both frames would land beyond that.
    EXPECT_GE(director->get_time(), 12.5);
    EXPECT_LE(director->get_time(), 12.5 + 1.5 * Frame);
    // Dragged to the end while paused: ended.
    slider->set_value(1);
    // No frame runs after the drag, so the end has to be noticed in the slider's change itself and
    // not by following the director.
    EXPECT_TRUE(bar->IsEnd());
}

TEST_F(TimelineSliderTest, StopEndsAtTheStartAndAutoplayOffPausesAtTheStart)
{
    director->set_time(14);
    runtime.Frame();
    stop->onClick.Invoke();
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->get_time(), 10);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.f);
    // IsEnd tells that playback has finished, not where the director stands: here it is true with
    // the time back at 10.
    EXPECT_TRUE(bar->IsEnd());
    EXPECT_TRUE(PlayShown());

    // Autoplay again after the end starts over from the start.
    root->UpdateView();
    EXPECT_TRUE(bar->IsPlaying());
    EXPECT_DOUBLE_EQ(director->get_time(), 10);

    // This changes the table alone; the bar learns of it in the next UpdateView.
    Lua("T.auto = false");
    root->UpdateView();
    EXPECT_TRUE(Logged("没有自动播放"));
    RunFrames(2); // the slider put back to 0 shows the start pose for one frame
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_NEAR(director->get_time(), 10, 1.5 * Frame);
    EXPECT_FALSE(bar->IsPlaying());
    // Fewer than three values: nothing.
    Lua("T.to = nil; T.auto = true");
    root->UpdateView();
    // With T.to gone, autoplay being on again is not enough: the bar stays stopped as the pass
    // before left it.
    EXPECT_FALSE(bar->IsPlaying());
}

// Takes one switch through three passes: run matches BoolValue and plays, run differs and pauses,
// then the pose fix plays briefly and pauses again. The order matters, because the fix is tried
// from the paused state.
TEST_F(TimelineBindingTest, PlaySwitchPlaysPausesAndFixesThePose)
{
    engine::PlayableDirector& director = Director(Empty);
    QelBindingRoot& root = TableRoot("{ run = true }");
    auto& play = Add<QelBindTimelinePlay>(root.get_gameObject(), "Switch", [&](QelBindTimelinePlay& p) {
        p.Path = "run";
        p.CheckType = EmCheckType::Bool;
        p.BoolValue = true;
        p.TimelinePlayable = &director;
    });
    runtime.Frame();
    root.UpdateView();
    EXPECT_TRUE(Logged("TimeLinePlaySwitch"));
    EXPECT_EQ(director.get_state(), engine::PlayState::Playing);
    Lua("T.run = false");
    root.UpdateView();
    EXPECT_TRUE(Logged("TimeLinePause"));
    RunFrames(2);
    EXPECT_EQ(director.get_state(), engine::PlayState::Paused) << "the pending play-again was stopped";

    // T.run is still false here, so this flag alone turns the next pass from a plain pause into a
    // pose fix.
    Lua("T.mIsFixState = true");
    // Taken before the pass, so that the last check measures the whole advance made by the fix.
    const double at = director.get_time();
    root.UpdateView();
    EXPECT_TRUE(play.IsFixing());
    // The fix does not play straight away: one frame later the director is still paused, and the
    // waits below then see it play and pause again.
    RunFrames(1);
    EXPECT_EQ(director.get_state(), engine::PlayState::Paused);
    ASSERT_TRUE(RunUntil([&] { return director.get_state() == engine::PlayState::Playing; }, 5));
    EXPECT_TRUE(Logged("修正了"));
    ASSERT_TRUE(RunUntil([&] { return director.get_state() == engine::PlayState::Paused; }, 10));
    EXPECT_FALSE(play.IsFixing());
    // The fix moves the director by about 0.05 s, which is three frames of 1/60 s; with the
    // tolerance, 0.025 to 0.075 s passes.
    EXPECT_NEAR(director.get_time() - at, 0.05, 1.5 * Frame);
}

TEST_F(TimelineBindingTest, JumpMovesOnlyWithEquals)
{
    const struct {
        EmCheckType type;
        bool moves;
    } cases[] = {{EmCheckType::Equals, true}, {EmCheckType::Greater, false}};
    for (const auto& c : cases) {
        // Without this, the line logged by the Equals case would still be found in the Greater
        // case, where it must be absent.
        log.clear();
        engine::PlayableDirector& director = Director(Empty);
        // The director plays beforehand, so a paused state afterwards can be put down to the jump.
        director.Play();
        QelBindingRoot& root = TableRoot("{ at = 3 }");
        Add<QelBindTimelineJump>(root.get_gameObject(), "Jump", [&](QelBindTimelineJump& j) {
            j.Path = "at";
            j.CheckType = c.type;
            j.Timeline = &director;
        });
        runtime.Frame();
        root.UpdateView();
        // Comparing with c.moves checks both directions: Equals must pause at 3, while Greater
        // must leave the director playing and its time different from 3.
        EXPECT_EQ(director.get_state() == engine::PlayState::Paused, c.moves);
        EXPECT_EQ(director.get_time() == 3, c.moves);
        EXPECT_EQ(Logged("3TimeLinePoint"), c.moves);
        // Both objects go before the next case, so an earlier binding or director cannot take part
        // in it.
        engine::Object::DestroyImmediate(&root.get_gameObject());
        engine::Object::DestroyImmediate(&director.get_gameObject());
    }
}

TEST_F(TimelineBindingTest, StepClipFieldsAreCheckedAndAnEmptyNameRaisesNothing)
{
    // EXPECT_THROW checks the type but cannot see the message, so the inner handler checks the
    // text and throws the same error on.
    EXPECT_THROW(
        {
            try {
                engine::TimelineAsset::FromJson("Bad.playable", R"({"tracks": [{"clips": [{"type": "TimelinePlayableAsset",
                    "start": 0, "duration": 1, "fields": {"Step": "S1"}}]}]})",
                                                clipTypes);
            } catch (const engine::MediaFormatError& e) {
                EXPECT_NE(std::string(e.what()).find("TimelinePlayableAsset has no field \"Step\""), std::string::npos) << e.what();
                throw;
            }
        },
        engine::MediaFormatError);
    engine::PlayableDirector& director = Director(R"({"tracks": [{"clips": [{"type": "TimelinePlayableAsset",
        "start": 0, "duration": 1, "fields": {"FunctionName": "", "StepIndex": 4}}]}]})");
    // Counted after the director is made, so anything logged while loading the document does not
    // matter.
    const std::size_t before = log.size();
    director.Play();
    // The clip covers 0 to 1 s, so the director is inside it from the start and stays there for
    // these three frames.
    RunFrames(3);
    EXPECT_EQ(log.size(), before) << "no step named, nothing logged or raised";
    EXPECT_EQ(director.get_state(), engine::PlayState::Playing);
}

} // namespace
} // namespace qel::testing
