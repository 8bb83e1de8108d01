/*
 * Defines a widget that steams after idle pauses and adds strength when used, on top of what
 * baseUse does.
 */
#include "actors/Cup.h"

#include <memory>

#include "actors/ActorSupport.h"
#include "actors/Scenario.h"

Cup::Cup(int floor, int position) : AnimatedWidget(floor, position) {}

const char* Cup::name() const {
    return "Cup";
}

void Cup::startPosition(int& x, int& y) {
    offsetFromCell(-20, -48, x, y);
}

bool Cup::comesBack() const {
    return true;
}

void Cup::use() {
    actors::play("useCup");
    actors::addStrengthPercent(actors::paramInt("Cup:forceAddition"));
    baseUse();
}

void Cup::readRelaxTime() {
    // relaxTime is in hundredths of a second: 250 at 20 ticks per second gives 50 ticks.
    // Multiplying first keeps the division from cutting off fractions early.
    relaxTicks = actors::paramInt("Cup:relaxTime") * actors::ticksPerSecond() / 100;
    relaxCountdown = relaxTicks;
}

void Cup::buildAnimation() {
    animation = own(std::make_unique<Scenario>(&clip, 0, 0, "Cup:actions:steam", false));
    animation->compile();
}

Actor* Cup::copy() const {
    return new Cup(*this);
}
