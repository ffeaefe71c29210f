// The procedure binding against a real director playing a timeline with a step clip and a real
// Lua table: step functions called once per step event, the switch at RegPath, the enable frame,
// the pause the clip asks for, and the director put back when the binding is disabled.
#include "ProcedureBindingFixture.h"
#include "bindings/QelBindProcedure.h"

namespace qel::testing {
namespace {

const char* StepTimeline = R"({"duration": 4, "tracks": [{"name": "Steps", "clips": [
    {"type": "TimelinePlayableAsset", "start": 0.5, "duration": 1, "fields": {"FunctionName": "S1", "IsPause": true}}]}]})";

class ProcedureTest : public ProcedureBindingTest {
protected:
    void SetUp() override
    {
        root = &TableRoot("{ calls = 0, args = -1, on = true, S1 = function(...) T.calls = T.calls + 1; T.args = select('#', ...) end }");
        director = &Director(StepTimeline);
        procedure = &Add<QelBindProcedure>(root->get_gameObject(), "Procedure", [this](QelBindProcedure& p) {
            p.Paths = {"S1"};
            p.RegPath = "on";
            p.TimelinePlayable = director;
            p.InitTime = 0.25f;
        });
        runtime.Frame();
    }
    int Calls() { return Lua<int>("return T.calls"); }
    bool ReachClip()
    {
        return RunUntil([this] { return director->get_time() >= 0.5 || director->get_state() == engine::PlayState::Paused; });
    }

    QelBindingRoot* root = nullptr;
    engine::PlayableDirector* director = nullptr;
    QelBindProcedure* procedure = nullptr;
};

TEST_F(ProcedureTest, ReachingTheStepPausesAndCallsItsFunctionOnceWithoutArguments)
{
    EXPECT_TRUE(Logged("False")) << "the director is there";
    root->UpdateView();
    EXPECT_TRUE(Logged("UpdateView"));
    EXPECT_TRUE(Logged("登记 :Procedure"));
    ASSERT_TRUE(ReachClip());
    RunFrames(3);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_GE(director->get_time(), 0.5);
    EXPECT_LT(director->get_time(), 0.55);
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(Lua<int>("return T.args"), 0);
    EXPECT_TRUE(Logged("S1")) << "the clip names its step";
    EXPECT_TRUE(Logged("LuaCall:S1:Procedure"));
    EXPECT_TRUE(Logged("ProcedureTrue"));

    // A second pass with the switch still on registers nothing twice.
    root->UpdateView();
    EXPECT_EQ(TimesLogged("登记 :Procedure"), 1u);
    // Resuming inside the clip raises the step event again: paused again, called again, once.
    director->Play();
    RunFrames(2);
    EXPECT_EQ(Calls(), 2);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
}

TEST_F(ProcedureTest, ReachedBeforeAnyPassThePauseHappensAndNothingIsCalled)
{
    ASSERT_TRUE(ReachClip());
    RunFrames(2);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_EQ(Calls(), 0);
    EXPECT_FALSE(Logged("LuaCall:S1:Procedure"));
}

TEST_F(ProcedureTest, TheSwitchOffStopsTheCallsAndLogsAtEveryPass)
{
    root->UpdateView();
    Lua("T.on = false");
    root->UpdateView();
    root->UpdateView();
    EXPECT_EQ(TimesLogged("注销 :Procedure"), 2u);
    EXPECT_FALSE(procedure->IsRegistered());
    // The step still pauses, but calls nothing.
    ASSERT_TRUE(ReachClip());
    RunFrames(2);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_EQ(Calls(), 0);
    // A value that is not a boolean changes nothing.
    Lua("T.on = 'yes'");
    root->UpdateView();
    EXPECT_FALSE(procedure->IsRegistered());
    EXPECT_EQ(TimesLogged("注销 :Procedure"), 2u);
}

TEST_F(ProcedureTest, AFunctionOnceTakenIsKeptAndAScriptCallWorksLikeTheEvent)
{
    root->UpdateView();
    Lua("T.S1 = function() T.calls = T.calls + 100 end");
    root->UpdateView();
    RunFrames(1);
    procedure->TimeLineNodeEnd("S1", false);
    EXPECT_EQ(Calls(), 1) << "the first function stays";
    EXPECT_EQ(director->get_state(), engine::PlayState::Playing) << "no pause asked";
    procedure->TimeLineNodeEnd("", true);
    procedure->TimeLineNodeEnd("Unknown", false);
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
}

TEST_F(ProcedureTest, DisablingRewindsTheDirectorAndListeningNeedsOffThenOn)
{
    root->UpdateView();
    RunFrames(5);
    procedure->get_gameObject().SetActive(false);
    EXPECT_DOUBLE_EQ(director->get_time(), 0.25);
    EXPECT_FALSE(procedure->IsInitialised());
    procedure->get_gameObject().SetActive(true);
    // In the frame of the enable a step calls nothing, nor while the pass has not read off, on.
    procedure->TimeLineNodeEnd("S1", false);
    RunFrames(1);
    EXPECT_TRUE(procedure->IsInitialised());
    root->UpdateView();
    EXPECT_TRUE(procedure->IsRegistered()) << "kept across the disable";
    ASSERT_TRUE(ReachClip());
    RunFrames(2);
    EXPECT_EQ(director->get_state(), engine::PlayState::Paused);
    EXPECT_EQ(Calls(), 0) << "calls stay off after the enable";
    Lua("T.on = false");
    root->UpdateView();
    Lua("T.on = true");
    root->UpdateView();
    director->Play();
    RunFrames(1);
    EXPECT_EQ(Calls(), 1) << "the resume inside the clip raised the step again";
}

} // namespace
} // namespace qel::testing
