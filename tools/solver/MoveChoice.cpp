/*
 * Works out what the hero could do next in a world of the search, without changing that world.
 * movesHere joins two sources: the key moves that canTry lets through, and the plans that
 * plansHere lists, kept when wayTo finds a first step towards them or when they need no walk.
 * Nothing is stored between calls, so a plan's number is only its index in the list built for the
 * world as it stands. A changed order in plansHere therefore changes what a move number means.
 */
#include "tools/solver/MoveChoice.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <tuple>
#include <utility>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/MutableMonster.h"
#include "actors/Widget.h"
#include "tools/solver/SearchWorld.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/Tile.h"

namespace solver {

namespace {

// Traps offered for one monster on one floor, and in all.
constexpr int kTrapsPerFloor = 2;
// Tested before each cell, not before each plan. A cell that allows both sides and both kinds adds
// up to four plans, so a count of 15 can still end at 19.
constexpr int kTrapLimit = 16;
// Shallow traps offered for dwarfs that a deeper fall is needed to kill, in all.
constexpr int kShallowLimit = 2;

}  // namespace

// Null when there is no field or the cell is not a Tile, so callers can test for diggable ground
// with one check.
const Tile* tileAt(const SearchWorld& world, int floor, int pos) {
    const GameField* f = world.field();
    if (!f) return nullptr;
    return dynamic_cast<const Tile*>(f->cellAt(floor, pos));
}

// kArrived counts as idle here, but canTry does not treat it as standing: there the hero can be
// sent either way, yet cannot dig or fill.
bool atDecisionPoint(const SearchWorld& world) {
    if (world.commandPending() || world.halted()) return false;
    const Grubler* h = world.hero();
    if (!h || h->dead || h->currentScenario) return false;
    return h->heroState == Grubler::kStandRight || h->heroState == Grubler::kStandLeft ||
           h->heroState == Grubler::kArrived;
}

bool canTry(const SearchWorld& world, int move) {
    const Grubler* h = world.hero();
    if (!h || !world.field()) return false;
    const Cell* here = world.field()->cellAt(h->floor, h->position);
    const bool standing =
        h->heroState == Grubler::kStandRight || h->heroState == Grubler::kStandLeft;
    // Means something only while standing is true; every state other than kStandRight gives -1.
    const int side = h->heroState == Grubler::kStandRight ? 1 : -1;
    switch (move) {
        case kWait:
            return world.playing();
        case kLeft:
        case kRight: {
            const int way = move == kRight ? 1 : -1;
            // A key against the way he faces is only a turn and needs no free cell. Only a step
            // the way he already faces depends on the next cell being passable.
            const bool facing = standing && side == way;
            return !facing || world.field()->isPassable(h->floor, h->position + way);
        }
        case kUp:
            return here && here->hasUpStaircase();
        case kDown:
            return here && here->hasDownStaircase();
        case kDig: {
            const Tile* t = standing ? tileAt(world, h->floor, h->position + side) : nullptr;
            // Digging stops at kHoleOpen and filling starts above kIntact, so a hole state
            // strictly between the two allows both moves.
            return t && t->holeState < Tile::kHoleOpen;
        }
        case kFill: {
            const Tile* t = standing ? tileAt(world, h->floor, h->position + side) : nullptr;
            return t && t->holeState > Tile::kIntact;
        }
        default:
            return false;
    }
}

std::vector<int> movesHere(const SearchWorld& world) {
    std::vector<int> moves;
    for (int m = 0; m < kMoveCount; ++m)
        if (canTry(world, m)) moves.push_back(m);
    const Grubler* h = world.hero();
    if (!h || !world.playing()) return moves;
    const std::vector<Plan> plans = plansHere(world);
    for (size_t i = 0; i < plans.size(); ++i) {
        const Plan& p = plans[i];
        // A trap is worked from the cell beside the hole: with the hole at 7 and side 1 the hero
        // has to get to 6. Other plans aim at their own position.
        const int goalPos =
            p.kind == Plan::kTrap || p.kind == Plan::kDouble ? p.position - p.side : p.position;
        // wayTo answers -1 both for no way and for already being there, so a trap whose digging
        // place is the hero's own cell has to be let through separately.
        const bool there = h->floor == p.floor && h->position == goalPos;
        if (p.kind == Plan::kWait || p.kind == Plan::kFort ||
            (there && (p.kind == Plan::kTrap || p.kind == Plan::kDouble)) ||
            wayTo(world, p.floor, goalPos) >= 0)
            moves.push_back(kMoveCount + static_cast<int>(i));
    }
    return moves;
}

std::vector<Plan> plansHere(const SearchWorld& world) {
    std::vector<Plan> plans;
    const Grubler* hero = world.hero();
    const GameField* f = world.field();
    if (!hero || !f) return plans;
    // Waiting longer than one short wait, for a monster on its way.
    plans.push_back({Plan::kWait, hero->floor, hero->position, 1});
    for (const Widget* w : f->widgets)
        if (w->mustCollect()) plans.push_back({Plan::kStar, w->floor, w->position, 1});
    // A cell the hero can stop on: within the floor, walkable, and with nothing to fall through,
    // since landing there gives the same floor.
    auto standsFirm = [&](int floor, int pos) {
        return pos >= 0 && pos < f->floorLength && f->isWalkable(floor, pos) &&
               f->landingFloor(floor, pos) == floor;
    };
    // Two monsters can call for the same hole from the same side; comparing all four fields keeps
    // such a plan from being listed twice.
    auto offered = [&](const Plan& p) {
        for (const Plan& q : plans)
            if (q.kind == p.kind && q.floor == p.floor && q.position == p.position &&
                q.side == p.side)
                return true;
        return false;
    };
    // A fort where the hero stands, when both cells beside him can be dug.
    const int facing = hero->heroState == Grubler::kStandLeft ? -1 : 1;
    const Tile* one = tileAt(world, hero->floor, hero->position + facing);
    const Tile* other = tileAt(world, hero->floor, hero->position - facing);
    if (hero->floor > 0 && one && other && !one->hangingMonster && !other->hangingMonster &&
        standsFirm(hero->floor, hero->position) && world.playing())
        plans.push_back({Plan::kFort, hero->floor, hero->position, facing});
    // On the monster's own floor the hero waits for it on the far side of the hole.
    auto farSide = [](const Monster* m, int floor, int pos, int side) {
        // The hero digs from pos - side. With the monster at 3 and the hole at 5, only side -1
        // passes, which puts him at 6 with the hole between them. On another floor, or with the
        // monster on the cell itself, both sides will do.
        return floor != m->floor || pos == m->position || side == (m->position < pos ? -1 : 1);
    };
    auto deepEnough = [&](int floor, int pos, int needed) {
        const Tile* t = floor > 0 ? tileAt(world, floor, pos) : nullptr;
        // The fall is counted from the floor being dug: a hole in floor 4 whose landing is floor 1
        // is 3 deep. Floor 0 is ruled out first because nothing lies below it.
        return t && !t->hangingMonster && floor - f->landingFloor(floor - 1, pos) >= needed;
    };
    int traps = 0;
    for (const Monster* m : f->monsters) {
        // Relies on the order of the monster states: kHangRight and all states after it are passed
        // over.
        if (!m->isMortal() || m->monsterState >= Monster::kHangRight) continue;
        const int needed = m->killThreshold;
        // Two monsters walking together: the second walks over the first one's hole, so
        // they need two holes in a row.
        bool paired = false;
        for (const Monster* o : f->monsters)
            paired = paired || (o != m && o->isMortal() && o->monsterState < Monster::kHangRight &&
                                o->floor == m->floor && std::abs(o->position - m->position) <= 1);
        // The monster's own floor first, then the hero's, then the others from the top: a
        // monster that cannot die where it is has to be led up to a deep enough fall.
        std::vector<int> floors = {m->floor};
        if (hero->floor != m->floor) floors.push_back(hero->floor);
        for (int floor = f->floorCount - 1; floor >= needed; --floor)
            if (floor != m->floor && floor != hero->floor) floors.push_back(floor);
        for (const int floor : floors) {
            if (floor < needed) continue;
            const int from = floor == m->floor ? m->position : hero->position;
            const int perFloor = floor == m->floor ? kTrapsPerFloor : 1;
            // The cells of this floor whose fall is deep enough, nearest first.
            std::vector<std::pair<int, int>> cells;
            for (int pos = 0; pos < f->floorLength; ++pos) {
                const Tile* t = tileAt(world, floor, pos);
                if (!t || t->hangingMonster || floor - f->landingFloor(floor - 1, pos) < needed)
                    continue;
                cells.push_back({std::abs(pos - from), pos});
            }
            // Pairs sort by distance and then by position, so of two equally near cells the lower
            // position comes first and the list comes out the same for the same world.
            std::sort(cells.begin(), cells.end());
            int taken = 0;
            for (const auto& [distance, pos] : cells) {
                if (taken >= perFloor || traps >= kTrapLimit) break;
                bool any = false;
                for (const int side : {-1, 1}) {
                    if (!farSide(m, floor, pos, side)) continue;
                    const Plan p{Plan::kTrap, floor, pos, side};
                    if (standsFirm(floor, pos - side) && !offered(p)) {
                        plans.push_back(p);
                        ++traps;
                        any = true;
                    }
                    const Plan d{Plan::kDouble, floor, pos, side};
                    // Needs two deep cells in a row and firm ground for both digging places. For
                    // pos 8 and side 1 the holes are 8 and 7, and the hero must be able to stand
                    // on 7 and on 6.
                    if (paired && deepEnough(floor, pos - side, needed) &&
                        standsFirm(floor, pos - side) && standsFirm(floor, pos - 2 * side) &&
                        !offered(d)) {
                        plans.push_back(d);
                        ++traps;
                        any = true;
                    }
                }
                // Only a cell that gave a new plan uses up the floor's share, so a second monster
                // on the same floor moves on to cells further away.
                if (any) ++taken;
            }
        }
    }
    // A dwarf is weakened by every fall it survives, one colour per floor: a shallow trap
    // beside it (or beside the hero) brings it down to a colour that the falls at hand kill.
    int shallow = 0;
    for (const Monster* m : f->monsters) {
        // With a threshold below 2 a fall of one floor already kills, so there is no shallower one
        // to offer.
        if (!m->isMortal() || m->monsterState >= Monster::kHangRight || m->killThreshold < 2 ||
            !dynamic_cast<const MutableMonster*>(m))
            continue;
        std::vector<int> floors = {m->floor};
        if (hero->floor != m->floor) floors.push_back(hero->floor);
        for (const int floor : floors) {
            if (floor == 0 || shallow >= kShallowLimit) continue;
            // Nearest the hero where he is, else nearest the dwarf.
            const int from = floor == hero->floor ? hero->position : m->position;
            int bestPos = -1;
            for (int pos = 0; pos < f->floorLength; ++pos) {
                const Tile* t = tileAt(world, floor, pos);
                // The opposite test to the deep traps: a threshold of 3 accepts falls of 1 or 2
                // floors. The hero's own cell is left out.
                if (!t || t->hangingMonster || (floor == hero->floor && pos == hero->position) ||
                    floor - f->landingFloor(floor - 1, pos) >= m->killThreshold)
                    continue;
                if (bestPos < 0 || std::abs(pos - from) < std::abs(bestPos - from)) bestPos = pos;
            }
            if (bestPos < 0) continue;
            // One side is enough, so each floor adds at most one plan and kShallowLimit is never
            // passed. If neither side of the chosen cell will do, no other cell is tried.
            for (const int side : {-1, 1}) {
                if (!farSide(m, floor, bestPos, side)) continue;
                const Plan p{Plan::kTrap, floor, bestPos, side};
                if (standsFirm(floor, bestPos - side) && !offered(p)) {
                    plans.push_back(p);
                    ++shallow;
                    break;
                }
            }
        }
    }
    return plans;
}

// Cheapest-way search over the cells of the field as it is now, with monsters left out of account.
// Gives only the first key move of the way. The goal must lie inside the field, as index does not
// check: position -1 on floor 2 would name the last cell of floor 1.
int wayTo(const SearchWorld& world, int floor, int position) {
    const Grubler* h = world.hero();
    const GameField* f = world.field();
    if (!h || !f || (h->floor == floor && h->position == position)) return -1;
    const int length = f->floorLength;
    const int count = f->floorCount * length;
    auto index = [&](int fl, int pos) { return fl * length + pos; };
    std::vector<int> cost(count, 1 << 30), first(count, -1);
    using Entry = std::tuple<int, int, int>;  // cost, cell, first move
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int start = index(h->floor, h->position);
    cost[start] = 0;
    open.push({0, start, -1});
    while (!open.empty()) {
        const auto [c, at, move] = open.top();
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up; the older, dearer entry is
        // dropped here.
        if (c > cost[at]) continue;
        if (at == index(floor, position)) return first[at];
        const int fl = at / length, pos = at % length;
        auto reach = [&](int toFloor, int toPos, int step, int how) {
            const int to = index(toFloor, toPos);
            const int through = c + step;
            const int m = move < 0 ? how : move;
            // Equal costs are settled by the lower move number, so left wins over right and the
            // answer does not hang on the order of the queue.
            if (through < cost[to] || (through == cost[to] && m < first[to])) {
                cost[to] = through;
                first[to] = m;
                open.push({through, to, m});
            }
        };
        for (const int way : {-1, 1}) {
            const int next = pos + way;
            if (!f->isPassable(fl, next)) continue;
            const int landing = f->landingFloor(fl, next);
            // A step off an edge goes straight to where the hero lands: from floor 5 down to floor
            // 3 costs 1 + 3 * 2 = 7.
            reach(landing, next, 1 + 3 * (fl - landing), way < 0 ? kLeft : kRight);
        }
        const Cell* here = f->cellAt(fl, pos);
        if (here && (here->hasUpStaircase() || here->hasDownStaircase())) {
            if (const Cell* other = here->partnerCell()) {
                const int span = std::abs(other->floor - fl);
                // Climbing costs more than falling: two floors by staircase are 2 + 4 * 2 = 10.
                reach(other->floor, other->position, 2 + 4 * span,
                      here->hasUpStaircase() ? kUp : kDown);
            }
        }
    }
    return -1;
}

}  // namespace solver
