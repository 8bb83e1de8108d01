#pragma once
// The world driver of one process: every world of the search is a copy in memory, and the
// moves of a round are walked on the threads of a WorkerPool, each from its own copy of the
// world it starts from. No world is played twice from the start, nothing is forked and
// nothing is shared with another program.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "tools/solver/Explorer.h"
#include "tools/solver/SearchWorld.h"
#include "tools/solver/WorldDriver.h"

namespace solver {

class WorkerPool;

class ThreadDriver : public WorldDriver {
  public:
    // Searches from `root` (the field at the start of its level) with the threads of `pool`;
    // a world fails after `maxTicks` ticks; `ticksPerSecond` closes a won recording;
    // `stop` (may be null) cuts a round short.
    ThreadDriver(std::unique_ptr<SearchWorld> root, WorkerPool& pool, int maxTicks,
                 int ticksPerSecond, const std::atomic<bool>* stop = nullptr);
    ~ThreadDriver() override;

    bool start(std::string& why) override;
    void expand(const Report& report, int rank) override;
    Round gather(int expected) override;
    void drop(const Report& report) override;
    void write(const Report& report, const std::string& path) override;
    void finish() override;

    // Why the last write failed (empty when it succeeded).
    const std::string& writeError() const { return writeError_; }

  private:
    // A world of the search with its way so far.
    struct Kept {
        std::unique_ptr<SearchWorld> world;
        Explorer explorer;
    };
    // One move to walk: from the kept world in `slot`, as world `rank` of the beam.
    struct Task {
        int slot = -1;
        int move = 0;
        int rank = 0;
    };
    // Keeps `world` and returns its slot.
    int keep(Kept world);

    std::unique_ptr<SearchWorld> root_;
    WorkerPool& pool_;
    int maxTicks_;
    int ticksPerSecond_;
    const std::atomic<bool>* stop_;
    std::vector<std::unique_ptr<Kept>> slots_;  // null where a world was dropped
    std::vector<int> free_;
    std::vector<Task> tasks_;
    std::vector<Report> early_;  // reports made before the next gather (the first world's)
    std::string writeError_;
};

}  // namespace solver
