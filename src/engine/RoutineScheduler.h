// Runs the frame-stepped routines of the components: starts them, resumes each once its wait
// is over, and stops them by id, by name or by owner. The runtime owns one and ticks it once per
// frame; main thread only.
//
// The current frame is given with SetNow() at the start of each frame (Tick() sets it too), so
// that a wait begun in Start() or in a component's hook measures from the right time.
//
// A routine may start, stop (itself included) and clear routines from inside its body; a stopped
// routine's frame is destroyed, with its locals, once no routine is running, never while it runs.
// A routine that stops itself goes on to its next wait and ends there. An exception escaping a
// routine is logged as an error with the routine's name and ends that routine alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Routine.h"

namespace qel::engine {

// Identifies one started routine; never 0, never reused by a scheduler.
using RoutineId = std::uint64_t;

class RoutineScheduler {
public:
    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void SetNow(const FrameTime& now);
    const FrameTime& Now() const { return now_; }

    // Runs the routine at once up to its first wait (like a call); from then on the scheduler
    // resumes it. `owner` groups routines for StopAll and StopByName (null for none).
    RoutineId Start(const void* owner, std::string name, Routine routine);

    void Stop(RoutineId id);
    // Stops every routine of `owner` called `name`.
    void StopByName(const void* owner, std::string_view name);
    void StopAll(const void* owner);
    void Clear();

    // Resumes, in start order, every routine whose wait is over at `now` and began in an earlier
    // frame: a wait begun in this frame, in any phase of it, waits for the next.
    void Tick(const FrameTime& now);

    bool IsRunning(RoutineId id) const;
    std::size_t Count(const void* owner) const;

private:
    struct Entry;
    class BusyScope;

    void Resume(Entry& entry);
    bool IsDue(Entry& entry);
    template <class Predicate>
    void StopWhere(Predicate predicate);
    // Destroys the frames of stopped and finished routines, once none is running.
    void Reap();

    FrameTime now_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int busy_ = 0; // routines running, or frames being destroyed
};

} // namespace qel::engine
