// The small flow bindings against real Lua tables and real scene objects on the fixed-step clock:
// timers and per-frame calls, the menu slots, clones, chosen children, the delayed hide, the jump,
// the bus event and the call on disable.
#include <cmath>

#include "ProcedureBindingFixture.h"
#include "bindings/QelBindObjectDisableFunction.h"
#include "bindings/QelBindObjectDisappear.h"
#include "bindings/QelBindProcedureJump.h"
#include "bindings/QelBindSingleEvent.h"
#include "bindings/QelBindTimer.h"
#include "bindings/QelBindUpdate.h"
#include "bindings/QelBindUpdateMenu.h"
#include "bindings/QelCloneTarget.h"
#include "bindings/QelShowChild.h"
#include "script/EventManager.h"

namespace qel::testing {
namespace {

// Builds small scenes around a Lua table, steps them at 60 frames a second and reads the outcome
// from Lua or from the scene objects. Where a test makes an inactive object, it adds the binding,
// sets its fields and activates the object last, so the binding starts with its fields in place.
// Bindings with a Path act when UpdateView runs on their root, so a test changes T and then calls
// UpdateView; the timer and update bindings have no root here and run from frames alone.
constexpr double Frame = 1.0 / 60;

class FlowTest : public ProcedureBindingTest {
protected:
    std::vector<double> Numbers(const std::string& expression)
    {
        return Lua<std::vector<double>>("return " + expression);
    }
    // Children are appended in order, so under an empty parent child i has index i; the false
    // keeps the local placement as it was made.
    static std::vector<engine::GameObject*> Children(engine::GameObject& parent, int n, const std::string& prefix = "Child")
    {
        std::vector<engine::GameObject*> made;
        for (int i = 0; i < n; ++i) {
            engine::GameObject& child = engine::GameObject::Create(prefix + std::to_string(i));
            child.get_transform().SetParent(&parent.get_transform(), false);
            made.push_back(&child);
        }
        return made;
    }
    static std::vector<bool> Shown(engine::GameObject& parent)
    {
        std::vector<bool> shown;
        for (int i = 0; i < parent.get_transform().get_childCount(); ++i)
            shown.push_back(parent.get_transform().GetChild(i).get_gameObject().get_activeSelf());
        return shown;
    }
};

// A period of 2 s is met by a frame at or just past it, so calls lie between 2 s and 2 s plus one
// and a half frames apart. Three fit in the 7 s run: the third comes by about 6.08 s, and a fourth
// would need 8.
TEST_F(FlowTest, TimerCallsAboutEveryPeriodWithTheElapsedTimeNeverLess)
{
    Lua("T = { seen = {}, at = {}, tick = function(dt) table.insert(T.seen, dt); table.insert(T.at, native.Time.time) end }");
    engine::GameObject& object = Inactive("Clock");
    auto& timer = object.AddComponent<QelBindTimer>();
    timer.TableName = "T";
    timer.TimerFunction = "tick";
    timer.Time = 2;
    object.SetActive(true);
    RunFrames(7 * 60);
    const std::vector<double> seen = Numbers("T.seen");
    const std::vector<double> at = Numbers("T.at");
    ASSERT_EQ(seen.size(), 3u);
    // The first call's time less its elapsed time is the moment counting began, from which the
    // first interval is measured.
    double last = at.front() - seen.front();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 2.0) << i;
        EXPECT_LE(seen[i], 2.0 + 1.5 * Frame) << i;
        EXPECT_NEAR(at[i] - last, seen[i], 1e-4) << "the real time since the last call, " << i;
        last = at[i];
    }
}

// With Time left unset the timer calls at each frame. While its function is absent it keeps
// looking, and the frame that finds it calls nothing, so eleven frames after the definition give
// 10 calls.
TEST_F(FlowTest, TimerWithoutPeriodCallsEveryFrameAndFindsALateFunction)
{
    Lua("T = { n = 0 }");
    engine::GameObject& object = Inactive("Clock");
    auto& timer = object.AddComponent<QelBindTimer>();
    timer.TableName = "T";
    timer.TimerFunction = "tick";
    object.SetActive(true);
    RunFrames(3);
    Lua("function T.tick(dt) T.n = T.n + 1 end");
    RunFrames(1); // finds it and starts counting from this frame
    RunFrames(10);
    EXPECT_EQ(Lua<int>("return T.n"), 10);
}

TEST_F(FlowTest, UpdateCallsEveryFrameWithTheFrameTimeButNeverLooksAgain)
{
    Lua("T = { sum = 0, n = 0, step = function(dt) T.sum = T.sum + dt; T.n = T.n + 1 end }");
    engine::GameObject& object = Inactive("Every");
    auto& update = object.AddComponent<QelBindUpdate>();
    update.TableName = "T";
    update.TimerFunction = "step";
    object.SetActive(true);
    RunFrames(30);
    EXPECT_EQ(Lua<int>("return T.n"), 30);
    EXPECT_NEAR(Lua<double>("return T.sum"), 30 * Frame, 1e-5);

    // Unlike the timer, this binding looks once: the function is absent when it starts, and
    // defining it two frames later changes nothing.
    Lua("U = { n = 0 }");
    engine::GameObject& late = Inactive("Late");
    auto& missing = late.AddComponent<QelBindUpdate>();
    missing.TableName = "U";
    missing.TimerFunction = "step";
    late.SetActive(true);
    RunFrames(2);
    Lua("function U.step() U.n = U.n + 1 end");
    RunFrames(5);
    EXPECT_EQ(Lua<int>("return U.n"), 0);
}

// The step counts from 1, entries and slots from 0: entry i goes to slot i - (step - 1) +
// CenterIndex. Step 3 leaves entry i in slot i; step 1 sends entry 0 to slot 2 and entry 2 to slot
// 4. The Image child shows on the current entry alone.
TEST_F(FlowTest, MenuPutsTheCurrentEntryInTheCentreSlot)
{
    QelBindingRoot& root = TableRoot("{ step = 3 }");
    engine::GameObject& menuObject = Inactive("Menu", &root.get_gameObject());
    std::vector<engine::GameObject*> entries = Children(menuObject, 5, "Entry");
    std::vector<engine::GameObject*> slots = Children(menuObject, 5, "Slot");
    for (int i = 0; i < 5; ++i) {
        // Slot i stands at x = 10 * i, so an entry's x tells its slot.
        slots[i]->get_transform().localPosition = engine::Vector3(10.f * i, 1, 0);
        Children(*entries[i], 1, "Image").front()->set_name("Image");
    }
    auto& menu = menuObject.AddComponent<QelBindUpdateMenu>();
    menu.Path = "step";
    menu.CenterIndex = 2;
    for (int i = 0; i < 5; ++i) {
        menu.AllMenu.emplace_back(&entries[i]->get_transform());
        menu.AllMenuPos.emplace_back(&slots[i]->get_transform());
    }
    menuObject.SetActive(true);
    runtime.Frame();
    root.UpdateView();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(entries[i]->get_transform().localPosition.x, 10.f * i) << i;
        EXPECT_EQ(entries[i]->get_transform().Find("Image")->get_gameObject().get_activeSelf(), i == 2) << i;
    }
    // Step 1: entry 0 goes to the centre, entries 3 and 4 would need slots 5 and 6: they stay.
    Lua("T.step = 1");
    root.UpdateView();
    EXPECT_FLOAT_EQ(entries[0]->get_transform().localPosition.x, 20.f);
    EXPECT_FLOAT_EQ(entries[2]->get_transform().localPosition.x, 40.f);
    EXPECT_FLOAT_EQ(entries[3]->get_transform().localPosition.x, 30.f);
    EXPECT_TRUE(Logged("Menu: menu index 1 puts entry 3 in slot 5, which AllMenuPos does not have; the entry stays"));
    EXPECT_TRUE(entries[0]->get_transform().Find("Image")->get_gameObject().get_activeSelf());
}

// Two rows are there already, so a value of 5 adds three copies. Going down to 1 or 0 switches the
// later rows off and destroys none, so the count stays 5.
TEST_F(FlowTest, CloneTargetAddsCopiesUpToTheValueAndOnlyHidesSurplus)
{
    QelBindingRoot& root = TableRoot("{ n = 5 }");
    engine::GameObject& holder = Inactive("Rows", &root.get_gameObject());
    holder.get_transform().localPosition = engine::Vector3(100, 0, 0);
    Children(holder, 2, "Row");
    auto rowTree = std::make_unique<engine::GameObject>("Row");
    rowTree->get_transform().localPosition = engine::Vector3(1, 2, 3);
    auto& clone = holder.AddComponent<QelCloneTarget>();
    clone.Path = "n";
    clone.Template = std::make_shared<engine::Template>(std::move(rowTree));
    holder.SetActive(true);
    runtime.Frame();
    root.UpdateView();
    ASSERT_EQ(holder.get_transform().get_childCount(), 5);
    EXPECT_EQ(Shown(holder), std::vector<bool>(5, true));
    engine::Transform& copy = holder.get_transform().GetChild(4);
    EXPECT_EQ(copy.get_gameObject().get_name(), "Row(Clone)");
    EXPECT_FLOAT_EQ(copy.get_position().x, 1.f) << "the template's placement kept in the world";
    // World x 1 under a holder at x 100 is a local x of 1 - 100 = -99.
    EXPECT_FLOAT_EQ(copy.localPosition.x, -99.f);

    Lua("T.n = 1");
    root.UpdateView();
    EXPECT_EQ(Shown(holder), (std::vector<bool>{true, false, false, false, false}));
    Lua("T.n = 0");
    root.UpdateView();
    EXPECT_EQ(Shown(holder), std::vector<bool>(5, false));
    EXPECT_EQ(holder.get_transform().get_childCount(), 5);
}

// Indexes count from 0. In {0, 2, 7} the 7 is past the four children and is skipped, as are -1 and
// 'x' later; children not listed are hidden, so the last list also switches 0 and 2 off.
TEST_F(FlowTest, ShowChildShowsTheListedValidIndexes)
{
    QelBindingRoot& root = TableRoot("{ list = {0, 2, 7} }");
    engine::GameObject& holder = Inactive("Parts", &root.get_gameObject());
    Children(holder, 4);
    auto& show = holder.AddComponent<QelShowChild>();
    show.Path = "list";
    holder.SetActive(true);
    runtime.Frame();
    root.UpdateView();
    EXPECT_EQ(Shown(holder), (std::vector<bool>{true, false, true, false}));
    Lua("T.list = 3");
    root.UpdateView();
    EXPECT_EQ(Shown(holder), (std::vector<bool>{true, false, true, false})) << "not a table: unchanged";
    Lua("T.list = { 3, -1, 'x' }");
    root.UpdateView();
    EXPECT_EQ(Shown(holder), (std::vector<bool>{false, false, false, true}));
}

// Greater hides after 0.05 s although the value is 10. Equals waits by the value, 3 s for 2.6, and
// falls back to 0.05 s for text that is no number.
TEST_F(FlowTest, DisappearHidesAfterTheDelayOfItsMode)
{
    const struct {
        EmCheckType type;
        const char* value;
        double hiddenAfter;
    } cases[] = {
        {EmCheckType::Greater, "10", 0.05},
        {EmCheckType::Equals, "2.6", 3},
        {EmCheckType::Equals, "'soon'", 0.05},
    };
    for (const auto& c : cases) {
        QelBindingRoot& root = TableRoot(std::string("{ v = ") + c.value + " }");
        auto& disappear = Add<QelBindObjectDisappear>(root.get_gameObject(), "Flash",
                                                      [&](QelBindObjectDisappear& d) {
                                                          d.Path = "v";
                                                          d.CheckType = c.type;
                                                      });
        runtime.Frame();
        // Taken before the pass, because the pass starts the delay.
        const double start = engine::Time::get_time();
        root.UpdateView();
        engine::GameObject& object = disappear.get_gameObject();
        ASSERT_TRUE(RunUntil([&] { return !object.get_activeSelf(); }, 400)) << c.value;
        const double took = engine::Time::get_time() - start;
        EXPECT_GE(took, c.hiddenAfter - 1e-9) << c.value;
        EXPECT_LT(took, c.hiddenAfter + 2 * Frame) << c.value;
        engine::Object::DestroyImmediate(&root.get_gameObject());
    }
}

TEST_F(FlowTest, JumpPausesTheDirectorAtTheStepTime)
{
    engine::PlayableDirector& director = Director(R"({"duration": 10, "tracks": []})");
    director.Play();
    QelBindingRoot& root = TableRoot("{ jump = false }");
    auto& jump = Add<QelBindProcedureJump>(root.get_gameObject(), "Jump", [&](QelBindProcedureJump& j) {
        j.Path = "jump";
        j.CheckType = EmCheckType::Bool;
        j.BoolValue = true;
        j.StepTime = 7.5f;
        j.Timeline = &director;
    });
    (void)jump;
    RunFrames(3);
    root.UpdateView();
    EXPECT_EQ(director.get_state(), engine::PlayState::Playing);
    Lua("T.jump = true");
    root.UpdateView();
    EXPECT_EQ(director.get_state(), engine::PlayState::Paused);
    EXPECT_DOUBLE_EQ(director.get_time(), 7.5);
}

// Lives outside the test because Count is a plain function and can capture nothing; the test sets
// it to 0 first.
int raised = 0;
void Count()
{
    ++raised;
}

// The event follows passes, not changes: two passes over open = 1 raise it twice, and the pass
// over 0 adds nothing.
TEST_F(FlowTest, SingleEventRaisesAtEveryTruePass)
{
    raised = 0;
    EventManager::RegisterEvent("OpenValve", Handler(&Count));
    QelBindingRoot& root = TableRoot("{ open = 1 }");
    Add<QelBindSingleEvent>(root.get_gameObject(), "Valve", [](QelBindSingleEvent& e) {
        e.Path = "open";
        e.NumberValue = 1;
        e.EventName = "OpenValve";
    });
    runtime.Frame();
    root.UpdateView();
    root.UpdateView();
    Lua("T.open = 0");
    root.UpdateView();
    // Done before the check, so the handler is gone from the shared EventManager whatever the
    // result.
    EventManager::UnRegisterEvent("OpenValve", Handler(&Count));
    EXPECT_EQ(raised, 2);
}

// Two disables give two calls: switching the object off before the first UpdateView, and closing
// the root once it is on again. select('#', ...) counts the arguments, and 0 shows that the
// function gets none.
TEST_F(FlowTest, DisableFunctionIsCalledOnEveryDisableEvenBeforeAPass)
{
    QelBindingRoot& root = TableRoot("{ n = 0, gone = function(...) T.n = T.n + 1; T.args = select('#', ...) end }");
    auto& watch = Add<QelBindObjectDisableFunction>(root.get_gameObject(), "Watch",
                                                    [](QelBindObjectDisableFunction& w) { w.FunctionName = "gone"; });
    // This frame lets the binding start and fetch the function, which the disable on the next line
    // relies on.
    runtime.Frame();
    watch.get_gameObject().SetActive(false);
    EXPECT_EQ(Lua<int>("return T.n"), 1) << "fetched when it started";
    EXPECT_EQ(Lua<int>("return T.args"), 0);
    watch.get_gameObject().SetActive(true);
    root.UpdateView();
    root.Close();
    EXPECT_EQ(Lua<int>("return T.n"), 2);
}

} // namespace
} // namespace qel::testing
