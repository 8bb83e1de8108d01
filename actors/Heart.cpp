/*
 * Gives one life to a player who has fewer than three and is then used up, with its relax time and
 * animation read from parameters.
 */
#include "actors/Heart.h"

#include <memory>

#include "actors/ActorSupport.h"
#include "actors/Scenario.h"

Heart::Heart(int floor, int position) : AnimatedWidget(floor, position) {}

const char* Heart::name() const {
    return "Heart";
}

void Heart::startPosition(int& x, int& y) {
    offsetFromCell(-5, -32, x, y);
}

void Heart::use() {
    // A player with all three lives walks over it; it stays for later.
    if (actors::lives() >= 3) return;
    actors::play("useHeart");
    actors::setLives(actors::lives() + 1);
    baseUse();
}

void Heart::readRelaxTime() {
    // The parameter counts hundredths of a second: 200 at 25 ticks per second gives 200 * 25 / 100
    // = 50 ticks.
    relaxTicks = actors::paramInt("Heart:relaxTime") * actors::ticksPerSecond() / 100;
    relaxCountdown = relaxTicks;
}

void Heart::buildAnimation() {
    animation = own(std::make_unique<Scenario>(&clip, 0, 0, "Heart:actions:tick", false));
    animation->compile();
}

Actor* Heart::copy() const {
    return new Heart(*this);
}
