#include "tools/solver/StateScore.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/Tile.h"

namespace solver {

namespace {

// Steps within which a fire monster on its way to the hero counts as a danger.
constexpr int kFireReach = 9;

const Tile* tileAt(const GameField& field, int floor, int pos) {
    return dynamic_cast<const Tile*>(field.cellAt(floor, pos));
}

// The cheapest way over the field from a monster's cell, by the steps `expand` offers from
// each cell (it calls its third argument with a cell and the step's cost): the cost of the
// first cell where `arrived` holds, or `limit` when none is nearer.
template <typename Arrived, typename Expand>
int cheapestWay(const GameField& f, const Monster& m, int limit, Arrived arrived, Expand expand) {
    const int length = f.floorLength;
    if (m.floor < 0 || m.floor >= f.floorCount || m.position < 0 || m.position >= length)
        return limit;
    std::vector<int> cost(size_t(f.floorCount) * length, 1 << 30);
    using Entry = std::pair<int, int>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int start = m.floor * length + m.position;
    cost[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [c, at] = open.top();
        open.pop();
        if (c > cost[at]) continue;
        if (c >= limit) return limit;
        const int fl = at / length, pos = at % length;
        if (arrived(fl, pos)) return c;
        expand(fl, pos, [&, c = c](int toFloor, int toPos, int step) {
            const int to = toFloor * length + toPos;
            if (c + step < cost[to]) {
                cost[to] = c + step;
                open.push({c + step, to});
            }
        });
    }
    return limit;
}

// Up or down the pole that starts at the cell, if any: a step of `perFloor` for each floor.
template <typename Reach>
void climbPole(const GameField& f, int fl, int pos, int perFloor, Reach reach) {
    const Cell* cell = f.cellAt(fl, pos);
    if (cell && (cell->hasUpStaircase() || cell->hasDownStaircase()))
        if (const Cell* other = cell->partnerCell())
            reach(other->floor, other->position, perFloor * std::abs(other->floor - fl));
}

}  // namespace

int wayToKill(const GameField& field, const Monster& m) {
    // The monster's own ways: along its floor, up and down poles, and down through a hole
    // the hero digs under it (costly: he has to lead it there and dig). A monster shut in a
    // ledge with no deadly fall below is a long way from its end even when one lies close.
    const GameField* f = &field;
    constexpr int kFar = 60, kStairs = 4, kDrop = 20;
    return cheapestWay(
        *f, m, kFar,
        [&](int fl, int pos) {
            return tileAt(field, fl, pos) && fl >= m.killThreshold &&
                   fl - f->landingFloor(fl - 1, pos) >= m.killThreshold;
        },
        [&](int fl, int pos, auto reach) {
            for (const int way : {-1, 1})
                if (f->isWalkable(fl, pos + way)) reach(fl, pos + way, 1);
            climbPole(*f, fl, pos, kStairs, reach);
            if (tileAt(field, fl, pos) && fl > 0) reach(f->landingFloor(fl - 1, pos), pos, kDrop);
        });
}

int fireWayTo(const GameField& field, const Monster& m, int floor, int position) {
    // Along its floor and up and down poles; an open hole holds it, so the way stops there.
    const GameField* f = &field;
    return cheapestWay(
        *f, m, kFireReach, [&](int fl, int pos) { return fl == floor && pos == position; },
        [&](int fl, int pos, auto reach) {
            for (const int way : {-1, 1}) {
                const Tile* t = tileAt(field, fl, pos + way);
                if (f->isWalkable(fl, pos + way) && !(t && t->holeState == Tile::kHoleOpen))
                    reach(fl, pos + way, 1);
            }
            climbPole(*f, fl, pos, 4, reach);
        });
}

int64_t stateScore(const GameField& field, const Grubler& heroRef, int ticksRun) {
    const Grubler* hero = &heroRef;
    const GameField* currentField = &field;
    int64_t mortal = 0, hangingBeside = 0, hanging = 0, falling = 0;
    for (const Monster* m : currentField->monsters) {
        if (!m->isMortal() || m->monsterState >= Monster::kDying) continue;
        mortal += m->killThreshold;
        // A monster dropped through a filled hole is on its way to its end (or to a weaker
        // colour): worth more than one still hanging.
        if (m->monsterState == Monster::kFallRight || m->monsterState == Monster::kFallLeft)
            ++falling;
        if (m->monsterState == Monster::kHangRight || m->monsterState == Monster::kHangLeft) {
            if (m->floor == hero->floor && std::abs(m->position - hero->position) == 1)
                ++hangingBeside;
            else
                ++hanging;
        }
    }
    // A monster far from any cell whose fall would kill it has a long way to be led.
    int64_t trapDistance = 0;
    for (const Monster* m : currentField->monsters) {
        if (!m->isMortal() || m->monsterState >= Monster::kHangRight) continue;
        trapDistance += wayToKill(field, *m);
    }
    int64_t stars = 0, starDistance = 0;
    int best = 1 << 20;
    for (const Widget* w : currentField->widgets) {
        if (!w->mustCollect()) continue;
        ++stars;
        best = std::min(
            best, 12 * std::abs(w->floor - hero->floor) + std::abs(w->position - hero->position));
    }
    if (stars) starDistance = best;
    // A free monster close by on the hero's floor with no open hole between them is a danger.
    int64_t danger = 0;
    for (const Monster* m : currentField->monsters) {
        if (m->floor != hero->floor || m->monsterState >= Monster::kHangRight) continue;
        const int d = std::abs(m->position - hero->position);
        if (d > 4) continue;
        bool guarded = false;
        const int from = std::min(m->position, hero->position);
        const int to = std::max(m->position, hero->position);
        for (int p = from + 1; p < to && !guarded; ++p) {
            const Tile* t = tileAt(field, hero->floor, p);
            guarded = t && t->holeState == Tile::kHoleOpen;
        }
        if (!guarded) danger += (5 - d) * (m->isMortal() ? 3000 : 6000);
    }
    // A fire monster finds its way from other floors too: one a few steps away by poles is a
    // danger as well.
    for (const Monster* m : currentField->monsters) {
        if (m->isMortal() || m->monsterState >= Monster::kHangRight) continue;
        if (m->floor == hero->floor && std::abs(m->position - hero->position) <= 4) continue;
        const int d = fireWayTo(field, *m, hero->floor, hero->position);
        if (d < kFireReach) danger += (kFireReach - d) * 2000;
    }
    return -100000 * mortal - 40000 * stars + 9500 * falling + 8000 * hangingBeside +
           1000 * hanging - danger - (mortal ? 20 : 200) * starDistance - 150 * trapDistance -
           ticksRun / 2;
}

}  // namespace solver
