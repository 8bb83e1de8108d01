/*
 * Hands out a batch's tasks through a shared counter: run() publishes the batch under the mutex
 * and sleeps until every worker has checked out, so there can be one run() at a time, and none
 * from within a task.
 */
#include "tools/solver/WorkerPool.h"

namespace solver {

WorkerPool::WorkerPool(int threads, const std::atomic<bool>* stop) : stop_(stop) {
    if (threads < 1) threads = 1;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

bool WorkerPool::run(size_t count, const std::function<void(size_t)>& task) {
    if (count == 0) return !stopped();
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_.store(0);
    // Counts workers, not tasks: even one that gets no index must check out, which keeps `task`
    // alive until no worker can still read it.
    busy_ = workers_.size();
    ++batch_;
    wake_.notify_all();
    done_.wait(lock, [this] { return busy_ == 0; });
    task_ = nullptr;
    // A flag raised after the last task was handed out gives false too.
    return next_.load() >= count && !stopped();
}

void WorkerPool::work() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || batch_ != seen; });
        if (closing_) return;
        seen = batch_;
        const std::function<void(size_t)>& task = *task_;
        const size_t count = count_;
        lock.unlock();
        for (;;) {
            if (stopped()) break;
            const size_t i = next_.fetch_add(1);
            if (i >= count) break;
            task(i);
        }
        lock.lock();
        if (--busy_ == 0) done_.notify_all();
    }
}

}  // namespace solver
