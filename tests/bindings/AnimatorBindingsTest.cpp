// The animator bindings: QelBindPlayAnimatorFixed plays a state at a speed from a normalised time
// and gives the shared clip one end event that calls the table back with the callback's name;
// QelBindPlayAnimatorWithClipName plays the state a text field names; QelBindAnimatorPause
// enables the animator exactly while its check passes, and a disabled animator holds its pose.
#include "MediaBindingFixture.h"
#include "bindings/QelBindAnimatorPause.h"
#include "bindings/QelBindPlayAnimatorFixed.h"
#include "bindings/QelBindPlayAnimatorWithClipName.h"

namespace qel::testing {
namespace {

using Strings = std::vector<std::string>;

// Idle comes first and is the state an untouched animator shows. Pump lasts 2 s and carries an
// event of its own, so a test can tell whether a binding replaced the clip's events or left them
// alone.
constexpr const char* Pump = R"({
  "clips": [{"name": "Idle", "length": 1, "wrapMode": "Loop"},
            {"name": "Pump", "length": 2, "events": [{"time": 1, "functionName": "Squeeze"}]}],
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Pump", "clip": "Pump"}]}]
})";

// Fixture with one controller per test, shared by the animators it sets up and by PumpClip. A
// change a binding makes to the clip's events is therefore visible to the test.
class AnimatorBindingsTest : public MediaBindingTest {
protected:
    // Called from the settings callbacks, so the animator already has its controller when the
    // first frame runs.
    engine::Animator& AnimatorOn(engine::GameObject& object)
    {
        auto& animator = object.AddComponent<engine::Animator>();
        animator.runtimeAnimatorController = controller;
        return animator;
    }

    // Looks the clip up in the controller itself, because the events under test are stored on that
    // shared clip and not on the animator.
    std::shared_ptr<engine::AnimationClip> PumpClip() const
    {
        for (const auto& clip : controller->get_animationClips())
            if (clip->get_name() == "Pump")
                return clip;
        return nullptr;
    }

    std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::FromJson("Pump.controller", Pump);
};

TEST_F(AnimatorBindingsTest, PlayAnimatorFixedPlaysTheStateAndItsEndEventCallsBackWithTheCallbacksName)
{
    engine::Animator* animator = nullptr;
    Add<QelBindPlayAnimatorFixed>("Heart", [&](QelBindPlayAnimatorFixed& p) {
        animator = &AnimatorOn(p.get_gameObject());
        p.Path = "pump";
        p.CheckType = EmCheckType::Bool;
        p.BoolValue = true;
        p.EndCallback = "record";
        p.AnimaName = "Pump";
        p.Speed = 2;
        // Normalised time 0.5 is 1 s into the 2 s clip. The remaining second takes 0.5 s at speed
        // 2.
        p.StartTime = 0.5f;
    });
    runtime.Frame();
    Lua("T.pump = true");
    TableRoot().UpdateView();
    EXPECT_FLOAT_EQ(animator->speed, 2);
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(state.name, "Pump");
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.5f);
    const auto& events = PumpClip()->get_events();
    ASSERT_EQ(events.size(), 1u); // the clip's own event went
    EXPECT_EQ(events[0].functionName, "AnimatorEnd");
    // The end event sits at the clip's length in clip time, so it does not depend on the playing
    // speed.
    EXPECT_DOUBLE_EQ(events[0].time, 2);

    // Stops one frame short of the end to show that the callback is not early. The next two frames
    // cross the end and leave room for rounding in the frame steps.
    RunFor(0.5 - FrameSeconds); // 1 s of clip left at speed 2
    EXPECT_TRUE(Calls().empty());
    RunFor(2 * FrameSeconds);
    EXPECT_EQ(Calls(), (Strings{"record"}));
}

TEST_F(AnimatorBindingsTest, PlayAnimatorFixedWithoutAnAnimatorPlaysNothingAndAddsNoEvent)
{
    Add<QelBindPlayAnimatorFixed>("Nothing", [](QelBindPlayAnimatorFixed& p) {
        p.Path = "pump";
        p.EndCallback = "record";
        p.AnimaName = "Pump";
    });
    runtime.Frame();
    Lua("T.pump = 0");
    TableRoot().UpdateView();
    // With no animator on the object the pass goes through without an error, and the clip keeps
    // its single original event.
    ASSERT_EQ(PumpClip()->get_events().size(), 1u);
    EXPECT_EQ(PumpClip()->get_events()[0].functionName, "Squeeze");
}

TEST_F(AnimatorBindingsTest, WithClipNamePlaysTheNamedStateForAStringCheckOnly)
{
    engine::Animator* animator = nullptr;
    auto& binding = Add<QelBindPlayAnimatorWithClipName>("Heart", [&](QelBindPlayAnimatorWithClipName& p) {
        animator = &AnimatorOn(p.get_gameObject());
        p.Path = "state";
        p.CheckType = EmCheckType::Equals;
    });
    runtime.Frame();
    Lua("T.state = 'Pump'");
    TableRoot().UpdateView();
    // Under an Equals check the text is not taken as a state name, so the animator stays in Idle.
    // Changing only the check type, with the same value in the table, makes the next pass play
    // Pump.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    binding.CheckType = EmCheckType::String;
    TableRoot().UpdateView();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Pump");
}

TEST_F(AnimatorBindingsTest, AnimatorPauseEnablesTheAnimatorExactlyWhileItsCheckPassesAndThePoseHolds)
{
    engine::Animator* animator = nullptr;
    Add<QelBindAnimatorPause>("Heart", [&](QelBindAnimatorPause& p) {
        animator = &AnimatorOn(p.get_gameObject());
        p.Path = "moving";
        p.CheckType = EmCheckType::Bool;
        p.BoolValue = true;
    });
    runtime.Frame();
    // Started directly on the animator, since this binding only enables and disables and does not
    // choose a state.
    animator->Play("Pump");
    Lua("T.moving = false");
    TableRoot().UpdateView();
    EXPECT_FALSE(animator->get_enabled());
    const float held = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Long enough to matter: at normal speed 0.5 s would move the 2 s clip on by 0.25. After
    // enabling, the same wait does move it, and playback continues from the held time.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
    Lua("T.moving = true");
    TableRoot().UpdateView();
    EXPECT_TRUE(animator->get_enabled());
    RunFor(0.5);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
}

} // namespace
} // namespace qel::testing
