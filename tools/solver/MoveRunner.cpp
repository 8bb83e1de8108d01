/*
 * Turns a chosen move into the intents pressed and let go of tick by tick. begin() sets up a key
 * move or a plan, continuePlan() comes before a tick, command() hands over that tick's input, and
 * after() judges the world the tick left behind. Plans keep no script: nextPlanMove() reads the
 * world afresh and derives one key move from it and a few counters. Presses and releases gather in
 * next_, so a release made in after() goes out with the following command.
 */
#include "tools/solver/MoveRunner.h"

#include <algorithm>

#include "actors/Grubler.h"
#include "actors/Widget.h"
#include "tools/solver/MoveChoice.h"
#include "tools/solver/SearchWorld.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/Tile.h"

namespace solver {

namespace {

// How long a move may take before the world is given up as stuck.
constexpr int kMoveLimit = 900;
// A wait move lasts at least this long and adds this much to planWaited_, so kTrapWait allows 60
// waits and kLongWait 10.
constexpr int kWaitTicks = 10;
// How long a plan may run before the world stops at a decision point again, and how long a
// trap is watched for a monster to drop in.
constexpr int kPlanLimit = 2500;
constexpr int kTrapWait = 600;
constexpr int kLongWait = 100;

// The side the hero faces where he stands: 1 right, -1 left.
int facingSide(const SearchWorld& world) {
    const Grubler* h = world.hero();
    return h && h->heroState == Grubler::kStandRight ? 1 : -1;
}

}  // namespace

// A move of kMoveCount + 2 takes plans[2], so `plans` must be the list the move was numbered from.
// A plan that yields no first move is dropped for a plain wait.
void MoveRunner::begin(const SearchWorld& world, int move, const std::vector<Plan>& plans) {
    const int side = facingSide(world);
    move_ = move;
    if (move >= kMoveCount) {
        plan_ = plans[static_cast<size_t>(move - kMoveCount)];
        planTicks_ = planWaited_ = planDigs_ = planOtherDigs_ = 0;
        planFilled_ = false;
        move_ = nextPlanMove(world);
        if (move_ < 0) {
            plan_ = Plan{};
            move_ = kWait;
        }
    }
    moveTick_ = 0;
    released_ = false;
    side_ = side;
}

void MoveRunner::startKeyMove(const SearchWorld& world, int move) {
    move_ = move;
    moveTick_ = 0;
    released_ = false;
    side_ = facingSide(world);
}

void MoveRunner::continuePlan(const SearchWorld& world) {
    // Ticks inside key moves count too, so kPlanLimit bounds the whole plan and not just its
    // waits.
    if (plan_.kind) ++planTicks_;
    if (move_ >= 0 || !plan_.kind || !atDecisionPoint(world)) return;
    // The plan goes on with its next key move, without stopping here.
    const int m = nextPlanMove(world);
    if (m < 0)
        plan_ = Plan{};
    else
        startKeyMove(world, m);
}

// next_ carries the changes of one tick, while held_ lasts across ticks until a release clears its
// bit.
void MoveRunner::press(uint8_t intent, bool down) {
    if (down) {
        next_.pressed |= intent;
        held_ |= intent;
    } else {
        next_.released |= intent;
        held_ &= static_cast<uint8_t>(~intent);
    }
}

int MoveRunner::nextPlanMove(const SearchWorld& world) {
    const Grubler* h = world.hero();
    if (!h || !world.field() || planTicks_ > kPlanLimit) return -1;
    // Facing 0 matches neither side, so where a side matters a hero in another state is first told
    // to turn.
    const int facing = h->heroState == Grubler::kStandRight  ? 1
                       : h->heroState == Grubler::kStandLeft ? -1
                                                             : 0;
    if (plan_.kind == Plan::kWait) {
        if (planWaited_ >= kLongWait) return -1;
        planWaited_ += kWaitTicks;
        return kWait;
    }
    if (plan_.kind == Plan::kStar) {
        const Cell* c = world.field()->cellAt(plan_.floor, plan_.position);
        // The plan ends once nothing that must be collected is left there; until then the way is
        // worked out again for every step.
        if (!c || !c->widgetHere || !c->widgetHere->mustCollect()) return -1;
        return wayTo(world, plan_.floor, plan_.position);
    }
    if (plan_.kind == Plan::kFort) {
        if (planFilled_ || h->floor != plan_.floor || h->position != plan_.position) return -1;
        const int sides[2] = {plan_.side, -plan_.side};
        int* digs[2] = {&planDigs_, &planOtherDigs_};
        // A monster in either hole is filled in first.
        for (const int side : sides) {
            const Tile* t = tileAt(world, plan_.floor, plan_.position + side);
            if (t && t->hangingMonster) {
                // Turning is a key move of its own; the next call finds him facing the hole and
                // goes on to fill it.
                if (facing != side) return side > 0 ? kRight : kLeft;
                planFilled_ = true;
                return t->holeState > Tile::kIntact ? kFill : -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            const Tile* t = tileAt(world, plan_.floor, plan_.position + sides[i]);
            // An open hole is passed over, so the second side is dug only once the first is open
            // or has no tile.
            if (!t || t->holeState == Tile::kHoleOpen) continue;
            if (*digs[i] >= 3) return -1;
            if (facing != sides[i]) return sides[i] > 0 ? kRight : kLeft;
            ++*digs[i];
            return kDig;
        }
        if (planWaited_ >= kTrapWait) return -1;
        planWaited_ += kWaitTicks;
        return kWait;
    }
    if (plan_.kind == Plan::kDouble) {
        // The far hole is dug from the near cell, the near one from a step back; monsters
        // in them are filled in from there, the near one first. planOtherDigs_ counts the
        // stages after the far hole: 1 stepping back, then one more per stroke at the near.
        if (planFilled_) return -1;
        // With position 7 and side 1, near is 6 and stand is 5; with side -1 they are 8 and 9.
        const int far = plan_.position, near = far - plan_.side, stand = near - plan_.side;
        const Tile* tf = tileAt(world, plan_.floor, far);
        const Tile* tn = tileAt(world, plan_.floor, near);
        if (!tf || !tn || h->floor != plan_.floor) return -1;
        const int toward = plan_.side > 0 ? kRight : kLeft;
        if (planOtherDigs_ == 0) {
            // He may walk to the near cell only before the first stroke; found elsewhere after it,
            // he gives the plan up.
            if (h->position != near) return planDigs_ > 0 ? -1 : wayTo(world, plan_.floor, near);
            if (tf->holeState < Tile::kHoleOpen) {
                if (facing != plan_.side) return toward;
                if (planDigs_ >= 3) return -1;
                ++planDigs_;
                return kDig;
            }
            planOtherDigs_ = 1;
        }
        if (h->position == near) {
            if (planOtherDigs_ == 1) return wayTo(world, plan_.floor, stand);
            // Back on the near cell after filling it: the far hole's monster is next.
            if (!tf->hangingMonster) return -1;
            if (facing != plan_.side) return toward;
            planFilled_ = true;
            return kFill;
        }
        if (h->position != stand) return -1;
        if (facing != plan_.side) return toward;
        if (tn->hangingMonster || tf->hangingMonster) {
            // The near hole is filled first even when only the far one holds a monster, since the
            // far one is filled from the near cell.
            if (tn->holeState > Tile::kIntact) return kFill;
            if (!tf->hangingMonster) return -1;
            // Stage 2 or more keeps the near-cell branch above from taking his arrival for stage 1
            // and sending him back.
            planOtherDigs_ = std::max(planOtherDigs_, 2);
            return toward;
        }
        if (tn->holeState < Tile::kHoleOpen) {
            // The count stands at 1 when he steps back, so four strokes bring it to the limit of
            // 5.
            if (planOtherDigs_ >= 5) return -1;
            ++planOtherDigs_;
            return kDig;
        }
        if (planWaited_ >= kTrapWait) return -1;
        planWaited_ += kWaitTicks;
        return kWait;
    }
    if (plan_.kind != Plan::kTrap || planFilled_) return -1;
    const Tile* t = tileAt(world, plan_.floor, plan_.position);
    if (!t) return -1;
    const int stand = plan_.position - plan_.side;
    // As with the far hole of a double, walking is allowed only until the first stroke.
    if (h->floor != plan_.floor || h->position != stand)
        return planDigs_ > 0 ? -1 : wayTo(world, plan_.floor, stand);
    if (facing != plan_.side) return plan_.side > 0 ? kRight : kLeft;
    if (t->hangingMonster) {
        planFilled_ = true;
        return t->holeState > Tile::kIntact ? kFill : -1;
    }
    if (t->holeState < Tile::kHoleOpen) {
        if (planDigs_ >= 3) return -1;
        ++planDigs_;
        return kDig;
    }
    if (planWaited_ >= kTrapWait) return -1;
    planWaited_ += kWaitTicks;
    return kWait;
}

TickCommand MoveRunner::command() {
    switch (move_) {
        case kLeft:
        case kRight:
            if (moveTick_ == 0) press(intentOf(move_), true);
            if (moveTick_ == 1) press(intentOf(move_), false);
            break;
        case kUp:
        case kDown:
            // A held key repeats about every other tick.
            if (!released_ && moveTick_ % 2 == 0) press(intentOf(move_), true);
            break;
        case kDig:
        case kFill:
            if (moveTick_ == 0) press(intentOf(move_), true);
            break;
        default:
            break;
    }
    TickCommand command = next_;
    command.held = held_;
    next_ = TickCommand{};
    return command;
}

bool MoveRunner::after(const SearchWorld& world) {
    ++moveTick_;
    const Grubler* h = world.hero();
    if (!released_) {
        switch (move_) {
            case kUp:
            case kDown:
                if (h->heroState == Grubler::kArrived && !h->currentScenario) {
                    press(intentOf(move_), false);
                    released_ = true;
                }
                break;
            case kDig:
            case kFill: {
                const bool dig = move_ == kDig;
                const Tile* t = tileAt(world, h->floor, h->position + side_);
                // The key is let go of as soon as the hero stops working, even with the hole
                // unfinished, so one hole can take several dig moves.
                const bool working =
                    dig ? (h->heroState == Grubler::kDigLeft || h->heroState == Grubler::kDigRight)
                        : (h->heroState == Grubler::kFillLeft ||
                           h->heroState == Grubler::kFillRight);
                const bool done =
                    !t || (dig ? t->holeState == Tile::kHoleOpen : t->holeState == Tile::kIntact);
                if (done || !working) {
                    press(intentOf(move_), false);
                    released_ = true;
                    if (dig && t && t->holeState == Tile::kHoleOpen) ++holes_;
                }
                break;
            }
            default:
                released_ = true;
                break;
        }
    }
    if (moveTick_ > kMoveLimit) return false;
    // A step presses in its first tick and lets go in its second, so ending it before moveTick_
    // reaches 2 would leave the key held. A wait runs ten ticks, or longer if the hero is not at a
    // decision point by then.
    const int least = move_ == kWait ? kWaitTicks : 2;
    if (released_ && moveTick_ >= least && atDecisionPoint(world)) move_ = -1;
    return true;
}

}  // namespace solver
