// The video bar: times shown as mm:ss (a 125.7 s video reads "02:05"), passes play and pause, the
// buttons, the slider following the video and seeking it while pressed, and the end: buttons
// back to play and the function, fetched when the bar started, called once without arguments.
#include "../engine/ui/UiTestScene.h"
#include "MediaBindingFixture.h"
#include "bindings/QelBindPlayMovie.h"
#include "engine/media/EventReceivers.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

// Follows a video bar from its time format up to real pointer input on its slider. Most tests use
// a fixture that wires a bar to a video player and separate controls, then act through view
// passes, button clicks or direct calls and read the state back from the video, texts and buttons.
// The slider works both ways: it shows the video's position, but while pressed it holds its own
// value and sets the video's time instead. One test builds its own UI scene, because there the
// press has to arrive through the pointer.
TEST(QelBindPlayMovieFormat, WholeSecondsAsMinutesAndSeconds)
{
    // Fractions are cut off, not rounded, so 59.99 stays at 00:59. Minutes do not roll over into
    // hours: 6000 seconds read 100:00.
    const std::vector<std::pair<double, std::string>> cases{
        {0, "00:00"}, {59.99, "00:59"}, {60, "01:00"}, {125.7, "02:05"}, {3599.5, "59:59"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(QelBindPlayMovie::FormatTime(seconds), text) << seconds;
}

class QelBindPlayMovieTest : public MediaBindingTest {
protected:
    void SetUp() override
    {
        // Must run before the bar starts, because the function is fetched then. The '#' form
        // counts the arguments passed, nil ones included, so a call without arguments records
        // done:0.
        Lua("function T.done(...) calls[#calls + 1] = 'done:' .. select('#', ...) end T.playing = 1");
        // Kept inactive until playOnAwake is cleared and the clip is set; otherwise the player
        // could wake with its default settings.
        engine::GameObject& screen = Inactive("Screen", &TableRoot().get_gameObject());
        video = &screen.AddComponent<engine::VideoPlayer>();
        video->playOnAwake = false;
        video->clip = std::make_shared<engine::VideoClip>("Intro", 125.7, 0, 0, 25);
        screen.SetActive(true);
        bar = &Add<QelBindPlayMovie>("Bar", [this](QelBindPlayMovie& b) {
            b.Path = "playing";
            b.NumberValue = 1;
            b.FunctionName = "done";
            b.m_VideoPlayer = *video;
            b.slider_Process = Control<engine::Slider>("Progress");
            b.btn_Play = Control<engine::Button>("Play");
            b.btn_Pause = Control<engine::Button>("Pause");
            b.btn_ReStart = Control<engine::Button>("Restart");
            b.txt_CurrentTime = Control<engine::Text>("Current");
            b.txt_TotalTime = Control<engine::Text>("Total");
        });
        // Lets the bar start, which fetches the function and fills in the texts the first test
        // reads.
        runtime.Frame();
    }

    template <class C>
    C& Control(const std::string& name)
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.AddComponent<engine::RectTransform>();
        return object.AddComponent<C>();
    }

    // Reads the button's own active switch, which the bar flips to swap play and pause.
    bool Shown(const engine::Ref<engine::Button>& button) const { return button->get_gameObject().get_activeSelf(); }

    engine::VideoPlayer* video = nullptr;
    QelBindPlayMovie* bar = nullptr;
};

TEST_F(QelBindPlayMovieTest, TheBarStartsPausedWithTheTotalTime)
{
    EXPECT_EQ(bar->txt_TotalTime->text, "02:05");
    EXPECT_EQ(bar->txt_CurrentTime->text, "00:00");
    EXPECT_TRUE(Shown(bar->btn_Play));
    EXPECT_FALSE(Shown(bar->btn_Pause));
    EXPECT_FALSE(video->get_isPlaying());
}

TEST_F(QelBindPlayMovieTest, PassesPlayAndPauseAndTheBarFollowsTheVideo)
{
    // T.playing is 1 from the set-up and equals NumberValue, so the check passes and the video
    // plays; the 0 set further down fails it and pauses.
    TableRoot().UpdateView();
    EXPECT_TRUE(video->get_isPlaying());
    EXPECT_TRUE(Shown(bar->btn_Pause));
    EXPECT_FALSE(Shown(bar->btn_Play));
    video->set_time(65.5);
    runtime.Frame();
    EXPECT_EQ(bar->txt_CurrentTime->text, "01:05");
    // 65.5 of 125.7 seconds puts the slider at about 0.521.
    EXPECT_NEAR(bar->slider_Process->get_value(), 65.5 / 125.7, 1e-3);

    Lua("T.playing = 0");
    TableRoot().UpdateView();
    EXPECT_FALSE(video->get_isPlaying());
    EXPECT_TRUE(Shown(bar->btn_Play));
}

TEST_F(QelBindPlayMovieTest, TheEndShowsPlayAndCallsTheFunctionOnceWithoutArguments)
{
    Lua("function T.done() calls[#calls + 1] = 'replaced' end"); // fetched when the bar started, not later
    bar->btn_Play->onClick.Invoke();
    // Leaves 0.2 seconds to play, so the run of one second goes past the end and gives a second
    // call time to show up.
    video->set_time(125.5);
    RunFor(1);
    EXPECT_EQ(Calls(), (Strings{"done:0"}));
    EXPECT_TRUE(Shown(bar->btn_Play));
    EXPECT_FALSE(Shown(bar->btn_Pause));
    bar->btn_ReStart->onClick.Invoke();
    EXPECT_TRUE(video->get_isPlaying());
    EXPECT_LT(video->get_time(), 0.01);
}

TEST_F(QelBindPlayMovieTest, APressedSliderSeeksAndHoldsTheBarUntilATenthOfASecondAfterTheRelease)
{
    bar->btn_Play->onClick.Invoke();
    // Set before the press, because the press seeks to where the slider stands: 0.5 * 125.7 =
    // 62.85.
    bar->slider_Process->set_value(0.5f);
    bar->SliderPointerDown();
    EXPECT_TRUE(bar->IsMouseClick);
    EXPECT_FALSE(video->get_isPlaying());
    EXPECT_NEAR(video->get_time(), 62.85, 1e-3);
    // The video still stands at 62.85, so a bar that followed it would pull the slider back to 0.5
    // in the next frame.
    bar->slider_Process->set_value(0.25f);
    runtime.Frame();
    EXPECT_FLOAT_EQ(bar->slider_Process->get_value(), 0.25f); // not pulled back while held

    bar->SliderPointerUp();
    EXPECT_TRUE(video->get_isPlaying());
    // The release seeks once more, to the slider's new place: 0.25 * 125.7 = 31.425.
    EXPECT_NEAR(video->get_time(), 31.425, 1e-3);
    const double released = engine::Time::get_time();
    // The hold outlasts the release for a moment; the limit of one second keeps the loop from
    // hanging if it is never let go.
    while (bar->IsMouseClick && engine::Time::get_time() < released + 1)
        runtime.Frame();
    EXPECT_GE(engine::Time::get_time() - released, 0.1 - 1e-9);
    EXPECT_LT(engine::Time::get_time() - released, 0.1 + FrameSeconds + 1e-9);
}

TEST_F(QelBindPlayMovieTest, APressSoonAfterAReleaseIsHeldUntilItsOwnRelease)
{
    bar->SliderPointerDown();
    bar->SliderPointerUp();
    runtime.Frame();
    bar->SliderPointerDown();
    // Runs well past the tenth of a second after the first release. The end of that hold must not
    // clear the new press, which has had no release.
    RunFor(0.5);
    EXPECT_TRUE(bar->IsMouseClick);
}

TEST(QelBindPlayMovieSlider, PressingAndReleasingTheSliderSeeksThroughTheBar)
{
    engine::test::UiTestScene ui;
    auto& slider = ui.Add<engine::Slider>("Progress", {960, 540}, {400, 20});
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    // Inactive until the video and slider are set, so the bar finds both when it starts and can
    // hook itself to the slider.
    screen.SetActive(false);
    auto& video = screen.AddComponent<engine::VideoPlayer>();
    video.clip = std::make_shared<engine::VideoClip>("Intro", 100, 0, 0, 25);
    auto& bar = screen.AddComponent<QelBindPlayMovie>();
    bar.m_VideoPlayer = video;
    bar.slider_Process = slider;
    screen.SetActive(true);
    ui.Frame();

    // The slider is 400 wide and centred on 960, so it runs from 760 to 1160; (1060 - 760) / 400 =
    // 0.75, or 75 seconds of the 100 second clip.
    ui.MoveTo({1060, 540}); // three quarters along
    ui.next.mouseButtons[0] = true;
    ui.Frame();
    EXPECT_TRUE(bar.IsMouseClick);
    EXPECT_FALSE(video.get_isPlaying());
    EXPECT_NEAR(video.get_time(), 75, 0.5);
    ui.next.mouseButtons[0] = false;
    ui.Frame();
    EXPECT_TRUE(video.get_isPlaying());

    // Only the bar component goes; the slider stays under the pointer and still receives the next
    // press.
    engine::Object::DestroyImmediate(&bar);
    int errors = 0;
    // Made just before the press, so errors logged earlier are not counted.
    const engine::ScopedLogListener listener([&](engine::LogLevel level, std::string_view) { errors += level == engine::LogLevel::Error; });
    ui.next.mouseButtons[0] = true;
    ui.Frame();
    EXPECT_EQ(errors, 0); // the destroyed bar left the slider's trigger
}

TEST_F(QelBindPlayMovieTest, TheSliderCallsReachTheBarByName)
{
    engine::AnimationEvent press;
    press.functionName = "SliderPointerDown";
    // The result counts the receivers reached, here the bar alone.
    EXPECT_EQ(engine::EventReceivers::Default().Send(bar->get_gameObject(), press), 1);
    EXPECT_TRUE(bar->IsMouseClick);
}

TEST_F(QelBindPlayMovieTest, ABarWithoutAVideoPlayerSaysSoAndDoesNothing)
{
    // Only Path is set, so the pass and the press below run on a bar with no video, slider,
    // buttons or texts.
    auto& lonely = Add<QelBindPlayMovie>("Lonely", [](QelBindPlayMovie& b) { b.Path = "playing"; });
    runtime.Frame();
    EXPECT_TRUE(Logged("QelBindPlayMovie on T/Lonely has no m_VideoPlayer set; the bar shows nothing"));
    EXPECT_NO_THROW(TableRoot().UpdateView());
    EXPECT_NO_THROW(lonely.SliderPointerDown());
}

} // namespace
} // namespace qel::testing
