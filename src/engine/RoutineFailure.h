// Runs a routine nested to its end and hands any exception it ends with to a callback, so that the
// owner of a routine nobody awaits can end its work visibly instead of losing the failure in the
// scheduler's log. Main thread only, like every routine.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/Routine.h"

namespace qel::engine {

using RoutineFailed = std::function<void(const std::exception_ptr&)>;

// Inline: the fuzz build's coverage cannot be emitted for a coroutine in the engine's sources.
[[nodiscard]] inline Routine CatchFailure(Routine routine, RoutineFailed failed)
{
    std::exception_ptr failure;
    try {
        co_await std::move(routine);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        failed(failure);
}

} // namespace qel::engine
