// TaskCompletionSource<T>: completes a Task<T> from a callback (a web-request handler, a worker
// thread, an event). Copies share one task; whoever holds a copy may complete it, from any thread:
// off the main thread the completion is posted to it, so the awaiter always resumes there.
//
// If the last copy goes away without completing, the coroutines awaiting the task are destroyed
// without resuming (their destructors run); a Task held elsewhere then never completes.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/MainThread.h"
#include "engine/Task.h"

namespace qel::engine {
namespace detail {

// A value, a failure, or neither when the producer gave up.
template <class T>
struct TaskOutcome {
    std::optional<TaskValue<T>> value;
    std::exception_ptr error;

    void ApplyTo(TaskState<T>& state) &&
    {
        if (error)
            state.SetError(std::move(error));
        else if (value)
            state.SetValue(std::move(*value));
        else
            return state.Abandon();
        state.Finish();
    }
};

// An outcome on its way to the main thread. Dropped unrun (the queue cleared on shutdown), it
// abandons the task so that no awaiting frame is left behind.
template <class T>
class TaskDelivery {
public:
    static void Send(std::shared_ptr<TaskState<T>> state, TaskOutcome<T> outcome)
    {
        if (MainThread::IsMainThread())
            return std::move(outcome).ApplyTo(*state);
        auto delivery = std::make_shared<TaskDelivery>(std::move(state), std::move(outcome));
        MainThread::Post([delivery] { delivery->Run(); });
    }

    TaskDelivery(std::shared_ptr<TaskState<T>> state, TaskOutcome<T> outcome)
        : state_(std::move(state)), outcome_(std::move(outcome))
    {
    }
    TaskDelivery(const TaskDelivery&) = delete;
    TaskDelivery& operator=(const TaskDelivery&) = delete;
    ~TaskDelivery()
    {
        if (state_)
            state_->Abandon();
    }

    void Run()
    {
        auto state = std::move(state_);
        std::move(outcome_).ApplyTo(*state);
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    TaskOutcome<T> outcome_;
};

} // namespace detail

template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : source_(std::make_shared<Source>()) {}
    // Copies, never moves: a source is never left empty.
    TaskCompletionSource(const TaskCompletionSource&) = default;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = default;

    // The task this source completes; once only (std::logic_error after that).
    Task<T> GetTask()
    {
        if (source_->taskTaken.exchange(true))
            throw std::logic_error("TaskCompletionSource::GetTask: the task was already taken");
        return Task<T>(source_->state);
    }

    void SetResult(detail::TaskValue<T> value)
        requires(!std::is_void_v<T>)
    {
        Require(TrySetResult(std::move(value)), "SetResult");
    }
    void SetResult()
        requires(std::is_void_v<T>)
    {
        Require(TrySetResult(), "SetResult");
    }
    void SetException(std::exception_ptr error) { Require(TrySetException(std::move(error)), "SetException"); }

    // False, with no effect, when the task was already completed.
    bool TrySetResult(detail::TaskValue<T> value)
        requires(!std::is_void_v<T>)
    {
        return Deliver({std::move(value), nullptr});
    }
    bool TrySetResult()
        requires(std::is_void_v<T>)
    {
        return Deliver({std::monostate{}, nullptr});
    }
    bool TrySetException(std::exception_ptr error)
    {
        if (!error)
            throw std::invalid_argument("TaskCompletionSource::SetException: the exception is empty");
        return Deliver({std::nullopt, std::move(error)});
    }

private:
    struct Source {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        std::atomic<bool> claimed{false};
        std::atomic<bool> taskTaken{false};

        ~Source()
        {
            if (taskTaken && !claimed.exchange(true))
                detail::TaskDelivery<T>::Send(std::move(state), {});
        }
    };

    static void Require(bool completed, const char* what)
    {
        if (!completed)
            throw std::logic_error(std::string("TaskCompletionSource::") + what + ": the task was already completed");
    }

    // The first completion wins, whichever thread it comes from.
    bool Deliver(detail::TaskOutcome<T> outcome)
    {
        if (source_->claimed.exchange(true))
            return false;
        detail::TaskDelivery<T>::Send(source_->state, std::move(outcome));
        return true;
    }

    std::shared_ptr<Source> source_;
};

} // namespace qel::engine
