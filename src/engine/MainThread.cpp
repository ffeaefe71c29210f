/*
 * Hands functions from any thread to the main thread in the order they were posted. Post appends
 * under the mutex, and RunPending takes jobs off one at a time and runs each without holding it.
 * The bound thread's id is atomic, so checking it needs no lock.
 */
#include "engine/MainThread.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"

namespace qel::engine {
namespace {

struct JobQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    // The default id matches no running thread, so IsMainThread is false until a thread is bound.
    std::atomic<std::thread::id> mainThread{};
};

JobQueue& Queue()
{
    static JobQueue queue;
    return queue;
}

std::function<void()> PopJob()
{
    auto& queue = Queue();
    std::lock_guard lock(queue.mutex);
    if (queue.jobs.empty())
        return {};
    auto job = std::move(queue.jobs.front());
    queue.jobs.pop_front();
    return job;
}

void RunLogged(const std::function<void()>& job)
{
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error("A job posted to the main thread failed: {}", e.what());
    } catch (...) {
        Log::Error("A job posted to the main thread failed with an unknown exception");
    }
}

} // namespace

void MainThread::BindCurrentThread()
{
    Queue().mainThread = std::this_thread::get_id();
}

bool MainThread::IsMainThread()
{
    return Queue().mainThread.load() == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> job)
{
    // PopJob returns an empty function to mean that the queue is empty, so an empty job would end
    // RunPending early with later jobs still waiting.
    if (!job)
        throw std::invalid_argument("MainThread::Post: the job is empty");
    auto& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.jobs.push_back(std::move(job));
}

// A job that posts itself again on every run keeps this loop from ending.
std::size_t MainThread::RunPending()
{
    if (!IsMainThread())
        throw std::logic_error("MainThread::RunPending called off the main thread");
    std::size_t count = 0;
    // A job is run and destroyed outside the lock: either may post again.
    while (auto job = PopJob()) {
        RunLogged(job);
        ++count;
    }
    return count;
}

void MainThread::Clear()
{
    auto& queue = Queue();
    // Dropping a job runs destructors that may post again, so drop until nothing is left.
    for (;;) {
        // Lives outside the locked block, so the jobs are destroyed after the mutex is released; a
        // destructor that posts would otherwise lock it a second time on the same thread.
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(queue.mutex);
            dropped.swap(queue.jobs);
        }
        if (dropped.empty())
            return;
    }
}

} // namespace qel::engine
