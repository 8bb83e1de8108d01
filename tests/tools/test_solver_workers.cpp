// The threads that walk the worlds of a round: every task of a batch runs once, whichever
// thread takes it; a stop ends a batch after the tasks under way, and the threads are gone
// with the pool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "tools/solver/WorkerPool.h"

namespace {

// The threads of this process.
size_t threadCount() {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)e;
        ++n;
    }
    return n;
}

}  // namespace

TEST(SolverWorkers, RunEveryTaskOfEachBatchOnce) {
    solver::WorkerPool pool(4);
    EXPECT_EQ(pool.threads(), 4);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}}) {
        std::vector<std::atomic<int>> runs(count);
        EXPECT_TRUE(pool.run(count, [&](size_t i) { runs[i].fetch_add(1); }));
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

TEST(SolverWorkers, AStopEndsTheBatchAndNoThreadOutlivesThePool) {
    const size_t before = threadCount();
    std::atomic<bool> stop{false};
    std::atomic<int> ran{0};
    {
        solver::WorkerPool pool(3, &stop);
        EXPECT_EQ(threadCount(), before + 3);
        std::thread stopper([&] {
            while (ran.load() < 5) std::this_thread::yield();
            stop = true;
        });
        // Far more work than anyone would wait for: each task is a short sleep.
        const bool whole = pool.run(100000, [&](size_t) {
            ran.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        stopper.join();
        EXPECT_FALSE(whole);
        EXPECT_LT(ran.load(), 100000);
        // A stopped pool runs nothing more.
        const int after = ran.load();
        EXPECT_FALSE(pool.run(10, [&](size_t) { ran.fetch_add(1); }));
        EXPECT_EQ(ran.load(), after);
    }
    EXPECT_EQ(threadCount(), before);
}
