// Runs frames of a fixed-step runtime until a condition holds, with a real-time bound so that a
// test waiting on the network fails instead of hanging.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "engine/Runtime.h"
#include "engine/Task.h"

namespace qel::engine::testing {

inline void PumpUntil(Runtime& runtime, const std::function<bool()>& done, double seconds = 15)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("PumpUntil: the condition did not hold in time");
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

template <class T>
T PumpResult(Runtime& runtime, Task<T>& task, double seconds = 15)
{
    PumpUntil(runtime, [&task] { return task.IsCompleted(); }, seconds);
    return std::move(task).Result();
}

} // namespace qel::engine::testing
