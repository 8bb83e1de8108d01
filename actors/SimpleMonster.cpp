/*
 * Picks the clip that matches the kill threshold and leaves movement and decisions to Monster.
 */
#include "actors/SimpleMonster.h"

#include "actors/ActorSupport.h"

SimpleMonster::SimpleMonster(int floor, int position, int killThreshold)
    : Monster(floor, position, killThreshold) {}

const char* SimpleMonster::name() const {
    return "SimpleMonster";
}

void SimpleMonster::init(int depth) {
    readCost();
    deathKind = 0;
    // Any threshold other than 1 or 2 shows the third clip; the threshold itself is not clamped,
    // so 5 stays 5.
    const char* clipName = killThreshold == 1   ? "SimpleMonster1"
                           : killThreshold == 2 ? "SimpleMonster2"
                                                : "SimpleMonster3";
    createSprite(actors::copyClip(clipName), depth);
    buildScenarios();
}

Actor* SimpleMonster::copy() const {
    return new SimpleMonster(*this);
}
