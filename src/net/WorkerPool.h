// Where the packet-stream readers run their loops: on a pooled worker or on a thread of their own.
// The pool keeps idle workers for reuse and adds one whenever every worker is busy, so a reader that
// blocks for a long time never holds up another. Callable from any thread; jobs must not throw.
#pragma once

#include <functional>

namespace qel {

class WorkerPool {
public:
    using Job = std::function<void()>;

    // Runs job on an idle pooled worker, or on a new one when none is idle.
    static void Run(Job job);
    // Runs job on a new thread that ends with it.
    static void RunDedicated(Job job);
};

} // namespace qel
