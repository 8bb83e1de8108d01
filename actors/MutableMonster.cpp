/*
 * Ties the monster's strength to its kill threshold, kept from 1 to 3, and shows the matching one
 * of three sprites. init prepares the sprites; afterwards tick raises the threshold near a ghost
 * and survivedFall lowers it, both through switchSprite so that picture and number agree. At a
 * gap, a route search toward the hero comes before the base class's reaction.
 */
#include "actors/MutableMonster.h"

#include <algorithm>

#include "actors/ActorSupport.h"
#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Scenario.h"
#include "world/GameField.h"

MutableMonster::MutableMonster(int floor, int position, int killThreshold)
    : Monster(floor, position, killThreshold) {}

MutableMonster::~MutableMonster() = default;

const char* MutableMonster::name() const {
    return "MutableMonster";
}

void MutableMonster::init(int depth) {
    readCost();
    deathKind = 2;
    // Must come before the threshold picks a slot: 1 to 3 become slots 0 to 2.
    killThreshold = std::clamp(killThreshold, 1, 3);
    static const char* const kClips[3] = {"MutableMonster1", "MutableMonster2", "MutableMonster3"};
    for (int i = 0; i < 3; ++i) colourSprites[i] = actors::copyClip(kClips[i]);
    shownColour = killThreshold - 1;
    createSprite(colourSprites[shownColour], depth);
    buildScenarios();
}

void MutableMonster::switchSprite() {
    const int to = std::clamp(killThreshold, 1, 3) - 1;
    if (to == shownColour || !colourSprites[to].exists()) return;
    ClipState next = colourSprites[to];
    // The stored clip still has the place where it was last put away, so it takes over the current
    // one.
    next.moveTo(clip.x, clip.y, clip.z);
    actors::detachSprite(clip);
    // Runs before shownColour changes, so the outgoing clip goes back into its own slot.
    colourSprites[shownColour] = clip;
    actors::attachSprite(next);
    // The scenarios play on the actor's clip, which is now the new colour's.
    clip = next;
    shownColour = to;
}

void MutableMonster::tick(uint32_t now) {
    // At threshold 3 no ghost is looked for, so none is used up without effect.
    if (monsterState < kFallRight && killThreshold < 3) {
        GameField* level = actors::field();
        if (Ghost* ghost = level ? level->ghostNear(this) : nullptr) {
            killThreshold += 1;
            switchSprite();
            ghost->takenByDwarf();
        }
    }
    Monster::tick(now);
}

void MutableMonster::survivedFall() {
    // With a threshold of 3, a holeFloor - floor of 1 leaves 2; a difference of 2 or more leaves
    // 1, the lowest value.
    killThreshold = std::max(1, killThreshold - (holeFloor - floor));
    switchSprite();
}

void MutableMonster::killed() {
    actors::field()->addGhost(this);
    Monster::killed();
}

bool MutableMonster::planRoute() {
    Grubler* hero = heroInPlay();
    GameField* level = actors::field();
    if (!hero || !level) return false;
    Cell* start = actors::cellAt(floor, position);
    Cell* goal = actors::cellAt(targetFloor(), hero->position);
    return start && goal && level->findRoute(start, goal, route, 3, false, nullptr);
}

// When no way leads round the gap, the dwarf turns back like any monster; otherwise it would
// meet the same gap and search again on every tick.
void MutableMonster::gapOnRight() {
    if (!planRoute()) Monster::gapOnRight();
}

void MutableMonster::gapOnLeft() {
    if (!planRoute()) Monster::gapOnLeft();
}

Actor* MutableMonster::copy() const {
    return new MutableMonster(*this);
}
