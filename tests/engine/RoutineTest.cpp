/*
 * Drives a RoutineScheduler tick by tick with a hand-made clock and checks when routines resume,
 * in what order, how they end and when their locals are destroyed. The helper routines report
 * through pointers to counters, logs and frame numbers, which the test body reads between ticks. A
 * typical test makes a Frames, starts routines on its scheduler, steps to the frame of interest
 * and compares. Starting already runs a routine up to its first wait, so the expected counts
 * include that run. The tests that mix routines with tasks first bind their thread as the main
 * thread.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/TaskCompletionSource.h"

namespace qel::engine {
namespace {

constexpr double kStep = 1.0 / 60;

// A scheduler driven by a fixed-step clock, the way the frame loop drives it. Game time runs at
// `timeScale` times real time; both clocks add up their step, as the frame loop's do.
struct Frames {
    explicit Frames(double scale = 1) : timeScale(scale) {}

    void Step()
    {
        // The clock moves before the tick, so a routine resumed in it reads the new frame number
        // through its pointer to `now`. Frame 0 is the time before the first tick.
        now.frame++;
        now.time += kStep * timeScale;
        now.realTime += kStep;
        scheduler.Tick(now);
    }
    void StepTo(std::int64_t frame)
    {
        // Does nothing if the frame is already reached: for a wait that ends at frame 1, StepTo(0)
        // runs no tick.
        while (now.frame < frame)
            Step();
    }

    double timeScale;
    FrameTime now;
    // Declared last and so destroyed first, while the clock that suspended routines point to still
    // exists.
    RoutineScheduler scheduler;
};

// Collects the text of error lines for as long as it lives. The listener captures `this`, so the
// object has to stay where it was made, and `lines` comes first so that it outlives the listener.
struct ErrorLines {
    std::vector<std::string> lines;
    ScopedLogListener listener{[this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            lines.emplace_back(text);
    }};
};

// Takes the clock by pointer because a coroutine keeps copies of its parameters: a FrameTime
// passed by value would still show the frame of the start after the wait.
Routine ResumeAfter(RoutineWait wait, const FrameTime* now, std::int64_t* resumedAt)
{
    co_await std::move(wait);
    *resumedAt = now->frame;
}

// Counts before it waits, so the count is 1 right after the start and 1 + n after n ticks. It has
// no end of its own and runs until it is stopped or its scheduler goes.
Routine CountResumes(int* count)
{
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

// `name` is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the first wait.
Routine Append(std::vector<std::string>* log, std::string name)
{
    for (;;) {
        log->push_back(name);
        co_await NextFrame();
    }
}

// Keeps `probe` in a local, so that the probe shows whether the frame is still alive.
Routine HoldAndWait(std::shared_ptr<int> probe)
{
    auto local = std::move(probe);
    co_await WaitSeconds(1000);
}

// Two routines, one probe each: `outer` lives in this frame and `inner` in the frame of the
// awaited routine, so a test can tell which of the two was destroyed.
Routine HoldAndNest(std::shared_ptr<int> outer, std::shared_ptr<int> inner)
{
    auto local = std::move(outer);
    co_await HoldAndWait(std::move(inner));
}

// `wait` is a factory because the wait is built once the clock has reached `startFrame`.
// `resumesAt` is a frame number, not a number of ticks to wait.
struct WaitCase {
    const char* name;
    double timeScale;
    std::int64_t startFrame;
    std::function<RoutineWait(const FrameTime*)> wait;
    std::int64_t resumesAt;
};

TEST(RoutineScheduler, WaitsResumeOnTheFirstTickTheyAreOverAndNotBefore)
{
    // At 60 steps a second, 2 s take 120 ticks, so a start at frame 30 resumes at 150. At double
    // speed a tick adds 1/30 s of game time and 60 ticks are enough, while real time still needs
    // 120. The step 1/60 is rounded, so the summed clock need not be exactly 2 at frame 120, and
    // the resume must land there all the same.
    const std::vector<WaitCase> cases = {
        {"next frame", 1, 0, [](const FrameTime*) { return NextFrame(); }, 1},
        {"next frame, started later", 1, 10, [](const FrameTime*) { return NextFrame(); }, 11},
        {"2 s of game time", 1, 0, [](const FrameTime*) { return WaitSeconds(2); }, 120},
        {"2 s of game time, started later", 1, 30, [](const FrameTime*) { return WaitSeconds(2); }, 150},
        {"2 s of game time at double speed", 2, 0, [](const FrameTime*) { return WaitSeconds(2); }, 60},
        {"2 s of real time at double speed", 2, 0, [](const FrameTime*) { return WaitRealSeconds(2); }, 120},
        {"no time at all", 1, 0, [](const FrameTime*) { return WaitSeconds(0); }, 1},
        {"until a condition holds", 1, 0, [](const FrameTime* now) { return WaitUntil([now] { return now->frame >= 3; }); }, 3},
        {"while a condition holds", 1, 0, [](const FrameTime* now) { return WaitWhile([now] { return now->frame < 3; }); }, 3},
        {"until a condition that already holds", 1, 0, [](const FrameTime*) { return WaitUntil([] { return true; }); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frames frames(c.timeScale);
        frames.StepTo(c.startFrame);
        std::int64_t resumedAt = -1;
        frames.scheduler.Start(nullptr, "wait", ResumeAfter(c.wait(&frames.now), &frames.now, &resumedAt));
        // Stops one tick short to catch an early resume; the single step after it then catches a
        // late one.
        frames.StepTo(c.resumesAt - 1);
        EXPECT_EQ(resumedAt, -1);
        frames.Step();
        EXPECT_EQ(resumedAt, c.resumesAt);
    }
}

TEST(RoutineScheduler, StartRunsAtOnceAndEachTickResumesOnceInStartOrder)
{
    Frames frames;
    std::vector<std::string> log;
    frames.scheduler.Start(nullptr, "a", Append(&log, "a"));
    EXPECT_EQ(log, std::vector<std::string>({"a"}));
    frames.scheduler.Start(nullptr, "b", Append(&log, "b"));
    frames.Step();
    frames.Step();
    // The first "a" and "b" come from the two starts, before the first tick; each of the two ticks
    // then adds one pair in start order.
    EXPECT_EQ(log, std::vector<std::string>({"a", "b", "a", "b", "a", "b"}));
}

// Calls Start while the scheduler is in the middle of a tick, when its set of routines grows under
// it.
Routine StartAnother(RoutineScheduler* scheduler, int* count)
{
    co_await NextFrame();
    scheduler->Start(nullptr, "started in a tick", CountResumes(count));
}

TEST(RoutineScheduler, ARoutineStartedDuringATickWaitsForTheNextTick)
{
    Frames frames;
    int count = 0;
    frames.scheduler.Start(nullptr, "starter", StartAnother(&frames.scheduler, &count));
    frames.Step();
    // The 1 comes from the start itself; a new routine resumed again in the same tick would show
    // 2.
    EXPECT_EQ(count, 1);
    frames.Step();
    EXPECT_EQ(count, 2);
}

struct StopCase {
    const char* name;
    // Takes both the owner and the ids so that one signature fits all ways of stopping; a case
    // leaves out what it does not need.
    std::function<void(RoutineScheduler&, const void* owner, const std::vector<RoutineId>& ids)> stop;
    std::vector<int> counts; // resumptions of A "walk", A "walk", A "talk", B "walk"
};

TEST(RoutineScheduler, StoppingEndsExactlyTheChosenRoutines)
{
    // The start and one tick give 2 before the stop, and two more ticks bring the survivors to 4.
    // Stopping "walk" for A leaves the "walk" of B alone, because a name counts within its owner.
    const std::vector<StopCase> cases = {
        {"by id", [](RoutineScheduler& s, const void*, const std::vector<RoutineId>& ids) { s.Stop(ids[0]); }, {2, 4, 4, 4}},
        {"by name", [](RoutineScheduler& s, const void* a, const std::vector<RoutineId>&) { s.StopByName(a, "walk"); }, {2, 2, 4, 4}},
        {"all of an owner", [](RoutineScheduler& s, const void* a, const std::vector<RoutineId>&) { s.StopAll(a); }, {2, 2, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frames frames;
        // An owner is identified by its address: both ints hold 0, but they are two objects and
        // therefore two owners.
        const int ownerA = 0;
        const int ownerB = 0;
        std::vector<int> counts(4, 0);
        std::vector<RoutineId> ids = {
            frames.scheduler.Start(&ownerA, "walk", CountResumes(&counts[0])),
            frames.scheduler.Start(&ownerA, "walk", CountResumes(&counts[1])),
            frames.scheduler.Start(&ownerA, "talk", CountResumes(&counts[2])),
            frames.scheduler.Start(&ownerB, "walk", CountResumes(&counts[3])),
        };
        frames.Step();
        c.stop(frames.scheduler, &ownerA, ids);
        frames.Step();
        frames.Step();
        EXPECT_EQ(counts, c.counts);
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(frames.scheduler.IsRunning(ids[i]), c.counts[i] == 4) << "routine " << i;
        // Leaves out the last entry, which belongs to B. Stopping by id gives {2, 4, 4, 4}, so two
        // of A's three routines are still counted.
        EXPECT_EQ(frames.scheduler.Count(&ownerA), static_cast<std::size_t>(std::count(c.counts.begin(), c.counts.end() - 1, 4)));
        EXPECT_EQ(frames.scheduler.Count(&ownerB), 1u);
    }
}

// Stops every routine of its owner, itself included, and records whether its frame outlived
// the rest of the tick.
Routine StopOwnRoutines(RoutineScheduler* scheduler, const void* owner, std::shared_ptr<int> probe, int* afterStop)
{
    auto local = std::move(probe);
    co_await NextFrame();
    scheduler->StopAll(owner);
    ++*afterStop; // still runs: the frame lives on to its next wait
    // The stop takes effect here: the routine is not resumed from this wait, so the second
    // increment stays undone.
    co_await NextFrame();
    ++*afterStop;
}

TEST(RoutineScheduler, ARoutineCanStopItselfAndOthersFromItsBody)
{
    Frames frames;
    const int owner = 0;
    const int otherOwner = 0;
    auto probe = std::make_shared<int>();
    // Watches the frame without keeping it alive. The probe is moved on into the routine, whose
    // local then holds the one strong reference.
    std::weak_ptr<int> frameAlive = probe;
    int afterStop = 0;
    int sibling = 0;
    int stranger = 0;
    const auto self = frames.scheduler.Start(&owner, "self", StopOwnRoutines(&frames.scheduler, &owner, std::move(probe), &afterStop));
    frames.scheduler.Start(&owner, "sibling", CountResumes(&sibling));
    frames.scheduler.Start(&otherOwner, "stranger", CountResumes(&stranger));
    frames.Step();
    EXPECT_EQ(afterStop, 1);
    // The frame could not go while its own body was running, but it has to be gone by the end of
    // that tick.
    EXPECT_TRUE(frameAlive.expired());
    EXPECT_FALSE(frames.scheduler.IsRunning(self));
    EXPECT_EQ(sibling, 1); // stopped before its turn in the same tick
    frames.Step();
    EXPECT_EQ(afterStop, 1);
    EXPECT_EQ(sibling, 1);
    // One run at the start and two ticks: StopAll from inside a tick does not disturb routines of
    // another owner.
    EXPECT_EQ(stranger, 3);
}

// Throws from one of three places: 0 during Start, 1 in the first tick after it, 2 from inside the
// condition of a wait.
Routine FailWhere(int where)
{
    if (where == 0)
        throw std::runtime_error("bad dose");
    co_await NextFrame();
    if (where == 1)
        throw std::runtime_error("bad dose");
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad dose"); });
}

TEST(RoutineScheduler, AnExceptionEndsOnlyItsRoutineAndIsLoggedWithItsName)
{
    const std::vector<std::pair<const char*, int>> cases = {{"while starting", 0}, {"after a wait", 1}, {"in its condition", 2}};
    for (const auto& [name, where] : cases) {
        SCOPED_TRACE(name);
        Frames frames;
        ErrorLines errors;
        int other = 0;
        frames.scheduler.Start(nullptr, "other", CountResumes(&other));
        // Even a routine that throws while starting does not throw out of Start; the id returned
        // is simply one that is not running.
        const auto failing = frames.scheduler.Start(nullptr, "dosing", FailWhere(where));
        frames.StepTo(3);
        EXPECT_FALSE(frames.scheduler.IsRunning(failing));
        EXPECT_EQ(errors.lines, std::vector<std::string>({"Routine 'dosing' failed: bad dose"}));
        // One run at the start plus three ticks: the failure next to it cost this routine no turn.
        EXPECT_EQ(other, 4);
    }
}

TEST(RoutineScheduler, StoppingDestroysTheLocalsOfTheRoutineAndOfTheRoutinesItAwaits)
{
    using Stop = std::function<void(std::unique_ptr<RoutineScheduler>&, RoutineId)>;
    // The scheduler is passed as a reference to its unique_ptr so that one case can destroy it
    // altogether.
    const std::vector<std::pair<const char*, Stop>> cases = {
        {"Stop", [](auto& scheduler, RoutineId id) { scheduler->Stop(id); }},
        {"Clear", [](auto& scheduler, RoutineId) { scheduler->Clear(); }},
        {"scheduler destroyed", [](auto& scheduler, RoutineId) { scheduler.reset(); }},
    };
    for (const auto& [name, stop] : cases) {
        SCOPED_TRACE(name);
        auto scheduler = std::make_unique<RoutineScheduler>();
        auto outer = std::make_shared<int>();
        auto inner = std::make_shared<int>();
        std::weak_ptr<int> outerAlive = outer;
        std::weak_ptr<int> innerAlive = inner;
        const auto id = scheduler->Start(nullptr, "nested", HoldAndNest(std::move(outer), std::move(inner)));
        // One tick, far short of the 1000 s wait, so both frames are suspended and alive when the
        // stop comes.
        scheduler->Tick({1, 1, 1});
        ASSERT_FALSE(outerAlive.expired());
        ASSERT_FALSE(innerAlive.expired());
        stop(scheduler, id);
        EXPECT_TRUE(outerAlive.expired());
        EXPECT_TRUE(innerAlive.expired());
    }
}

// Starts within the parent's start and ends two ticks later, in frame 2, either normally or by
// throwing.
Routine Child(std::vector<std::string>* log, bool fail)
{
    log->push_back("child starts");
    co_await NextFrame();
    co_await NextFrame();
    if (fail)
        throw std::runtime_error("child broke");
    log->push_back("child ends");
}

Routine Parent(std::vector<std::string>* log, const FrameTime* now, bool fail)
{
    try {
        // An exception that leaves the child is thrown again at this co_await, so the parent can
        // catch it and go on as usual.
        co_await Child(log, fail);
    } catch (const std::exception& e) {
        log->push_back(std::string("caught ") + e.what());
    }
    log->push_back("parent goes on at " + std::to_string(now->frame));
    co_await NextFrame();
    log->push_back("parent ends at " + std::to_string(now->frame));
}

TEST(RoutineScheduler, AnAwaitedRoutineRunsToItsEndBeforeTheAwaiterGoesOn)
{
    // The parent goes on in frame 2, the same tick in which the child ends or fails; handing
    // control back costs no extra frame. Its own wait then ends in frame 3.
    const std::vector<std::pair<bool, std::vector<std::string>>> cases = {
        {false, {"child starts", "child ends", "parent goes on at 2", "parent ends at 3"}},
        {true, {"child starts", "caught child broke", "parent goes on at 2", "parent ends at 3"}},
    };
    for (const auto& [fail, expected] : cases) {
        SCOPED_TRACE(fail ? "child fails" : "child ends");
        Frames frames;
        std::vector<std::string> log;
        frames.scheduler.Start(nullptr, "parent", Parent(&log, &frames.now, fail));
        EXPECT_EQ(log, std::vector<std::string>({"child starts"}));
        frames.StepTo(3);
        EXPECT_EQ(log, expected);
        // Routines started without an owner are counted under null, and a finished one no longer
        // counts.
        EXPECT_EQ(frames.scheduler.Count(nullptr), 0u);
    }
}

// Makes the test's thread the main thread for tasks, and clears that state afterwards so that
// pending deliveries do not reach the next test.
class RoutineWithTasks : public ::testing::Test {
protected:
    void SetUp() override { MainThread::BindCurrentThread(); }
    void TearDown() override { MainThread::Clear(); }
};

// Awaits the task kept in its own parameter. The frame number is added after the try block, so
// success and failure both record when the routine resumed.
Routine AwaitTask(Task<int> task, const FrameTime* now, std::string* outcome)
{
    try {
        const int value = co_await task;
        *outcome = "got " + std::to_string(value);
    } catch (const std::exception& e) {
        *outcome = std::string("caught ") + e.what();
    }
    *outcome += " at " + std::to_string(now->frame);
}

TEST_F(RoutineWithTasks, ARoutineAwaitingATaskResumesInTheTickAfterItCompleted)
{
    using Complete = std::function<void(TaskCompletionSource<int>&)>;
    const std::vector<std::tuple<const char*, Complete, std::string>> cases = {
        {"result", [](auto& source) { source.SetResult(7); }, "got 7 at 4"},
        {"failure", [](auto& source) { source.SetException(std::make_exception_ptr(std::runtime_error("no signal"))); }, "caught no signal at 4"},
    };
    for (const auto& [name, complete, expected] : cases) {
        SCOPED_TRACE(name);
        Frames frames;
        TaskCompletionSource<int> source;
        std::string outcome;
        frames.scheduler.Start(nullptr, "await", AwaitTask(source.GetTask(), &frames.now, &outcome));
        frames.StepTo(3);
        complete(source);
        // Completing the task between ticks does not run the routine on the spot; it goes on in
        // the next tick, frame 4.
        EXPECT_EQ(outcome, "");
        frames.Step();
        EXPECT_EQ(outcome, expected);
    }
}

Routine AwaitDelay(RoutineScheduler* scheduler, const FrameTime* now, std::int64_t* resumedAt)
{
    co_await Delay(*scheduler, 2);
    *resumedAt = now->frame;
}

Task<std::int64_t> FrameAfterDelay(RoutineScheduler& scheduler, const FrameTime* now, double seconds)
{
    co_await Delay(scheduler, seconds);
    co_return now->frame;
}

TEST_F(RoutineWithTasks, DelayCompletesInTheTickItsGameTimeIsReached)
{
    // In the second case 0.5 s are 30 ticks, so a start at frame 30 completes at 60. At double
    // speed 2 s also take 60 ticks.
    const std::vector<std::tuple<double, std::int64_t, double, std::int64_t>> cases = {
        // time scale, start frame, seconds, completion frame
        {1, 0, 2, 120},
        {1, 30, 0.5, 60},
        {2, 0, 2, 60},
    };
    for (const auto& [scale, start, seconds, completes] : cases) {
        SCOPED_TRACE(seconds);
        Frames frames(scale);
        frames.StepTo(start);
        auto frame = FrameAfterDelay(frames.scheduler, &frames.now, seconds);
        frames.StepTo(completes - 1);
        EXPECT_FALSE(frame.IsCompleted());
        frames.Step();
        ASSERT_TRUE(frame.IsCompleted());
        EXPECT_EQ(frame.Result(), completes);
    }

    Frames frames;
    std::int64_t resumedAt = -1;
    // The delay of 2 s completes in tick 120, where an awaiting task would go on at once; a
    // routine goes on one tick later, hence 121.
    frames.scheduler.Start(nullptr, "await a delay", AwaitDelay(&frames.scheduler, &frames.now, &resumedAt));
    frames.StepTo(121);
    EXPECT_EQ(resumedAt, 121);
}

Task<void> HoldWhileAwaiting(Task<void> task, std::shared_ptr<int> probe)
{
    auto local = std::move(probe);
    co_await std::move(task);
}

TEST_F(RoutineWithTasks, ClearingTheSchedulerDestroysTasksWaitingForADelay)
{
    Frames frames;
    auto probe = std::make_shared<int>();
    std::weak_ptr<int> alive = probe;
    auto task = HoldWhileAwaiting(Delay(frames.scheduler, 10), std::move(probe));
    frames.StepTo(5);
    ASSERT_FALSE(alive.expired());
    // Clearing does not complete the delay: the coroutine waiting for it is destroyed where it
    // stands, and its handle still reports an unfinished task.
    frames.scheduler.Clear();
    EXPECT_TRUE(alive.expired());
    EXPECT_FALSE(task.IsCompleted());
}

} // namespace
} // namespace qel::engine
