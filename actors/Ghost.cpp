/*
 * Moves a ghost at random along its floor until the hero touches it or a dwarf takes it. When no
 * scenario is current, tick has wander choose one, then advances it and compares the ghost's
 * centre with the hero's. Both ways of being taken end in removeGhost, after which the ghost must
 * not be used.
 */
#include "actors/Ghost.h"

#include <memory>

#include "actors/ActorSupport.h"
#include "actors/Grubler.h"
#include "actors/Scenario.h"
#include "world/GameField.h"
#include "world/WorldRandom.h"

Ghost::Ghost(int floor, int position) : AnimatedWidget(floor, position) {}

const char* Ghost::name() const {
    return "Ghost";
}

const char* Ghost::prototype() const {
    return "Ghost";
}

void Ghost::startPosition(int& x, int& y) {
    offsetFromCell(-20, -55, x, y);
}

void Ghost::init(int depth) {
    // The base init is not called: no idle pause is read here, and tick bypasses the countdown in
    // AnimatedWidget.
    createSprite(depth);
    readCost();
    buildAnimation();
    queueScenario(appearance);
}

void Ghost::buildAnimation() {
    auto make = [this](const std::string& key, int dx) {
        Scenario* s = own(std::make_unique<Scenario>(&clip, dx, 0, key, false));
        s->compile();
        return s;
    };
    appearance = make("Ghost:actions:appearance", 0);
    standOnPlace = make("Ghost:actions:standOnPlace", 0);
    stepRight = make(actionKey("stepRight"), 28);
    stepLeft = make(actionKey("stepLeft"), -28);
}

void Ghost::wander() {
    GameField* level = actors::field();
    // Ends as soon as a move is possible; standing still always is.
    for (;;) {
        // 0 stands, 1 goes left and 2 goes right; a blocked side draws again. position changes as
        // soon as the step is queued, while the sprite covers its 28 pixels as the step plays.
        switch (worldRandom().below(3)) {
            case 0:
                queueScenario(standOnPlace);
                return;
            case 1:
                if (level->isPassable(floor, position - 1)) {
                    position -= 1;
                    queueScenario(stepLeft);
                    return;
                }
                break;
            default:
                if (level->isPassable(floor, position + 1)) {
                    position += 1;
                    queueScenario(stepRight);
                    return;
                }
                break;
        }
    }
}

void Ghost::tick(uint32_t now) {
    if (!currentScenario) wander();
    // Refreshes the centre, so the touch test below uses this tick's place.
    Actor::tick(now);
    Grubler* hero = heroInPlay();
    if (hero && touches(*hero)) use();  // deletes this ghost
}

void Ghost::use() {
    actors::play("useGhost");
    actors::addStrengthPercent(actors::paramInt("Ghost:forceAddition"));
    actors::addScore(cost);
    // Comes last: cost is a member, and the object is gone after this call.
    actors::field()->removeGhost(this);
}

void Ghost::takenByDwarf() {
    actors::play("useGhost");
    actors::field()->removeGhost(this);
}

Actor* Ghost::copy() const {
    return new Ghost(*this);
}

void Ghost::aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) {
    AnimatedWidget::aimAt(original, cellOf);
    const auto& o = static_cast<const Ghost&>(original);
    // A scenario pointer set in buildAnimation needs an entry here, or the copy would play the
    // original's scenario.
    for (Scenario* Ghost::*s :
         {&Ghost::appearance, &Ghost::stepRight, &Ghost::stepLeft, &Ghost::standOnPlace})
        this->*s = counterpart(o, o.*s);
}
