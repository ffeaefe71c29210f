/*
 * Runs and destroys coroutine frames from loops instead of nested calls. The outermost call sets
 * up a queue and publishes it in a thread-local pointer; calls made while a frame runs or is torn
 * down find that pointer and add to the queue. Delay builds on this with a routine that waits and
 * then completes a task.
 */
#include "engine/Task.h"

#include <vector>

#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/TaskCompletionSource.h"

namespace qel::engine {
namespace detail {
namespace {

// The continuations handed back to the innermost running ResumeNow loop of this thread.
thread_local std::vector<std::coroutine_handle<>>* resumeQueue = nullptr;
// The frames waiting to be destroyed by the running DestroyAbandoned loop of this thread.
thread_local std::vector<std::coroutine_handle<>>* abandonedQueue = nullptr;

// Publishes a queue for the lifetime of the scope and then restores the outer one, so loops can
// nest. Declared after its queue, it is destroyed first, and the slot never points to a dead
// vector.
class QueueScope {
public:
    QueueScope(std::vector<std::coroutine_handle<>>*& slot, std::vector<std::coroutine_handle<>>& queue)
        : slot_(slot), outer_(std::exchange(slot, &queue))
    {
    }
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;
    ~QueueScope() { slot_ = outer_; }

private:
    std::vector<std::coroutine_handle<>>*& slot_;
    std::vector<std::coroutine_handle<>>* outer_;
};

std::coroutine_handle<> Pop(std::vector<std::coroutine_handle<>>& queue)
{
    // The frame leaves the queue before it is run, because running it may push more frames. The
    // newest is taken first.
    auto frame = queue.back();
    queue.pop_back();
    return frame;
}

} // namespace

std::string ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void ReportUnobserved(const std::exception_ptr& error) noexcept
{
    try {
        Log::Error("Unobserved task exception: {}", ExceptionMessage(error));
    } catch (...) {
        // Called from destructors: a log that fails cannot be reported anywhere else.
    }
}

void ResumeNow(std::coroutine_handle<> frame)
{
    std::vector<std::coroutine_handle<>> queue{frame};
    // Unlike DestroyAbandoned, this starts a new loop even inside a running one, so its
    // continuations finish before it returns.
    QueueScope scope(resumeQueue, queue);
    while (!queue.empty())
        Pop(queue).resume();
}

void ResumeAfterCurrent(std::coroutine_handle<> frame) noexcept
{
    if (resumeQueue)
        resumeQueue->push_back(frame);
    else
        ResumeNow(frame);
}

void DestroyAbandoned(std::coroutine_handle<> frame) noexcept
{
    // Destroying a frame also destroys its promise, which abandons its own awaiter and comes back
    // here; queueing that awaiter keeps the stack flat.
    if (abandonedQueue)
        return abandonedQueue->push_back(frame);
    std::vector<std::coroutine_handle<>> queue{frame};
    QueueScope scope(abandonedQueue, queue);
    while (!queue.empty())
        Pop(queue).destroy();
}

} // namespace detail

namespace {

Routine CompleteAfter(double seconds, TaskCompletionSource<void> source)
{
    co_await WaitSeconds(seconds);
    source.SetResult();
}

} // namespace

Task<void> Delay(RoutineScheduler& scheduler, double seconds)
{
    TaskCompletionSource<void> source;
    auto task = source.GetTask();
    // The routine's frame holds its own copy of the source, so the task can still be completed
    // after this function has returned.
    scheduler.Start(nullptr, "Delay", CompleteAfter(seconds, source));
    return task;
}

} // namespace qel::engine
