#include "net/WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace qel {
namespace {

// A worker idle for this long ends, so that a burst of readers leaves no crowd of threads behind.
constexpr auto IdleLifetime = std::chrono::seconds(30);

struct PoolState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<WorkerPool::Job> jobs;
    std::size_t idle = 0;
};

// Workers share the state, so it outlives the static pointer at process exit.
std::shared_ptr<PoolState> State()
{
    static const auto state = std::make_shared<PoolState>();
    return state;
}

void Work(std::shared_ptr<PoolState> state)
{
    for (;;) {
        WorkerPool::Job job;
        {
            std::unique_lock lock(state->mutex);
            ++state->idle;
            bool gotJob = state->wake.wait_for(lock, IdleLifetime, [&] { return !state->jobs.empty(); });
            --state->idle;
            if (!gotJob)
                return;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        job();
    }
}

} // namespace

void WorkerPool::Run(Job job)
{
    auto state = State();
    std::lock_guard lock(state->mutex);
    state->jobs.push_back(std::move(job));
    // Every queued job needs a waiting worker of its own.
    if (state->idle >= state->jobs.size()) {
        state->wake.notify_one();
        return;
    }
    try {
        std::thread(Work, state).detach();
    } catch (...) {
        state->jobs.pop_back();
        throw;
    }
}

void WorkerPool::RunDedicated(Job job)
{
    std::thread(std::move(job)).detach();
}

} // namespace qel

