/*
 * Folds a world's state into one 64-bit number, value by value, each result feeding the next, so
 * the order of the monsters, rows, widgets and ghosts counts as well as their values.
 */
#include "tools/solver/StateKey.h"

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/Tile.h"

namespace solver {

namespace {

// Takes v byte by byte, lowest first and always all eight, so -1 goes in as eight 0xff bytes.
uint64_t mix(uint64_t h, int64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

uint64_t duplicateStateKey(int playState, const Grubler* hero, const GameField* field) {
    uint64_t h = 1469598103934665603ull;
    const GameField* currentField = field;
    h = mix(h, playState);
    if (hero) {
        h = mix(h, hero->floor);
        h = mix(h, hero->position);
        h = mix(h, hero->heroState);
    }
    if (!currentField) return h;
    for (const Monster* m : currentField->monsters) {
        h = mix(h, m->floor);
        h = mix(h, m->position);
        h = mix(h, m->monsterState);
        h = mix(h, m->killThreshold);
    }
    for (const auto& row : currentField->rows)
        for (const Cell* c : row)
            if (const Tile* t = dynamic_cast<const Tile*>(c)) h = mix(h, t->holeState);
    // Floor 2, position 13 goes in as 2013, distinct from any other cell while positions stay
    // within 0 to 999.
    for (const Widget* w : currentField->widgets) h = mix(h, w->floor * 1000 + w->position);
    for (const Ghost* g : currentField->ghosts) h = mix(h, g->floor * 1000 + g->position);
    return h;
}

}  // namespace solver
