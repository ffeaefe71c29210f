// A few threads that do the downloader's file work (writes, hashing, renames) off the main
// thread, so that frames and transfers do not wait on the disk. Jobs of one lane run one after
// another in the order given; lanes are spread over the threads. Process-wide, created on first
// use; at exit it runs what was queued and joins. Any thread may post.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Task.h"
#include "engine/TaskCompletionSource.h"

namespace qel::assets {

class FileWorkPool {
public:
    static FileWorkPool& Instance();

    FileWorkPool(const FileWorkPool&) = delete;
    FileWorkPool& operator=(const FileWorkPool&) = delete;
    ~FileWorkPool();

    // A job that throws is logged as an error.
    void Post(std::size_t lane, std::function<void()> job);
    // For threads that may outlive the pool (the network worker at exit): posts when the pool
    // exists, else drops the job and returns false.
    static bool PostIfRunning(std::size_t lane, std::function<void()> job);

    // Waits until every job queued so far has run; never from a job. Without a pool (none made
    // yet, or stopped at exit) there is nothing to wait for.
    static void Barrier();

    // Runs job on the lane; the task completes on the main thread with its result (or its error).
    template <class T>
    engine::Task<T> Run(std::size_t lane, std::function<T()> job)
    {
        engine::TaskCompletionSource<T> done;
        auto task = done.GetTask();
        Post(lane, [done, job = std::move(job)]() mutable {
            try {
                done.SetResult(job());
            } catch (...) {
                done.SetException(std::current_exception());
            }
        });
        return task;
    }

private:
    FileWorkPool();

    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
        std::thread thread;
    };
    static void Serve(Worker& worker);

    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace qel::assets
