#pragma once
// A fixed set of threads that run the tasks of one batch at a time: run(count, task) calls
// task(i) for every i below count, spread over the threads as they come free (a long task
// never holds up the others' share), and returns when all are done. Setting the stop flag
// ends a batch after the tasks under way: the rest are not run. The threads end with the pool.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace solver {

class WorkerPool {
  public:
    // `threads` workers (at least one); `stop` (may be null) is read before every task.
    explicit WorkerPool(int threads, const std::atomic<bool>* stop = nullptr);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs task(0) .. task(count - 1) on the workers; false when the stop flag cut it short.
    bool run(size_t count, const std::function<void(size_t)>& task);
    int threads() const { return static_cast<int>(workers_.size()); }

  private:
    void work();
    bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

    const std::atomic<bool>* stop_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t)>* task_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    size_t busy_ = 0;     // workers inside the batch
    unsigned batch_ = 0;  // counts the batches, so a worker joins each once
    bool closing_ = false;
};

}  // namespace solver
