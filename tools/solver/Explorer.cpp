/*
 * Carries one world from decision point to decision point and sums up its state for the search.
 * Each tick is a before(), which may end the walk or let a plan go on, followed by a step(), which
 * moves the world and judges the outcome. The move runner holds the move under way, while the
 * figures kept here go into the report.
 */
#include "tools/solver/Explorer.h"

#include <algorithm>
#include <cstdlib>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "tools/solver/MoveChoice.h"
#include "tools/solver/SearchWorld.h"
#include "tools/solver/StateKey.h"
#include "tools/solver/StateScore.h"
#include "world/GameField.h"

namespace solver {

Explorer::Status Explorer::before(const SearchWorld& world) {
    if (world.ticks() >= maxTicks_) return Status::kFailed;
    // A plan must get the chance to begin its next move first, or the world would report a
    // decision in the middle of the plan.
    runner_.continuePlan(world);
    if (!runner_.moving() && atDecisionPoint(world)) return Status::kDecision;
    return Status::kRunning;
}

Explorer::Status Explorer::step(SearchWorld& world) {
    world.step(runner_.command());
    // Measured before the outcome is judged, so the tick that wins or loses counts too.
    noteClosest(world);
    if (world.levelWon()) {
        wonAtTick_ = world.ticks();
        runner_.stop();
        return Status::kWon;
    }
    if (world.heroLost()) return Status::kFailed;
    if (runner_.moving() && !runner_.after(world)) return Status::kFailed;
    return Status::kRunning;
}

Explorer::Status Explorer::walk(SearchWorld& world) {
    for (;;) {
        Status s = before(world);
        if (s != Status::kRunning) return s;
        s = step(world);
        if (s != Status::kRunning) return s;
    }
}

std::vector<int> Explorer::offer(const SearchWorld& world) {
    // Kept because begin() hands these plans to the runner along with the chosen move.
    plans_ = plansHere(world);
    return movesHere(world);
}

void Explorer::begin(const SearchWorld& world, int move, int parentRank) {
    parentRank_ = parentRank;
    tried_ = move;
    runner_.begin(world, move, plans_);
    startedAtTick_ = world.ticks();
}

void Explorer::resume(int ticks, int holes, int closest, int parentRank) {
    // Ticks before this point are left out of ticksSimulated: resumed at 400 and reported at 460,
    // the world counts 60.
    startedAtTick_ = ticks;
    runner_.setHolesDug(holes);
    closest_ = closest;
    parentRank_ = parentRank;
}

void Explorer::noteClosest(const SearchWorld& world) {
    const Grubler* h = world.hero();
    const GameField* f = world.field();
    if (!h || !f) return;
    for (const Monster* m : f->monsters) {
        // Relies on the order of the state enumerators: those from kHangRight on are skipped.
        if (m->monsterState >= Monster::kHangRight) continue;  // in a hole, falling or dying
        // The larger of the two offsets: 30 across and 12 down gives 30.
        const int d =
            std::max(std::abs(m->centreX - h->centreX), std::abs(m->centreY - h->centreY));
        closest_ = std::min(closest_, d);
    }
}

Report Explorer::report(const SearchWorld& world, Report::Status status) const {
    Report r;
    r.status = status;
    r.parentRank = parentRank_;
    r.move = tried_;
    r.ticks = world.ticks();
    r.holes = runner_.holesDug();
    r.closest = closest_;
    r.ticksSimulated = world.ticks() - startedAtTick_;
    if (status == Report::kDecision) {
        // The search expects this many reports when it expands the world, so the count must match
        // what offer() returns.
        r.moveCount = static_cast<int32_t>(movesHere(world).size());
        r.hash = duplicateStateKey(world.playState(), world.hero(), world.field());
        const Grubler* h = world.hero();
        // Packs place and state into one number: floor 2, position 15, state 3 gives 2015 * 32 + 3
        // = 64483. Heroes in one place but in different states thus count as different cells.
        if (h) r.heroCell = (h->floor * 1000 + h->position) * 32 + h->heroState;
        if (h && world.field()) r.score = stateScore(*world.field(), *h, world.ticks());
    }
    return r;
}

}  // namespace solver
