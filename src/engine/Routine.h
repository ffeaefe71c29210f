// Routine: a frame-stepped coroutine, started on and owned by a RoutineScheduler, written as
//   Routine Walk() { co_await NextFrame(); co_await WaitSeconds(2); ... }
// Inside a routine, co_await accepts the waits below, another Routine (run nested to its end)
// and a Task<T> (resumes in the first tick after the task completed, with its result or its
// failure thrown). Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/FrameTime.h"
#include "engine/Task.h"

namespace qel::engine {

class Routine;
class RoutineScheduler;

namespace detail {

class RoutinePromise;
class NestedRoutineAwaiter;

// What one scheduled routine is suspended on; shared by the frames nested inside it.
struct RoutineContext {
    const FrameTime* now = nullptr; // the scheduler's current frame
    std::coroutine_handle<> leaf;   // the innermost frame, resumed when the wait is over
    std::function<bool(const FrameTime&)> isOver;
    std::int64_t suspendedIn = 0; // the frame of the wait; it is over in a later frame at the earliest
    std::exception_ptr waitError; // thrown by a condition; rethrown inside the routine

    void Suspend(std::coroutine_handle<> frame, std::function<bool(const FrameTime&)> over)
    {
        leaf = frame;
        isOver = std::move(over);
        suspendedIn = now->frame;
    }
};

} // namespace detail

// One of the waits; made by NextFrame(), WaitSeconds() and the others below.
class RoutineWait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> frame);
    void await_resume();

private:
    enum class Kind { NextFrame, Seconds, RealSeconds, Until, While };

    RoutineWait(Kind kind, double seconds, std::function<bool()> condition);
    std::function<bool(const FrameTime&)> Predicate(const FrameTime& now);

    friend RoutineWait NextFrame();
    friend RoutineWait WaitSeconds(double seconds);
    friend RoutineWait WaitRealSeconds(double seconds);
    friend RoutineWait WaitUntil(std::function<bool()> condition);
    friend RoutineWait WaitWhile(std::function<bool()> condition);

    Kind kind_;
    double seconds_;
    std::function<bool()> condition_;
    detail::RoutineContext* context_ = nullptr;
};

// Every wait lasts into a later frame than the one it began in, whatever phase of the frame began
// it: a routine is never resumed in the frame in which it suspended.

// Resumes in the next tick.
RoutineWait NextFrame();
// Resumes in the first tick whose game time has reached the time the wait began at plus
// `seconds` (the time of the tick, or of the scheduler's current frame when started outside one).
RoutineWait WaitSeconds(double seconds);
// The same on real time.
RoutineWait WaitRealSeconds(double seconds);
// Resumes in the first tick in which `condition` is true (or false); tested once per tick, from
// the next one on. A condition that throws throws inside the routine.
RoutineWait WaitUntil(std::function<bool()> condition);
RoutineWait WaitWhile(std::function<bool()> condition);

class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept
    {
        std::swap(frame_, other.frame_);
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // Destroys the frame with its locals, wherever the routine stands.
    ~Routine()
    {
        if (frame_)
            frame_.destroy();
    }

    explicit operator bool() const noexcept { return static_cast<bool>(frame_); }

private:
    friend class detail::RoutinePromise;
    friend class detail::NestedRoutineAwaiter;
    friend class RoutineScheduler;

    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

    std::coroutine_handle<promise_type> frame_;
};

namespace detail {

// Runs a child routine inside its parent's wait and rethrows the child's failure there.
class NestedRoutineAwaiter {
public:
    explicit NestedRoutineAwaiter(Routine child) : child_(std::move(child)) {}

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume();

private:
    Routine child_;
};

// A Task awaited inside a routine: polled once per tick. Holds the task (awaited as a temporary)
// or refers to it (awaited by name).
template <class Held>
class RoutineTaskAwaiter {
public:
    explicit RoutineTaskAwaiter(Held task) : task_(std::forward<Held>(task)) {}
    RoutineTaskAwaiter(const RoutineTaskAwaiter&) = delete;
    RoutineTaskAwaiter& operator=(const RoutineTaskAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> frame);
    decltype(auto) await_resume()
    {
        if constexpr (std::is_reference_v<Held>)
            return task_.Result();
        else
            return std::move(task_).Result();
    }

private:
    Held task_;
};

class RoutinePromise {
public:
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    auto final_suspend() const noexcept
    {
        struct ToParent {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> frame) const noexcept
            {
                auto parent = frame.promise().parent;
                return parent ? parent : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        return ToParent{};
    }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Only the waits, routines and tasks may be awaited in a routine.
    RoutineWait await_transform(RoutineWait wait) const noexcept { return wait; }
    NestedRoutineAwaiter await_transform(Routine&& child) const;
    template <class T>
    RoutineTaskAwaiter<Task<T>> await_transform(Task<T>&& task) const
    {
        return RoutineTaskAwaiter<Task<T>>(std::move(task));
    }
    template <class T>
    RoutineTaskAwaiter<Task<T>&> await_transform(Task<T>& task) const
    {
        return RoutineTaskAwaiter<Task<T>&>(task);
    }

    RoutineContext* context = nullptr;
    std::coroutine_handle<> parent; // the routine awaiting this one, none for the outermost
    std::exception_ptr error;
};

template <class Held>
void RoutineTaskAwaiter<Held>::await_suspend(std::coroutine_handle<RoutinePromise> frame)
{
    frame.promise().context->Suspend(frame, [this](const FrameTime&) { return task_.IsCompleted(); });
}

} // namespace detail

} // namespace qel::engine
