// The main thread's identity and its queue of work handed over from other threads. Static: the
// runtime binds the thread it is created on; any thread may post, and the frame loop runs what
// was posted. The queue's mutex is the only lock the player's own code takes.
#pragma once

#include <cstddef>
#include <functional>

namespace qel::engine {

class MainThread {
public:
    // Makes the calling thread the main thread (the runtime does this when it is created).
    static void BindCurrentThread();
    // False on every thread while none is bound.
    static bool IsMainThread();

    // Queues a function to run on the main thread; callable from any thread.
    static void Post(std::function<void()> job);

    // Main thread only: runs queued functions, including those posted while running, until the
    // queue is empty; returns how many ran. A function that throws is logged as an error and
    // the others still run. Throws std::logic_error off the main thread.
    static std::size_t RunPending();

    // Drops every queued function without running it (when the runtime is destroyed).
    static void Clear();
};

} // namespace qel::engine
