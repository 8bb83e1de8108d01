#pragma once
// The world driver of one process per world. Every world waiting at a decision point is a
// process blocked on its slot in shared memory; trying its moves forks it, so no world is
// ever played twice from the start. The worlds report on one pipe. Each tree of worlds is a
// program of its own ("solver --world ..."), and now and then the beam goes on in fresh
// programs that play the kept worlds' keys back, which keeps the system's cost of a fork
// small. Every world of a search is in one process group, ended with the search.

#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/solver/Reports.h"
#include "tools/solver/Search.h"
#include "tools/solver/SearchLink.h"
#include "tools/solver/WorldDriver.h"

namespace solver {

struct Link;

class ForkDriver : public WorldDriver {
  public:
    ForkDriver(int level, int skill, uint32_t seed, const SearchOptions& options);
    ~ForkDriver() override;
    ForkDriver(const ForkDriver&) = delete;
    ForkDriver& operator=(const ForkDriver&) = delete;

    bool start(std::string& why) override;
    void expand(const Report& report, int rank) override;
    Round gather(int expected) override;
    void drop(const Report& report) override;
    void write(const Report& report, const std::string& path) override;
    bool renew(int round, std::vector<Report>& kept, std::string& why) override;
    void finish() override;

  private:
    void order(const Report& r, int what, int rank = 0, const std::string& path = "");
    // Starts a tree of worlds: the field's first world, or world `rank` of the beam played
    // back from `resumePath`.
    bool startWorld(const std::string& resumePath, int rank);

    int level_, skill_;
    uint32_t seed_;
    SearchOptions options_;
    int sharedFd_ = -1;
    Shared* shared_ = nullptr;
    int fds_[2] = {-1, -1};
    pid_t leader_ = -1;
    pid_t coordinator_ = 0;
    std::string scratch_;  // where the worlds of the beam hand themselves on
    std::unique_ptr<Reports> reports_;
    bool finished_ = false;
};

// A world made from nothing: the whole program on a desktop without a display, up to the
// first decision point of the level, or, given an older world's recording, up to where that
// world stood, as world `rank` of the beam. It never returns. The solver runs it in a program
// of its own ("solver --world ...").
[[noreturn]] void runRoot(int level, int skill, uint32_t seed, const Link& link,
                          const std::string& resumePath, int rank);

}  // namespace solver
