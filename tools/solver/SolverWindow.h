#pragma once
// The game window of one world of the search: the replay window at the field's skill, level
// and seed, driven by moves instead of a list of keys. Each move becomes key presses stamped
// with their tick, as a player's would be; at every decision point (the hero standing idle)
// the world reports to the coordinator and waits, and is then forked once per move to try.

#include <semaphore.h>

#include <string>

#include "data/Recording.h"
#include "shell/ReplayWindow.h"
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

    // Reports a failed world (if it has not reported yet) and ends the process.
    [[noreturn]] void fail();

  private:
    // The hero stands idle, nothing is pending and the game is on.
    bool atDecisionPoint() const;
    // Whether `move` does something from here.
    bool canTry(int move) const;
    // Reports, waits for the order and carries it out; returns only in a forked child, with
    // its move begun.
    void checkpoint(Report::Status status);
    void press(int code, bool down);
    // Keys of the move under way for the coming tick, and whether it has ended after it.
    void moveKeysBefore();
    void moveKeysAfter();
    Report report(Report::Status status) const;
    uint64_t stateHash() const;
    int64_t stateScore() const;
    void noteClosest();
    [[noreturn]] void writeAndEnd(const char* path);
    // The world's share of the processor: taken before it runs, given back while it waits.
    void takePermit();
    void releasePermit();

    Link link_;
    Recording keys_;  // the keys pressed so far, with the start
    int startLevel_ = 0;
    int parentRank_ = -1;
    int move_ = -1;     // the move under way, -1 at a decision point
    int moveTick_ = 0;  // ticks since it began
    bool released_ = false;
    int side_ = 1;  // the side the hero faced when the move began
    int holes_ = 0;
    int closest_ = 1 << 20;
    int forkedAtTick_ = 0;
    int wonAtTick_ = -1;
    bool reported_ = false;
    bool holdsPermit_ = false;
    int resumeTick_ = -1;  // a resumed world reports first at this tick
};

}  // namespace solver
