// A routine waits into the next frame whichever phase of the frame loop started it: the resume
// is checked against Time.frameCount for every phase that can start one and for every wait that
// lasts "one frame".
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/TaskCompletionSource.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "ui/UiTestScene.h"

using namespace qel::engine;
using qel::engine::test::UiTestScene;

namespace {

// Calls the test's functions from its per-frame hooks.
class PhaseHooks : public Component {
    QEL_CLASS(PhaseHooks, (Component), (), (), ())

public:
    // A hook left empty is skipped, so a test sets just the one it needs.
    std::function<void()> onStart, onUpdate, onLateUpdate;

    void Start() override { Call(onStart); }
    void Update() override { Call(onUpdate); }
    void LateUpdate() override { Call(onLateUpdate); }

private:
    static void Call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
};

// Frame numbers seen on either side of a wait; -1 means that the routine has not got that far.
struct Frames {
    std::int64_t startedIn = -1;
    std::int64_t resumedIn = -1;
};

// The wait comes as a factory and is built inside the routine, so it is created in the phase under
// test and not when the table of cases is set up.
Routine RecordFrames(std::function<RoutineWait()> wait, Frames& frames)
{
    frames.startedIn = Time::get_frameCount();
    co_await wait();
    frames.resumedIn = Time::get_frameCount();
}

// The task is complete before it is awaited, yet the routine is still expected to resume one frame
// later, not at once.
Routine RecordFramesAroundATask(Frames& frames)
{
    frames.startedIn = Time::get_frameCount();
    co_await Task<int>::FromResult(1);
    frames.resumedIn = Time::get_frameCount();
}

// Arranges for `begin` to run in one phase of frame 3 (or between frames 2 and 3).
using Phase = std::function<void(UiTestScene&, PhaseHooks&, std::function<void()> begin)>;

// Hooks and frame systems run again each frame; the check on the frame number lets `begin` through
// in frame 3 alone.
std::function<void()> InFrame3(std::function<void()> begin)
{
    return [begin = std::move(begin)] {
        if (Time::get_frameCount() == 3)
            begin();
    };
}

TEST(RoutinePhase, AWaitOfOneFrameResumesInTheNextFrameWhicheverPhaseStartedIt)
{
    // `startedIn` is the frame in which the phase is expected to call `begin`: 3, or 2 when it is
    // called between frames.
    struct PhaseCase {
        const char* name;
        Phase arrange;
        std::int64_t startedIn;
    };
    const std::vector<PhaseCase> phases = {
        {"a frame system", [](UiTestScene& ui, PhaseHooks&, auto begin) { ui.rt.AddFrameSystem(0, InFrame3(begin)); }, 3},
        {"Start",
         [](UiTestScene& ui, PhaseHooks& hooks, auto begin) {
             // Two frames pass before the component is added, so its Start falls in frame 3.
             ui.rt.Run(2);
             hooks.get_gameObject().AddComponent<PhaseHooks>().onStart = begin;
         },
         3},
        {"Update", [](UiTestScene&, PhaseHooks& hooks, auto begin) { hooks.onUpdate = InFrame3(begin); }, 3},
        {"LateUpdate", [](UiTestScene&, PhaseHooks& hooks, auto begin) { hooks.onLateUpdate = InFrame3(begin); }, 3},
        {"a UI listener",
         [](UiTestScene& ui, PhaseHooks&, auto begin) {
             ui.Add<Button>("Button", {100, 100}, {50, 50}).onClick.AddListener(begin);
             ui.Frame();
             ui.Click({100, 100}); // pressed in frame 2, clicked in frame 3
         },
         3},
        {"a task continuation",
         [](UiTestScene& ui, PhaseHooks&, auto begin) {
             TaskCompletionSource<void> source;
             // The lambda captures nothing and takes what it needs as parameters, which the
             // coroutine frame keeps. Captures would die with the temporary lambda while the
             // coroutine is still suspended.
             [[maybe_unused]] auto continuation = [](Task<void> done, std::function<void()> then) -> Task<void> {
                 co_await std::move(done);
                 then();
             }(source.GetTask(), begin);
             ui.rt.Run(2);
             // Completing from another thread leaves the continuation to the main thread, and the
             // join makes sure it is waiting before frame 3 begins.
             std::thread([source]() mutable { source.SetResult(); }).join(); // runs early in frame 3
         },
         3},
        {"outside any frame",
         [](UiTestScene& ui, PhaseHooks&, auto begin) {
             ui.rt.Run(2);
             begin();
         },
         2},
    };
    const std::vector<std::pair<const char*, std::function<RoutineWait()>>> waits = {
        {"NextFrame", [] { return NextFrame(); }},
        {"WaitSeconds(0)", [] { return WaitSeconds(0); }},
        {"WaitUntil a condition that holds", [] { return WaitUntil([] { return true; }); }},
    };
    for (const auto& phase : phases) {
        for (const auto& [waitName, wait] : waits) {
            SCOPED_TRACE(std::string(phase.name) + ", " + waitName);
            // A new scene for every pair of phase and wait, so that the frame count starts over
            // and nothing is left from the pair before.
            UiTestScene ui;
            auto& hooks = GameObject::Create("Hooks").AddComponent<PhaseHooks>();
            Frames waited, awaitedTask;
            phase.arrange(ui, hooks, [&hooks, &waited, &awaitedTask, wait] {
                hooks.StartRoutine(RecordFrames(wait, waited));
                hooks.StartRoutine(RecordFramesAroundATask(awaitedTask));
            });
            // Running through frame 5 lets a resume that comes one frame late be recorded, so the
            // failure shows its number instead of -1.
            while (Time::get_frameCount() < 5)
                ui.Frame();
            EXPECT_EQ(waited.startedIn, phase.startedIn);
            EXPECT_EQ(waited.resumedIn, waited.startedIn + 1);
            EXPECT_EQ(awaitedTask.startedIn, waited.startedIn);
            EXPECT_EQ(awaitedTask.resumedIn, waited.startedIn + 1);
        }
    }
}

} // namespace
