/*
 * Checks that pooled jobs get a worker each even when all of them block, and that a dedicated job
 * leaves the calling thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "NetTestSupport.h"
#include "net/WorkerPool.h"

namespace qel::test {
namespace {

TEST(WorkerPool, JobsThatBlockDoNotHoldUpEachOther)
{
    // Each job waits until all of them run at once, which needs a worker per job.
    constexpr int jobs = 6;
    auto running = std::make_shared<std::atomic<int>>(0);
    auto done = std::make_shared<Mailbox<bool>>();
    for (int round = 0; round < 2; ++round) {
        // Resetting is sound because every job of the previous round has pushed its result, after
        // its last read of the counter. The second round starts with workers that have already
        // served.
        running->store(0);
        for (int i = 0; i < jobs; ++i) {
            WorkerPool::Run([running, done] {
                running->fetch_add(1);
                // The deadline turns a missing worker into a false result instead of a test that
                // hangs.
                const auto deadline = std::chrono::steady_clock::now() + Patience;
                while (running->load() < jobs && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(1ms);
                done->Push(running->load() >= jobs);
            });
        }
        for (int i = 0; i < jobs; ++i)
            EXPECT_EQ(done->Pop(), true);
    }
}

TEST(WorkerPool, DedicatedJobRunsOnAnotherThread)
{
    auto where = std::make_shared<Mailbox<std::thread::id>>();
    WorkerPool::RunDedicated([where] { where->Push(std::this_thread::get_id()); });
    auto id = where->Pop();
    ASSERT_TRUE(id);
    EXPECT_NE(*id, std::this_thread::get_id());
}

} // namespace
} // namespace qel::test
