/*
 * Chooses between a route search and a plain walk toward the hero. Cells reported through
 * blockedAt collect in stopSet, which decide hands to the search, and onTileRestored takes them
 * out again.
 */
#include "actors/UnvulnerableMonster.h"

#include <cstdlib>

#include "actors/ActorSupport.h"
#include "actors/Grubler.h"
#include "world/GameField.h"

UnvulnerableMonster::UnvulnerableMonster(int floor, int position, int killThreshold)
    : Monster(floor, position, killThreshold) {}

UnvulnerableMonster::~UnvulnerableMonster() {
    stopSet.clear();
}

const char* UnvulnerableMonster::name() const {
    return "UnvulnerableMonster";
}

bool UnvulnerableMonster::isMortal() const {
    return false;
}

void UnvulnerableMonster::init(int depth) {
    readCost();
    deathKind = 1;
    createSprite(actors::copyClip("UnvulnerableMonster"), depth);
    buildScenarios();
}

void UnvulnerableMonster::decide() {
    Grubler* hero = heroInPlay();
    GameField* level = actors::field();
    if (!hero || !level) return;
    const int target = targetFloor();
    const int h = hero->position;
    // On the hero's floor with a clear way, a distance of 9 still means walking, while 10 starts a
    // search.
    const bool wanted = target != floor || std::abs(h - position) > 9 ||
                        !level->isClearBetween(floor, position, h, false);
    if (wanted) {
        Cell* start = actors::cellAt(floor, position);
        Cell* goal = actors::cellAt(target, h);
        if (start && goal && level->findRoute(start, goal, route, 1, false, &stopSet)) return;
    }
    // Reached when no search was needed and also when the search failed, so the monster still
    // heads for the hero.
    walkTowardHero();
}

void UnvulnerableMonster::blockedAt(int atFloor, int atPosition) {
    if (Cell* cell = actors::cellAt(atFloor, atPosition)) stopSet.insert(cell);
}

void UnvulnerableMonster::onTileRestored(Cell* tile) {
    stopSet.erase(tile);
}

Actor* UnvulnerableMonster::copy() const {
    return new UnvulnerableMonster(*this);
}

void UnvulnerableMonster::aimAt(const Actor& original,
                                const std::function<Cell*(const Cell*)>& cellOf) {
    Monster::aimAt(original, cellOf);
    // The copy constructor copied pointers to the original's cells; they are dropped and each is
    // replaced by its counterpart from cellOf.
    stopSet.clear();
    for (const Cell* cell : static_cast<const UnvulnerableMonster&>(original).stopSet)
        stopSet.insert(cellOf(cell));
}
