#pragma once
// One world of the fork driver: the replay window at the field's skill, level and seed,
// driven by the search's commands instead of a list of keys, in a process of its own. Each
// command becomes key presses stamped with their tick, as a player's would be. At every
// decision point the world reports to the coordinator (ForkDriver) and waits for its order,
// and is then forked once per move to try: the fork is the copy of the world.

#include <semaphore.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/Recording.h"
#include "shell/ReplayWindow.h"
#include "tools/solver/Explorer.h"
#include "tools/solver/SearchLink.h"

namespace solver {

// How a world reaches its coordinator.
struct Link {
    int reportFd = -1;
    Shared* shared = nullptr;
    int maxTicks = 9000;       // a world that has not won by then has failed
    sem_t* permits = nullptr;  // one is held while a world runs, so few run at once
    pid_t coordinator = 0;     // a waiting world ends when this process is gone
};

class OSolverWindow : public OReplayWindow {
  public:
    // `start` names the skill, level and seed. The first world takes its share of the
    // processor here. A world made afresh from an older one's recording (`resumed`) plays its
    // keys up to the recorded end, where the older one stood at a decision point, and goes on
    // from there as that world of the beam (`rank`).
    OSolverWindow(const Recording& start, const Link& link, bool resumed = false, int rank = -1);

    void tick(uint32_t now) override;

    ~OSolverWindow() override;

    // Reports a failed world (if it has not reported yet) and ends the process.
    [[noreturn]] void fail();

  private:
    // The window as the search sees it (SearchWorld.h).
    class WindowWorld;
    friend class WindowWorld;

    // Reports, waits for the order and carries it out; returns only in a forked child, with
    // its move begun.
    void checkpoint(Report::Status status);
    // Adds the key presses of `command` at the current tick to the recording and hands them
    // to the game.
    void press(const TickCommand& command);
    void press(int code, bool down);
    [[noreturn]] void writeAndEnd(const char* path);
    // The world's share of the processor: taken before it runs, given back while it waits.
    void takePermit();
    void releasePermit();

    Link link_;
    std::unique_ptr<WindowWorld> searchWorld_;
    Explorer explorer_;
    Recording keys_;  // the keys pressed so far, with the start
    int startLevel_ = 0;
    uint32_t now_ = 0;  // the time of the tick under way
    bool reported_ = false;
    bool holdsPermit_ = false;
    int resumeTick_ = -1;  // a resumed world reports first at this tick
};

}  // namespace solver
