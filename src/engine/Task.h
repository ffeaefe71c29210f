// Task<T>: an eager coroutine for asynchronous work that completes on the main thread. Whoever
// holds the Task may await it (once), poll it or read its result; dropping it lets the work go
// on and free itself. Tasks are created, awaited and completed on the main thread only; other
// threads complete them through a TaskCompletionSource, which posts to the main thread.
//
// A failure that nobody observes (no co_await, no Result()) is logged as
// "Unobserved task exception: <message>" when the last holder lets go of the task. A coroutine
// suspended on a task is resumed by it, or destroyed by it when its producer gives up.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace qel::engine {

class RoutineScheduler;
template <class T> class Task;
template <class T> class TaskCompletionSource;

namespace detail {

template <class T> using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The message of an exception, for logging.
std::string ExceptionMessage(const std::exception_ptr& error);
void ReportUnobserved(const std::exception_ptr& error) noexcept;

// Resumes a coroutine in a loop of its own, into which the continuations of tasks that complete
// inside it are handed back one after the other: a long chain of completions never deepens the
// stack, whatever the compiler does with symmetric transfer.
void ResumeNow(std::coroutine_handle<> frame);
// Resumes a continuation once the innermost running resume loop gets control back, or at once
// when none is running.
void ResumeAfterCurrent(std::coroutine_handle<> frame) noexcept;
// Destroys a frame that nothing will ever resume (it awaited a task whose producer went away),
// together with the frames that await it in turn, without recursion.
void DestroyAbandoned(std::coroutine_handle<> frame) noexcept;

// The outcome of one task, shared by the Task, its producer (a coroutine frame or a completion
// source) and an awaiter.
template <class T>
class TaskState {
public:
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState()
    {
        if (error_ && !observed_)
            ReportUnobserved(error_);
    }

    bool IsCompleted() const noexcept { return completed_; }
    bool IsFaulted() const noexcept { return completed_ && error_; }

    void SetValue(TaskValue<T> value) { value_.emplace(std::move(value)); }
    void SetError(std::exception_ptr error) noexcept { error_ = std::move(error); }

    // Marks the task completed and hands over the continuation waiting for it, if any.
    std::coroutine_handle<> Complete() noexcept
    {
        completed_ = true;
        return std::exchange(continuation_, nullptr);
    }
    // Completes from outside a coroutine: the continuation runs before this returns.
    void Finish()
    {
        if (auto continuation = Complete())
            ResumeNow(continuation);
    }
    // The producer is gone without completing: the waiting frame can never resume.
    void Abandon() noexcept
    {
        if (auto continuation = std::exchange(continuation_, nullptr))
            DestroyAbandoned(continuation);
    }

    void Await(std::coroutine_handle<> frame)
    {
        if (continuation_)
            throw std::logic_error("a task can be awaited by one coroutine only");
        continuation_ = frame;
    }
    void Unawait(std::coroutine_handle<> frame) noexcept
    {
        if (continuation_ == frame)
            continuation_ = nullptr;
    }

    // The value, or the failure rethrown; either observes the outcome.
    TaskValue<T>& Value()
    {
        if (!completed_)
            throw std::logic_error("Task::Result: the task has not completed yet");
        observed_ = true;
        if (error_)
            std::rethrow_exception(error_);
        return *value_;
    }

private:
    std::optional<TaskValue<T>> value_;
    std::exception_ptr error_;
    std::coroutine_handle<> continuation_;
    bool completed_ = false;
    bool observed_ = false;
};

// What `co_await task` becomes inside a Task (or any coroutine that does not transform its
// awaits): resumes the awaiter as soon as the task completes, on the main thread.
template <class T, bool MoveResult>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    // An awaiting frame destroyed while it waits must not be resumed later.
    ~TaskAwaiter()
    {
        if (waiting_)
            state_->Unawait(waiting_);
    }

    bool await_ready() const noexcept { return state_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> frame)
    {
        state_->Await(frame);
        waiting_ = frame;
    }
    decltype(auto) await_resume()
    {
        waiting_ = nullptr;
        if constexpr (std::is_void_v<T>)
            state_->Value();
        else if constexpr (MoveResult)
            return T(std::move(state_->Value()));
        else
            return static_cast<T&>(state_->Value());
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    std::coroutine_handle<> waiting_;
};

struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const noexcept
    {
        auto state = frame.promise().TakeState();
        auto continuation = state->Complete();
        frame.destroy();
        if (continuation)
            ResumeAfterCurrent(continuation);
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // Still holding the state means the frame was destroyed before it finished.
    ~TaskPromiseBase()
    {
        if (state_)
            state_->Abandon();
    }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state_->SetError(std::current_exception()); }

    std::shared_ptr<TaskState<T>> TakeState() noexcept { return std::move(state_); }

protected:
    std::shared_ptr<TaskState<T>> state_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    void return_value(T value) { this->state_->SetValue(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    void return_void() { state_->SetValue({}); }
};

} // namespace detail

// A task is awaited, polled or read; work started and not awaited says so with Detach().
template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "a Task cannot carry a reference; use a pointer");

public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default; // empty: every use but assignment throws std::logic_error
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    static Task FromResult(detail::TaskValue<T> value)
        requires(!std::is_void_v<T>)
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->SetValue(std::move(value));
        state->Complete();
        return Task(std::move(state));
    }
    static Task CompletedTask()
        requires(std::is_void_v<T>)
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->SetValue({});
        state->Complete();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error)
    {
        if (!error)
            throw std::invalid_argument("Task::FromException: the exception is empty");
        auto state = std::make_shared<detail::TaskState<T>>();
        state->SetError(std::move(error));
        state->Complete();
        return Task(std::move(state));
    }

    // Lets the work go on without this holder: nobody awaits it, and a failure is logged as
    // unobserved. The task is empty afterwards.
    void Detach() noexcept { state_.reset(); }

    [[nodiscard]] bool IsCompleted() const { return State().IsCompleted(); }
    [[nodiscard]] bool IsFaulted() const { return State().IsFaulted(); }

    // The value, or the failure rethrown; std::logic_error while the task is still running.
    std::add_lvalue_reference_t<T> Result() &
    {
        if constexpr (std::is_void_v<T>)
            State().Value();
        else
            return State().Value();
    }
    // On a temporary the value is moved out.
    T Result() &&
    {
        if constexpr (std::is_void_v<T>)
            State().Value();
        else
            return std::move(State().Value());
    }

    detail::TaskAwaiter<T, false> operator co_await() & { return detail::TaskAwaiter<T, false>(SharedState()); }
    detail::TaskAwaiter<T, true> operator co_await() && { return detail::TaskAwaiter<T, true>(SharedState()); }

private:
    friend class detail::TaskPromiseBase<T>;
    friend class TaskCompletionSource<T>;

    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    detail::TaskState<T>& State() const { return *SharedState(); }
    const std::shared_ptr<detail::TaskState<T>>& SharedState() const
    {
        if (!state_)
            throw std::logic_error("use of an empty Task (default-constructed or moved from)");
        return state_;
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object()
{
    state_ = std::make_shared<TaskState<T>>();
    return Task<T>(state_);
}

// Completes after `seconds` of game time: at the first tick of `scheduler` whose time has
// reached the current time plus `seconds`. Runs as a routine without owner.
Task<void> Delay(RoutineScheduler& scheduler, double seconds);

} // namespace qel::engine
