#include "assets/FileWorkPool.h"

#include <atomic>
#include <latch>

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace qel::assets {

namespace {
// Enough to hash and write several large files at once without crowding the machine.
constexpr std::size_t ThreadCount = 4;
// The pool while it exists; plain data, so readable during exit after the pool is gone.
std::atomic<FileWorkPool*> running = nullptr;
} // namespace

FileWorkPool& FileWorkPool::Instance()
{
    // The main thread's queue must outlive the pool, whose jobs post into it while stopping.
    engine::MainThread::IsMainThread();
    static FileWorkPool pool;
    return pool;
}

FileWorkPool::FileWorkPool()
{
    for (std::size_t i = 0; i < ThreadCount; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->thread = std::thread([w = worker.get()] { Serve(*w); });
        workers_.push_back(std::move(worker));
    }
    running = this;
}

FileWorkPool::~FileWorkPool()
{
    running = nullptr;
    for (auto& worker : workers_) {
        {
            std::lock_guard lock(worker->mutex);
            worker->stopping = true;
        }
        worker->wake.notify_one();
    }
    for (auto& worker : workers_)
        worker->thread.join();
}

void FileWorkPool::Post(std::size_t lane, std::function<void()> job)
{
    Worker& worker = *workers_[lane % workers_.size()];
    {
        std::lock_guard lock(worker.mutex);
        worker.jobs.push_back(std::move(job));
    }
    worker.wake.notify_one();
}

bool FileWorkPool::PostIfRunning(std::size_t lane, std::function<void()> job)
{
    FileWorkPool* pool = running;
    if (!pool)
        return false;
    pool->Post(lane, std::move(job));
    return true;
}

void FileWorkPool::Barrier()
{
    FileWorkPool* pool = running;
    if (!pool)
        return;
    std::latch reached(static_cast<std::ptrdiff_t>(pool->workers_.size()));
    for (std::size_t i = 0; i < pool->workers_.size(); ++i)
        pool->Post(i, [&reached] { reached.count_down(); });
    reached.wait();
}

void FileWorkPool::Serve(Worker& worker)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(worker.mutex);
            worker.wake.wait(lock, [&worker] { return worker.stopping || !worker.jobs.empty(); });
            if (worker.jobs.empty())
                return;
            job = std::move(worker.jobs.front());
            worker.jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Error("A file job failed: {}", e.what());
        }
    }
}

} // namespace qel::assets
