/*
 * Steps the Animation and Animator components through fixed 0.1 s frames and checks which clip
 * events fire, in which frame, and where the play heads stand. The fixture makes a runtime and one
 * object with an EventSink, and each of its tests adds a player to that same object so that events
 * find the sink's methods by name. Clips and controllers come mostly from inline JSON, and
 * expected frames follow from start time, speed and frame length. The last test needs no runtime,
 * as it only parses faulty controller documents.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/EventReceivers.h"
#include "engine/media/MediaFormatError.h"

using namespace qel::engine;

namespace {

// Receives the events that the tests' clips call.
class EventSink final : public Component {
    // Only the methods in this list can be found by an event. Their signatures differ on purpose:
    // text, nothing, an int and a float, so each one shows which of the event's parameters is
    // passed on.
    QEL_CLASS(EventSink, (Component), (OnAnimationEvent, AnimatorEnd, Footstep, Weight), (), ())

    void OnAnimationEvent(const std::string& param) { heard.push_back("OnAnimationEvent(" + param + ") at " + Now()); }
    void AnimatorEnd() { heard.push_back("AnimatorEnd at " + Now()); }
    void Footstep(int foot) { heard.push_back("Footstep(" + std::to_string(foot) + ")"); }
    // The cast drops the fraction, so 70 is recorded as "70" and not as "70.000000".
    void Weight(float kg) { heard.push_back("Weight(" + std::to_string(static_cast<int>(kg)) + ")"); }
    // Not described: an event naming it finds no receiver.
    void Hidden() { heard.push_back("Hidden"); }

    std::vector<std::string> heard;

private:
    // The frame count stands in for the time, so an expected string also pins the exact frame in
    // which the event fired.
    static std::string Now() { return std::to_string(Time::get_frameCount()); }
};

class Animations : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the same class is registered with Default()
    // repeatedly within one process.
    void SetUp() override { EventReceivers::Default().Register<EventSink>(); }

    // Ten frames a second makes every frame 0.1 s, and the frame counts in the tests rest on that.
    // Members are built in order of declaration, so the runtime exists before the object, and the
    // object before its sink.
    Runtime rt{{.clock = ClockMode::FixedStep, .targetFrameRate = 10}};
    GameObject& object = GameObject::Create("Heart");
    EventSink& sink = object.AddComponent<EventSink>();
};

} // namespace

TEST_F(Animations, ALegacyClipEventCallsTheNamedMethodWithItsText)
{
    auto& animation = object.AddComponent<Animation>();
    // The second event sits exactly at the clip's length, 0.95 s. No frame lands there: the head
    // goes from 0.9 to 1.0 in frame 10, so the event must fire on the way past the end.
    animation.clips.push_back(AnimationClip::FromJson("Open.anim", R"({"name": "Open", "length": 0.95, "events": [
        {"time": 0.45, "functionName": "OnAnimationEvent", "stringParameter": "valve"},
        {"time": 0.95, "functionName": "Footstep", "intParameter": 2}]})"));
    ASSERT_TRUE(animation.GetClip("Open"));
    ASSERT_TRUE(animation.Play("Open"));
    // Four frames bring the head to 0.4 s, just short of the first event.
    rt.Run(4);
    EXPECT_TRUE(sink.heard.empty());
    rt.Frame(); // the head passes 0.45 s in frame 5
    EXPECT_EQ(sink.heard, std::vector<std::string>{"OnAnimationEvent(valve) at 5"});
    rt.Run(5); // the end event fires as the clip ends; a Once clip then stops and rewinds
    EXPECT_EQ(sink.heard.back(), "Footstep(2)");
    EXPECT_FALSE(animation.IsPlaying("Open"));
    EXPECT_EQ(animation.GetState("Open")->time, 0);
    // Ten more frames show that the stopped clip does not fire its events again.
    rt.Run(10);
    EXPECT_EQ(sink.heard.size(), 2u);
}

TEST_F(Animations, StateSpeedAndTimeSetBeforePlayAreUsed)
{
    auto& animation = object.AddComponent<Animation>();
    auto clip = AnimationClip::FromJson("Beat", R"({"length": 2, "wrapMode": "Loop",
        "events": [{"time": 1.5, "functionName": "Weight", "floatParameter": 70}]})");
    animation.AddClip(clip, "Beat");
    AnimationState* state = animation.GetState("Beat");
    ASSERT_NE(state, nullptr);
    // The state exists as soon as the clip is added, so it can be changed before Play, which must
    // not reset it. Speed 2 moves the head 0.2 s a frame.
    state->speed = 2;
    state->time = 1.0;
    animation.Play("Beat");
    rt.Run(3); // 1.0 + 3 * 0.2 = 1.6: past the event
    EXPECT_EQ(sink.heard, std::vector<std::string>{"Weight(70)"});
    // Ten frames add 2.0 s, exactly one lap: from 1.6 the head wraps at 2 and returns to 1.6,
    // passing 1.5 once.
    rt.Run(10); // another lap: the event again
    EXPECT_EQ(sink.heard.size(), 2u);
    EXPECT_TRUE(animation.get_isPlaying());
    EXPECT_FALSE(animation.Play("Missing"));
}

TEST_F(Animations, AnEventWithoutAReceiverIsLogged)
{
    std::vector<std::string> errors;
    ScopedLogListener listen([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    auto& animation = object.AddComponent<Animation>();
    // This clip is built in code and assigned as the default, which is what Play without a name
    // starts.
    animation.clip = std::make_shared<AnimationClip>("Blink", 0.3);
    animation.clip->AddEvent({0.1, "Hidden"});
    animation.Play();
    // The head runs to 0.3 s and passes the event at 0.1 s once, hence exactly one error. The
    // message must name both the method and the object.
    rt.Run(3);
    EXPECT_TRUE(sink.heard.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Hidden\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Heart"), std::string::npos) << errors[0];
}

namespace {

// Pump runs at speed 0.5, so its 2 s clip takes 4 s when the animator's own speed is 1, and its
// event lies exactly at the clip's end. Face gives no defaultState and is expected to start in its
// first state, Empty, which has no clip.
const char* HeartController = R"({
  "clips": [{"name": "Idle", "length": 1, "wrapMode": "Loop"},
            {"name": "Pump", "length": 2, "events": [{"time": 2, "functionName": "AnimatorEnd"}]}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "Idle"}, {"name": "Pump", "clip": "Pump", "speed": 0.5}]},
    {"name": "Face", "states": [{"name": "Empty"}]}]})";

} // namespace

TEST_F(Animations, AnAnimatorPlaysStatesByNameFromANormalisedTime)
{
    auto& animator = object.AddComponent<Animator>();
    animator.runtimeAnimatorController = AnimatorController::FromJson("Heart.controller", HeartController);
    EXPECT_EQ(animator.get_layerCount(), 2);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(1).IsName("Empty"));
    // After 1.5 s the looping 1 s clip reports 0.5, so normalizedTime is the place within the
    // current lap and not a running total.
    rt.Run(15);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-5);

    animator.speed = 2;
    animator.Play("Pump", 0, 0.25f); // 0.5 s into 2 s; advancing 2 * 0.5 * 0.1 = 0.1 s a frame
    rt.Run(5);
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Pump"));
    EXPECT_NEAR(info.normalizedTime, 0.5, 1e-5);
    EXPECT_EQ(info.length, 2);
    EXPECT_TRUE(sink.heard.empty());
    // From 1.0 s, ten frames of 0.1 s reach 2.0 s, so the event on the last instant must fire even
    // though the head only arrives there and never passes it.
    rt.Run(10);
    EXPECT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1); // held at the end
    rt.Run(5);
    EXPECT_EQ(sink.heard.size(), 1u);
}

TEST_F(Animations, ADisabledAnimatorHoldsItsPoseAndReplacedEventsAreShared)
{
    auto controller = AnimatorController::FromJson("Heart.controller", HeartController);
    auto& animator = object.AddComponent<Animator>();
    animator.runtimeAnimatorController = controller;
    animator.Play("Pump");
    rt.Run(4);
    animator.set_enabled(false);
    // Four frames at 0.05 s had brought Pump to 0.2 s of 2 s, which is 0.1. The ten disabled
    // frames must add nothing to that.
    rt.Run(10);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1, 1e-5);

    auto clips = controller->get_animationClips();
    ASSERT_EQ(clips.size(), 2u);
    // The second clip is Pump, as the order follows the document. The list shares the controller's
    // clips, so replacing the events here reaches the state already being played.
    clips[1]->set_events({});
    clips[1]->AddEvent({0.92, "OnAnimationEvent", "late"});
    animator.set_enabled(true);
    // The frame count went on while the animator was disabled: 4 + 10 + 15 = 29.
    rt.Run(16); // from 0.2 s at 0.05 s a frame: past 0.92 s in the 15th frame, frame 29
    EXPECT_EQ(sink.heard, std::vector<std::string>{"OnAnimationEvent(late) at 29"});
    animator.Play("Nowhere"); // warned, nothing changes
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Pump"));
}

TEST(AnimatorControllerDocument, MistakesNameTheirPlace)
{
    struct Bad {
        const char* text;
        const char* mentions;
    };
    // Each document holds one mistake, and the error must give its path with indices from zero. An
    // event at 3 s in a 1 s clip, for example, is reported as clips[0].events[0].time.
    for (const Bad& bad : {
             Bad{R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "Gone"}]}]})", "layers[0].states[0].clip"},
             Bad{R"({"layers": [{"name": "L", "defaultState": "B", "states": [{"name": "A"}]}]})", "layers[0].defaultState"},
             Bad{R"({"layers": [{"name": "L", "states": []}]})", "layers[0].states"},
             Bad{R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 3, "functionName": "F"}]}], "layers": []})",
                 "clips[0].events[0].time"},
             Bad{R"({"clips": [{"name": "C", "length": 1, "wrapMode": "Bounce"}], "layers": []})", "clips[0].wrapMode"},
             Bad{R"({"layers": []})", "layers"},
         }) {
        try {
            AnimatorController::FromJson("Bad.controller", bad.text);
            ADD_FAILURE() << bad.text;
        } catch (const MediaFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.mentions), std::string::npos) << e.what();
        }
    }
}
