/*
 * Builds the waits a routine can co_await and links nested routines to their parents. A wait
 * leaves its frame and a predicate in the RoutineContext that nested routines share. A child
 * routine starts at once in its parent's place, and control returns to the parent when the child
 * ends. Failures of a condition or a child are stored and rethrown from await_resume, inside the
 * awaiting routine.
 */
#include "engine/Routine.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace qel::engine {
namespace {

// Slack for clocks that add up a fixed step: 120 additions of 1/60 fall short of 2 by far less.
constexpr double kTimeSlack = 1e-9;

void RequireDuration(double seconds, const char* wait)
{
    // Comparisons with NaN are false, so such a deadline would never be reached. Zero and negative
    // durations pass and end in the next tick.
    if (std::isnan(seconds))
        throw std::invalid_argument(std::string(wait) + ": the duration is not a number");
}

void RequireCondition(const std::function<bool()>& condition, const char* wait)
{
    if (!condition)
        throw std::invalid_argument(std::string(wait) + ": the condition is empty");
}

} // namespace

RoutineWait::RoutineWait(Kind kind, double seconds, std::function<bool()> condition)
    : kind_(kind), seconds_(seconds), condition_(std::move(condition))
{
}

std::function<bool(const FrameTime&)> RoutineWait::Predicate(const FrameTime& now)
{
    switch (kind_) {
    case Kind::NextFrame:
        return [](const FrameTime&) { return true; };
    case Kind::Seconds:
        // The deadline is fixed when the wait begins: 2 seconds from time 10 end in the first tick
        // at 12 or later, less the slack.
        return [until = now.time + seconds_ - kTimeSlack](const FrameTime& t) { return t.time >= until; };
    case Kind::RealSeconds:
        return [until = now.realTime + seconds_ - kTimeSlack](const FrameTime& t) { return t.realTime >= until; };
    case Kind::Until:
        // Moves the condition out of the wait, so a RoutineWait with a condition serves for one
        // suspension.
        return [condition = std::move(condition_)](const FrameTime&) { return condition(); };
    case Kind::While:
        return [condition = std::move(condition_)](const FrameTime&) { return !condition(); };
    }
    throw std::logic_error("RoutineWait: unknown kind of wait");
}

void RoutineWait::await_suspend(std::coroutine_handle<detail::RoutinePromise> frame)
{
    context_ = frame.promise().context;
    context_->Suspend(frame, Predicate(*context_->now));
}

void RoutineWait::await_resume()
{
    // Clears the stored error while taking it, or the routine's next wait would throw it again.
    if (auto error = std::exchange(context_->waitError, nullptr))
        std::rethrow_exception(error);
}

RoutineWait NextFrame()
{
    return RoutineWait(RoutineWait::Kind::NextFrame, 0, {});
}

RoutineWait WaitSeconds(double seconds)
{
    RequireDuration(seconds, "WaitSeconds");
    return RoutineWait(RoutineWait::Kind::Seconds, seconds, {});
}

RoutineWait WaitRealSeconds(double seconds)
{
    RequireDuration(seconds, "WaitRealSeconds");
    return RoutineWait(RoutineWait::Kind::RealSeconds, seconds, {});
}

RoutineWait WaitUntil(std::function<bool()> condition)
{
    RequireCondition(condition, "WaitUntil");
    return RoutineWait(RoutineWait::Kind::Until, 0, std::move(condition));
}

RoutineWait WaitWhile(std::function<bool()> condition)
{
    RequireCondition(condition, "WaitWhile");
    return RoutineWait(RoutineWait::Kind::While, 0, std::move(condition));
}

namespace detail {

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent)
{
    auto& child = child_.frame_.promise();
    // Both links must be set before the child first runs: its waits suspend through context, and
    // its final_suspend resumes parent.
    child.context = parent.promise().context;
    child.parent = parent;
    return child_.frame_;
}

void NestedRoutineAwaiter::await_resume()
{
    // The child's frame is still there to read, as it stays suspended at its end until child_ is
    // destroyed.
    if (auto error = child_.frame_.promise().error)
        std::rethrow_exception(error);
}

Routine RoutinePromise::get_return_object() noexcept
{
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

NestedRoutineAwaiter RoutinePromise::await_transform(Routine&& child) const
{
    if (!child)
        throw std::logic_error("co_await on an empty Routine");
    // The awaiter owns the child from here, so destroying the parent's frame in mid-wait destroys
    // the child's too.
    return NestedRoutineAwaiter(std::move(child));
}

} // namespace detail

} // namespace qel::engine
