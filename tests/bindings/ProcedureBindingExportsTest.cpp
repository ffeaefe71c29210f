// The procedure family as scripts see it: every class under `native`, a step handler called from
// Lua, and hot patches that replace a native body for native callers too, until emptied.
#include <string>

#include "ProcedureBindingFixture.h"
#include "bindings/QelBindProcedure.h"
#include "bindings/QelBindTimelineJump.h"
#include "script/EventManager.h"

namespace qel::testing {
namespace {

// Checks the link between native bindings and the Lua environment in both directions. The fixture
// adds nothing to its base, whose constructor lists the classes and restarts the environment, so
// scripts can look them up. The tests then drive one native method by three routes, a Lua call, a
// native event and a view pass, with and without a hot patch. Patches are made on the class, not
// on one object, so each test takes its patch off again before checking the native behaviour.
class ProcedureExportsTest : public ProcedureBindingTest {};

TEST_F(ProcedureExportsTest, EveryClassOfTheFamilyIsVisibleToScripts)
{
    for (const char* name : {"QelBindProcedure", "QelBindProcedureJump", "QelBindTimer", "QelBindUpdate", "QelBindUpdateMenu",
                             "QelBindPreloading", "QelBindSingleEvent", "QelBindLoadObject", "QelBindCreateObject",
                             "QelBindEnchaseObject", "QelCloneTarget", "QelShowChild", "QelBindObjectDisableFunction",
                             "QelBindObjectDisappear", "QelBindTimelinePlay", "QelBindTimeLineSlider", "QelBindTimelineJump",
                             "TimelinePlayableAsset", "TimelinePlayableBehaviour"})
        EXPECT_TRUE(Lua<bool>(std::string("return native.") + name + " ~= nil")) << name;
    EXPECT_TRUE(Lua<bool>("return native.LoadAssetConfig == nil")) << "a value record, not for scripts";
}

TEST_F(ProcedureExportsTest, AScriptCallsTheStepHandlerAndAPatchReplacesIt)
{
    QelBindingRoot& root = TableRoot("{ on = true, n = 0, S1 = function() T.n = T.n + 1 end }");
    auto& procedure = Add<QelBindProcedure>(root.get_gameObject(), "Procedure", [](QelBindProcedure& p) {
        p.Paths = {"S1"};
        p.RegPath = "on";
    });
    // A step calls nothing in the frame its binding is enabled, so frames pass first; the view
    // pass then takes S1 and registers it.
    RunFrames(2);
    root.UpdateView();
    Lua<lua::LuaTable>("return T").Set("proc", static_cast<engine::Object*>(&procedure));
    Lua("T.proc:TimeLineNodeEnd('S1', false)");
    EXPECT_EQ(Lua<int>("return T.n"), 1);

    Lua("native.hotfix(native.QelBindProcedure, 'TimeLineNodeEnd', function(self, step, pause) T.seen = step .. tostring(pause) end)");
    // The event brings step and pause flag to the patch, which joins them: "S1" and true give
    // "S1true".
    EventManager::ExecuteEvent("S1", std::string("S1"), true);
    // Without this removal the next event would reach the patch again and T.n would stay 1.
    Lua("native.hotfix(native.QelBindProcedure, 'TimeLineNodeEnd', nil)");
    EXPECT_EQ(Lua<std::string>("return T.seen"), "S1true");
    EXPECT_EQ(Lua<int>("return T.n"), 1) << "the native body did not run";
    EventManager::ExecuteEvent("S1", std::string("S1"), false);
    EXPECT_EQ(Lua<int>("return T.n"), 2);
}

TEST_F(ProcedureExportsTest, APatchedPassOfAJumpLeavesTheDirector)
{
    engine::PlayableDirector& director = Director(R"({"duration": 10, "tracks": []})");
    director.Play();
    QelBindingRoot& root = TableRoot("{ at = 4 }");
    Add<QelBindTimelineJump>(root.get_gameObject(), "Jump", [&](QelBindTimelineJump& j) {
        j.Path = "at";
        j.Timeline = &director;
    });
    runtime.Frame();
    Lua("native.hotfix(native.QelBindTimelineJump, 'UpdateView', function(self) T.patched = self.Path end)");
    root.UpdateView();
    Lua("native.hotfix(native.QelBindTimelineJump, 'UpdateView', nil)");
    EXPECT_EQ(Lua<std::string>("return T.patched"), "at");
    // Still playing after the pass, because the patch only wrote T.patched; the unpatched pass
    // below moves the time to 4.
    EXPECT_EQ(director.get_state(), engine::PlayState::Playing);
    root.UpdateView();
    EXPECT_DOUBLE_EQ(director.get_time(), 4);
}

} // namespace
} // namespace qel::testing
