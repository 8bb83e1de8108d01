/*
 * Turns one search world into lines of text for a person to read. The tick and score come first,
 * then the hero, the monsters, the widgets and a line for each row of cells. The parts share one
 * buffer, and each line is copied into the result before the next is formatted. A world without a
 * hero or a field still gives the lines that can be made.
 */
#include "tools/solver/WorldDescription.h"

#include <cstdio>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "tools/solver/SearchWorld.h"
#include "tools/solver/StateScore.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/Tile.h"

namespace solver {

namespace {

int64_t scoreOf(const SearchWorld& world) {
    // The score needs both objects, as they are dereferenced below; a world lacking either shows
    // 0.
    if (!world.hero() || !world.field()) return 0;
    return stateScore(*world.field(), *world.hero(), world.ticks());
}

}  // namespace

std::vector<std::string> describeWorld(const SearchWorld& world) {
    std::vector<std::string> lines;
    char line[200];
    std::snprintf(line, sizeof line, "tick %d, score %lld", world.ticks(),
                  static_cast<long long>(scoreOf(world)));
    lines.push_back(line);
    if (const Grubler* h = world.hero()) {
        std::snprintf(line, sizeof line, "hero on floor %d at %d, state %d", h->floor, h->position,
                      h->heroState);
        lines.push_back(line);
    }
    const GameField* field = world.field();
    if (!field) return lines;
    for (const Monster* m : field->monsters) {
        std::snprintf(line, sizeof line, "%s on floor %d at %d, state %d, threshold %d",
                      m->name() ? m->name() : "monster", m->floor, m->position, m->monsterState,
                      m->killThreshold);
        lines.push_back(line);
    }
    for (const Widget* w : field->widgets) {
        std::snprintf(line, sizeof line, "%s on floor %d at %d", w->name() ? w->name() : "widget",
                      w->floor, w->position);
        lines.push_back(line);
    }
    for (const auto& row : field->rows) {
        std::string holes;
        for (const Cell* c : row) {
            const Tile* t = dynamic_cast<const Tile*>(c);
            // A Tile with holeState 3 adds '3', which holds for 0 to 9 only; other cells add a
            // dot, null ones a space.
            holes += t ? static_cast<char>('0' + t->holeState) : (c ? '.' : ' ');
        }
        lines.push_back("floor " + std::to_string(row.empty() ? -1 : row[0]->floor) + " :" + holes +
                        ":");
    }
    return lines;
}

}  // namespace solver
