#pragma once
// The game window of one world of the search: the replay window at the field's skill, level
// and seed, driven by moves instead of a list of keys. Each move becomes key presses stamped
// with their tick, as a player's would be; at every decision point (the hero standing idle)
// the world reports to the coordinator and waits, and is then forked once per move to try.

#include <semaphore.h>

#include <string>
#include <vector>

#include "data/Recording.h"
#include "shell/ReplayWindow.h"
#include "tools/solver/SearchLink.h"

class Monster;

namespace solver {

// How a world reaches its coordinator.
struct Link {
    int reportFd = -1;
    Shared* shared = nullptr;
    int maxTicks = 9000;       // a world that has not won by then has failed
    sem_t* permits = nullptr;  // one is held while a world runs, so few run at once
    pid_t coordinator = 0;     // a waiting world ends when this process is gone
};

// A plan of many key presses tried as one move of the search: wait a while, walk to a star,
// or set a trap
// for a monster (walk beside a cell whose fall is deep enough, dig it open, wait for a monster
// to drop in and fill it). The world carries it out step by step without stopping at the
// decision points on the way, so the search looks far ahead at the cost of one move.
struct Plan {
    // kFort: holes on both sides of where the hero stands, for monsters coming from either.
    // kDouble: two holes in a row, for two monsters walking together.
    enum Kind { kStar = 1, kTrap = 2, kWait = 3, kFort = 4, kDouble = 5 };
    int kind = 0;
    int floor = 0;
    int position = 0;  // of the star, or of the trap's hole
    int side = 1;      // the hole lies on this side of where the hero digs it from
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
    // The moves worth trying from here: every key move that does something, then the plans.
    std::vector<int> movesHere() const;
    std::vector<Plan> plansHere() const;
    // The next key move of the plan under way, or -1 when it is over.
    int nextPlanMove();
    // The first move of the hero's quickest way from where he stands to (floor, position),
    // or -1 when there is none (or he is there).
    int wayTo(int floor, int position) const;
    // Keys of the move under way for the coming tick, and whether it has ended after it.
    void moveKeysBefore();
    void moveKeysAfter();
    Report report(Report::Status status) const;
    // Where everything stands, in a few lines of text.
    std::vector<std::string> describe() const;
    // The world's duplicate-state key (StateKey.h) and its score in the beam (StateScore.h).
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
    int resumeTick_ = -1;      // a resumed world reports first at this tick
    int tried_ = -1;           // the move this world was forked to try, for the report
    std::vector<Plan> plans_;  // the plans offered at the last decision point
    Plan plan_;                // the plan under way (kind 0: none)
    int planTicks_ = 0;        // ticks since it began
    int planWaited_ = 0;       // ticks spent waiting at the trap
    int planDigs_ = 0;         // dig moves made at the trap
    int planOtherDigs_ = 0;    // and at the fort's second hole
    bool planFilled_ = false;  // the trap has been filled: the plan is over
};

}  // namespace solver
