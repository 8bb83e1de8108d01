#pragma once
// One world's way through the search: from a decision point, the move begun there carried
// out tick by tick until the world stands at its next decision point, has won the level or
// has failed (the hero died, a move got stuck, the level timer ran out). It keeps the
// figures the search reports of the world: its holes, the closest approach of a monster,
// where it came from. An Explorer is an ordinary value, copied along with its world.

#include <vector>

#include "tools/solver/Move.h"
#include "tools/solver/MoveRunner.h"
#include "tools/solver/Report.h"

namespace solver {

class SearchWorld;

class Explorer {
  public:
    enum class Status { kRunning, kDecision, kWon, kFailed };

    // A world that fails when it has not won after `maxTicks` game ticks.
    explicit Explorer(int maxTicks) : maxTicks_(maxTicks) {}

    // Before a tick: kFailed past the tick limit, kDecision when the world stands at a
    // decision point with no move or plan under way, else kRunning (a plan may have begun
    // its next key move).
    Status before(const SearchWorld& world);
    // The tick itself: the move's command, the world stepped, the move followed up.
    // kWon, kFailed or kRunning.
    Status step(SearchWorld& world);
    // Steps on (before, step, before, ...) until the world is no longer running.
    Status walk(SearchWorld& world);

    // At a decision point: the moves to try from here (MoveChoice.h), remembering the plans
    // among them for begin().
    std::vector<int> offer(const SearchWorld& world);
    // In a copy of the world that stood at the decision point: begins `move` of those
    // offered, as the world of the search that came from world `parentRank` of the beam.
    void begin(const SearchWorld& world, int move, int parentRank);

    // What to tell the search of the world as it stands now.
    Report report(const SearchWorld& world, Report::Status status) const;
    // What the hero has been told and will act on in the next tick (lets go of a key).
    const TickCommand& pending() const { return runner_.pending(); }

    int holes() const { return runner_.holesDug(); }
    int closest() const { return closest_; }
    int wonAtTick() const { return wonAtTick_; }
    int parentRank() const { return parentRank_; }
    // A world played back to a decision point of an older one takes on its figures there.
    void resume(int ticks, int holes, int closest, int parentRank);

  private:
    void noteClosest(const SearchWorld& world);

    int maxTicks_;
    MoveRunner runner_;
    std::vector<Plan> plans_;  // the plans offered at the last decision point
    int closest_ = 1 << 20;
    int parentRank_ = -1;
    int tried_ = -1;  // the move this world came from its parent by
    int startedAtTick_ = 0;
    int wonAtTick_ = -1;
};

}  // namespace solver
