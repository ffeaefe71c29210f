/*
 * Checks how tasks, their completion sources and the main thread's queue work together: how
 * results and failures travel along awaits, where continuations run, which failures get logged and
 * when suspended coroutines are destroyed. A completion on the main thread resumes the awaiters
 * before the call returns. A completion on a worker is queued, and the awaiters go on when the
 * main thread calls RunPending. Tests with workers therefore join the thread first, then run the
 * queue, then check.
 */
#include "engine/Task.h"

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/TaskCompletionSource.h"

namespace qel::engine {
namespace {

// Gathers error lines while it exists. Its listener points back to it through `this`, so it must
// not be moved.
struct ErrorLines {
    std::vector<std::string> lines;
    ScopedLogListener listener{[this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error)
            lines.emplace_back(text);
    }};
};

// Binds the test's thread before each test and clears the binding and the queue after it, so jobs
// left over do not run in a later test. `errors` lets a test require that nothing was logged.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { MainThread::BindCurrentThread(); }
    void TearDown() override { MainThread::Clear(); }

    ErrorLines errors;
};

std::exception_ptr Failure(const char* message)
{
    return std::make_exception_ptr(std::runtime_error(message));
}

// Catches just std::runtime_error. The std::logic_error that misuse of a task throws passes
// through and fails the test instead of looking like an expected message.
std::string FailureMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no failure";
}

// Notes its thread after the await. If `inner` fails, the co_await throws and nothing is noted, so
// the length of `threads` tells how many continuations ran.
Task<int> AddOne(Task<int> inner, std::vector<std::thread::id>* threads)
{
    const int value = co_await std::move(inner);
    threads->push_back(std::this_thread::get_id());
    co_return value + 1;
}

TEST_F(TaskTest, ReadyMadeTasksAndUnfinishedOnes)
{
    auto value = Task<int>::FromResult(5);
    EXPECT_TRUE(value.IsCompleted());
    EXPECT_FALSE(value.IsFaulted());
    EXPECT_EQ(value.Result(), 5);

    auto done = Task<void>::CompletedTask();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_NO_THROW(done.Result());

    auto failed = Task<int>::FromException(Failure("bad dose"));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(FailureMessage([&] { failed.Result(); }), "bad dose");

    TaskCompletionSource<int> source;
    auto pending = source.GetTask();
    EXPECT_FALSE(pending.IsCompleted());
    EXPECT_FALSE(pending.IsFaulted());
    // Result() does not wait: asking a pending task for its value is an error, and so is asking a
    // default-made task for its state.
    EXPECT_THROW(pending.Result(), std::logic_error);
    EXPECT_THROW((void)Task<int>().IsCompleted(), std::logic_error);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(TaskTest, AChainCompletedFromAnotherThreadContinuesOnTheMainThread)
{
    using Complete = std::function<void(TaskCompletionSource<int>)>;
    // Each of the three links adds 1, so 39 becomes 42. A failure skips the code after all three
    // awaits and leaves the list of threads empty.
    const std::vector<std::tuple<const char*, Complete, std::string, std::size_t>> cases = {
        // name, completion on the worker, outcome, continuations that ran
        {"result", [](auto source) { source.SetResult(39); }, "42", 3},
        {"failure", [](auto source) { source.SetException(Failure("line lost")); }, "line lost", 0},
    };
    for (const auto& [name, complete, outcome, continued] : cases) {
        SCOPED_TRACE(name);
        TaskCompletionSource<int> source;
        std::vector<std::thread::id> threads;
        auto chain = AddOne(AddOne(AddOne(source.GetTask(), &threads), &threads), &threads);
        // The thread gets its own copy of the source; copies complete the same task.
        std::thread worker(complete, source);
        worker.join();
        EXPECT_FALSE(chain.IsCompleted());

        // One job is enough for the whole chain: the first link is resumed from the queue, and the
        // others follow inside that job.
        EXPECT_EQ(MainThread::RunPending(), 1u);
        ASSERT_TRUE(chain.IsCompleted());
        // Turns both outcomes into a message. On success the value is thrown as text, "42"; on
        // failure Result() throws its own exception before the outer throw is reached.
        EXPECT_EQ(FailureMessage([&] { throw std::runtime_error(std::to_string(chain.Result())); }), outcome);
        EXPECT_EQ(threads, std::vector<std::thread::id>(continued, std::this_thread::get_id()));
    }
    EXPECT_TRUE(errors.lines.empty());
}

Task<void> FailAfter(Task<void> trigger)
{
    co_await std::move(trigger);
    throw std::runtime_error("bad dose");
}

// Catching the exception at the await counts as observing it, so nothing is logged for the awaited
// task.
Task<void> Swallow(Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::runtime_error&) {
    }
}

TEST_F(TaskTest, AFailureNobodyObservesIsLoggedOnce)
{
    using Scenario = std::function<void(TaskCompletionSource<void>&, const ErrorLines&)>;
    // The last field is the number of log lines expected once the scenario has returned and the
    // source is gone.
    const std::vector<std::tuple<const char*, Scenario, std::size_t>> cases = {
        {"dropped before it fails",
         [](auto& source, auto&) {
             FailAfter(source.GetTask()).Detach();
             source.SetResult();
         },
         1},
        {"dropped after it failed",
         [](auto& source, auto& log) {
             auto task = FailAfter(source.GetTask());
             source.SetResult();
             // A failure is not logged while a handle remains, as it could still be observed. The
             // line comes when `task` is dropped at the end of this scenario.
             EXPECT_TRUE(log.lines.empty());
         },
         1},
        {"completion source fails, its task dropped",
         [](auto& source, auto&) {
             source.GetTask().Detach();
             source.SetException(Failure("bad dose"));
         },
         1},
        {"ready-made failure dropped", [](auto&, auto&) { Task<void>::FromException(Failure("bad dose")).Detach(); }, 1},
        {"awaited",
         [](auto& source, auto&) {
             auto outer = Swallow(FailAfter(source.GetTask()));
             source.SetResult();
             EXPECT_TRUE(outer.IsCompleted());
         },
         0},
        {"Result() called",
         [](auto& source, auto&) {
             auto task = FailAfter(source.GetTask());
             source.SetResult();
             EXPECT_EQ(FailureMessage([&] { task.Result(); }), "bad dose");
         },
         0},
    };
    for (const auto& [name, scenario, logged] : cases) {
        SCOPED_TRACE(name);
        // A listener for this case alone. It is made before the source and read after the source
        // is destroyed, so lines logged on destruction are included.
        ErrorLines log;
        {
            TaskCompletionSource<void> source;
            scenario(source, log);
        }
        EXPECT_EQ(log.lines, std::vector<std::string>(logged, "Unobserved task exception: bad dose"));
    }
}

Task<int> Next(Task<int> previous)
{
    const int value = co_await std::move(previous);
    co_return value + 1;
}

Task<int> Value(int value)
{
    co_return value;
}

Task<long long> SumOfValues(int count)
{
    long long sum = 0;
    for (int i = 0; i < count; ++i)
        sum += co_await Value(i);
    co_return sum;
}

TEST_F(TaskTest, LongChainsOfAwaitsDoNotDeepenTheStack)
{
    // Long enough that one nested call per link would be likely to overflow the stack.
    constexpr int kLength = 100000;
    TaskCompletionSource<int> source;
    auto chain = source.GetTask();
    for (int i = 0; i < kLength; ++i)
        chain = Next(std::move(chain));
    source.SetResult(0);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), kLength);

    // The opposite shape: one coroutine awaiting 100000 tasks in turn, each already complete when
    // awaited.
    auto sum = SumOfValues(kLength);
    ASSERT_TRUE(sum.IsCompleted());
    // The sum of 0 to 99999 is 4999950000, too large for a 32-bit int, so the cast comes before
    // the multiplication.
    EXPECT_EQ(sum.Result(), static_cast<long long>(kLength) * (kLength - 1) / 2);
}

Task<void> Store(Task<int> task, int* out)
{
    *out = co_await std::move(task);
}

TEST_F(TaskTest, ADroppedTaskGoesOnAndAnAwaiterResumesBeforeTheCompletionReturns)
{
    TaskCompletionSource<int> source;
    int out = 0;
    // The detached coroutine keeps a pointer to `out`, so `out` must live until the source
    // completes.
    Store(source.GetTask(), &out).Detach();
    source.SetResult(5);
    EXPECT_EQ(out, 5);
}

TEST_F(TaskTest, ACompletionSourceCompletesOnce)
{
    TaskCompletionSource<int> source;
    auto task = source.GetTask();
    // A source hands out its task once. After the first completion the Try forms return false and
    // the Set forms throw, and the first value stays.
    EXPECT_THROW(source.GetTask(), std::logic_error);
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(Failure("late")));
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetException(Failure("late")), std::logic_error);
    EXPECT_EQ(task.Result(), 1);

    TaskCompletionSource<void> done;
    auto doneTask = done.GetTask();
    done.SetResult();
    EXPECT_THROW(done.SetResult(), std::logic_error);
    EXPECT_TRUE(doneTask.IsCompleted());
}

TEST_F(TaskTest, TheFirstOfRacingCompletionsWins)
{
    TaskCompletionSource<int> source;
    auto task = source.GetTask();
    // Ints and not bools: std::vector<bool> packs its elements, so threads writing to neighbouring
    // ones would race.
    std::vector<int> won(8, 0);
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([source, &won, i]() mutable { won[i] = source.TrySetResult(i) ? 1 : 0; });
    for (auto& worker : workers)
        worker.join();
    MainThread::RunPending();
    ASSERT_EQ(std::count(won.begin(), won.end(), 1), 1);
    // Worker i offers the value i, so the task's result is also the index of the winner.
    EXPECT_EQ(won[task.Result()], 1);
}

Task<void> HoldWhileAwaiting(Task<void> task, std::shared_ptr<int> probe)
{
    auto local = std::move(probe);
    co_await std::move(task);
}

// Lets a worker thread hold the last copy of `source` and drop it there.
void DropLastCopyOnAWorker(std::optional<TaskCompletionSource<void>>& source)
{
    // Holds the worker back until the caller's copy is gone, which makes the worker's copy certain
    // to be the last one.
    std::promise<void> released;
    std::thread worker([held = std::optional(*source), wait = released.get_future()]() mutable {
        wait.wait();
        held.reset();
    });
    source.reset();
    released.set_value();
    worker.join();
}

TEST_F(TaskTest, AwaitersOfASourceThatNeverCompletesAreDestroyedOnTheMainThread)
{
    using Drop = std::function<void(std::optional<TaskCompletionSource<void>>&)>;
    const std::vector<std::pair<const char*, Drop>> cases = {
        {"dropped on the main thread", [](auto& source) { source.reset(); }},
        {"dropped last on another thread",
         [](auto& source) {
             DropLastCopyOnAWorker(source);
             // The worker must not destroy the coroutines itself; dropping the last copy there
             // queues one job that does it here.
             EXPECT_EQ(MainThread::RunPending(), 1u);
         }},
        {"completed on another thread, the delivery cleared",
         [](auto& source) {
             // The completion is queued but not delivered. Clearing the queue then destroys the
             // awaiters without resuming them.
             std::thread([copy = *source]() mutable { copy.SetResult(); }).join();
             source.reset();
             MainThread::Clear();
         }},
    };
    for (const auto& [name, drop] : cases) {
        SCOPED_TRACE(name);
        auto inner = std::make_shared<int>();
        auto outer = std::make_shared<int>();
        std::weak_ptr<int> innerAlive = inner;
        std::weak_ptr<int> outerAlive = outer;
        // std::in_place constructs a source in the optional, which would otherwise start empty.
        std::optional<TaskCompletionSource<void>> source(std::in_place);
        // Two nested coroutines with a probe each, so the test shows that destruction reaches the
        // whole chain.
        auto task = HoldWhileAwaiting(HoldWhileAwaiting(source->GetTask(), std::move(inner)), std::move(outer));
        drop(source);
        EXPECT_TRUE(innerAlive.expired());
        EXPECT_TRUE(outerAlive.expired());
        EXPECT_FALSE(task.IsCompleted());
    }
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(TaskTest, RunPendingRunsEverythingPostedUntilTheQueueIsEmpty)
{
    std::vector<std::string> ran;
    MainThread::Post([&] {
        ran.push_back("first");
        MainThread::Post([&] { ran.push_back("posted while running"); });
    });
    MainThread::Post([] { throw std::runtime_error("bad job"); });
    std::thread([&] { MainThread::Post([&] { ran.push_back("from a worker"); }); }).join();

    // Counts the job that throws and the one posted during the run, which joins the end of the
    // queue and so runs after the worker's.
    EXPECT_EQ(MainThread::RunPending(), 4u);
    EXPECT_EQ(ran, std::vector<std::string>({"first", "from a worker", "posted while running"}));
    EXPECT_EQ(errors.lines, std::vector<std::string>({"A job posted to the main thread failed: bad job"}));
    EXPECT_EQ(MainThread::RunPending(), 0u);

    bool threw = false;
    std::thread([&] {
        EXPECT_FALSE(MainThread::IsMainThread());
        // The exception has to be caught on this thread, since one that leaves a thread's function
        // ends the program.
        try {
            MainThread::RunPending();
        } catch (const std::logic_error&) {
            threw = true;
        }
    }).join();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(MainThread::IsMainThread());
}

} // namespace
} // namespace qel::engine
