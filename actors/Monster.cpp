/*
 * Drives a monster as a state machine whose moves are played by scenarios. While the monster is
 * idle, tick makes a route and starts its first move; when a scenario ends, onEvent starts the
 * next move or puts the monster back into an idle state. The floor and position fields run ahead
 * of the sprite or lag behind it during climbs, hangs and steps, so each handler relies on the one
 * that set them. The scenario pointers start null, so buildScenarios has to run before the first
 * move is queued.
 */
#include "actors/Monster.h"

#include <cstdlib>

#include "actors/ActorSupport.h"
#include "actors/Grubler.h"
#include "actors/Scenario.h"
#include "world/Cell.h"
#include "world/Depths.h"
#include "world/GameField.h"
#include "world/Tile.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"
#include "world/WorldRandom.h"

namespace {

// Pixels per climbing step. The stepUp and stepDown scenarios carry no shift of their own, so the
// sprite is moved by hand before each one is queued.
constexpr int kClimbStep = 14;
constexpr int kHangDrop = 53;  // a hanging monster's sprite stands this much lower

// One coin toss of the world's generator: yes when the number drawn is odd.
bool coinToss() {
    return worldRandom().coinToss();
}

}  // namespace

Monster::Monster(int floor, int position, int killThreshold) : Actor(floor, position) {
    this->killThreshold = killThreshold;
}

Monster::~Monster() = default;

void Monster::startPosition(int& x, int& y) {
    actors::cellSpritePosition(floor, position, x, y);
    x -= 19;
    y -= 46;
}

void Monster::createSprite(const ClipState& sprite, int depth) {
    clip = sprite;
    // This is an idle state, so the first tick with a living hero in play already makes a plan.
    monsterState = kCreated;
    // The poses are read here too, so that the new monster faces the viewer at once.
    const std::string prefix = name() ? name() : "";
    standFace = actors::paramInt(prefix + ":poses:standFace");
    int x = 0, y = 0;
    startPosition(x, y);
    clip.moveTo(x, y, depth);
    clip.playToFrameAndStop(standFace, true);
    actors::attachSprite(clip);
    refreshCentre();
}

void Monster::buildScenarios() {
    const std::string prefix = name() ? name() : "";
    standRight = actors::paramInt(prefix + ":poses:standRight");
    standLeft = actors::paramInt(prefix + ":poses:standLeft");
    standBack = actors::paramInt(prefix + ":poses:standBack");
    standFace = actors::paramInt(prefix + ":poses:standFace");
    hangSeconds = 5;
    auto make = [this](const char* action, int dx, int dy, bool repeat) {
        return own(std::make_unique<Scenario>(&clip, dx, dy, actionKey(action), repeat));
    };
    // A step shifts the sprite 28 pixels, and position changes only with the step's end event.
    // Until then position still names the cell being left.
    stepRight = make("stepRight", 28, 0, false);
    stepRight->setFrameEvent(kEndEventIndex, kEvStepRight);
    stepLeft = make("stepLeft", -28, 0, false);
    stepLeft->setFrameEvent(kEndEventIndex, kEvStepLeft);
    turnToRight = make("turnToRight", 0, 0, false);
    turnToLeft = make("turnToLeft", 0, 0, false);
    stepUp = make("stepUp", 0, 0, false);
    stepDown = make("stepDown", 0, 0, false);
    // Both hang scenarios repeat, so the hang is ended by the countdown in tick and not by the
    // length of the animation.
    hangInHoleLeft = make("hangInHoleLeft", 0, 0, true);
    hangInHoleRight = make("hangInHoleRight", 0, 0, true);
    static const char* const kFallLeft[3] = {"fallDownLeft1", "fallDownLeft2", "fallDownLeft3"};
    static const char* const kFallRight[3] = {"fallDownRight1", "fallDownRight2", "fallDownRight3"};
    for (int i = 0; i < 3; ++i) {
        // hang() has already lowered the sprite by 53 of the 114 pixels between floors, so the
        // fall covers the rest: 61 pixels for one floor, 175 for two, 289 for three.
        const int drop = 114 * (i + 1) - kHangDrop;
        fallDownLeft[i] = make(kFallLeft[i], 0, drop, false);
        fallDownRight[i] = make(kFallRight[i], 0, drop, false);
    }
    standUpRight = make("standUpRight", 0, 0, false);
    standUpRight->setFrameSound(0, "monsterFall");
    standUpRight->setFrameEvent(2, kEvStoodUpRight);
    standUpLeft = make("standUpLeft", 0, 0, false);
    standUpLeft->setFrameSound(0, "monsterFall");
    standUpLeft->setFrameEvent(2, kEvStoodUpLeft);
    dieRight = make("dieRight", 0, 0, false);
    dieRight->setFrameSound(0, "monsterFallDie");
    dieLeft = make("dieLeft", 0, 0, false);
    dieLeft->setFrameSound(0, "monsterFallDie");
    for (Scenario& s : ownedScenarios) s.compile();
}

// --- Tick ------------------------------------------------------------------------------

void Monster::tick(uint32_t now) {
    Grubler* hero = heroInPlay();
    if (monsterState <= kArrived) {
        // A route with moves left is carried on by onEvent, so a new plan is made only when the
        // old one is used up.
        if (!route.hasMore() && hero && !hero->dead) {
            decide();
            executePlan();
        }
    }
    if (monsterState == kHangRight || monsterState == kHangLeft) {
        // The old value is compared, so a count of 125 ends the hang on the 125th tick and the
        // test does not match again on the next one. The ended hang scenario then brings onEvent
        // to climbOut.
        if (hangTicksLeft-- == 1) finishScenarios();
    }
    if (monsterState != kDying && monsterState != kDead && hero && !hero->dead && touches(*hero)) {
        finishScenarios();
        hero->die(deathKind);
    }
    // Only the actor's own tick is held back here. The hang countdown and the catching of the hero
    // above go on while the monster waits.
    GameField* level = actors::field();
    if (level && level->sameKindNear(this)) return;  // waits behind its twin
    // This has to stay the last statement: the end of a death scenario leads through onEvent and
    // killed() to the deletion of this object, after which no member may be touched.
    Actor::tick(now);                                // may delete this monster
}

// --- Decisions -------------------------------------------------------------------------

int Monster::targetFloor() const {
    Grubler* hero = heroInPlay();
    if (!hero) return floor;
    // With the hero on a staircase that starts on this floor, the monster aims for the floor he
    // may come out on. A negative otherEndFloor leaves his own floor as the target.
    if (hero->floor == floor && hero->isOnStairs()) {
        Cell* cell = actors::cellAt(hero->floor, hero->position);
        if (cell && cell->otherEndFloor() >= 0) return cell->otherEndFloor();
    }
    return hero->floor;
}

// Takes a staircase underfoot only if it leads towards the target floor. It is taken for certain
// when it does not overshoot the target and the hero is within 7 cells; otherwise a coin toss
// decides. From floor 3 with target 1, a staircase down to 2 is certain for a near hero, while one
// down to 0 needs the toss.
void Monster::decide() {
    Grubler* hero = heroInPlay();
    if (!hero) return;
    const int target = targetFloor();
    const bool far = std::abs(position - hero->position) > 7;
    Cell* cell = actors::cellAt(floor, position);
    int move = Route::kNone;
    if (cell && cell->hasDownStaircase() && target < floor) {
        if (cell->otherEndFloor() < target || far) {
            if (!coinToss()) {
                walkTowardHero();
                return;
            }
        }
        move = Route::kDown;
    } else if (cell && cell->hasUpStaircase() && target > floor) {
        // The toss is drawn only if the first test fails. Drawing it every time would use up extra
        // numbers of the world's generator and change later random choices.
        const bool goUp = (target >= cell->otherEndFloor() && !far) || coinToss();
        if (!goUp) {
            walkTowardHero();
            return;
        }
        move = Route::kUp;
    } else {
        walkTowardHero();
        return;
    }
    route.clear();
    route.add(move, 1);
}

// Looks at the neighbouring cell on the hero's side first. A walkable one gives a walk that way, a
// void one goes to the gap hooks, and anything else turns the monster around. A hero at the same
// position counts as being on the left.
void Monster::walkTowardHero() {
    Grubler* hero = heroInPlay();
    GameField* level = actors::field();
    if (!hero || !level) return;
    const int h = hero->position;
    const bool onHeroFloor = targetFloor() == floor;
    if (h > position) {
        if (level->isWalkable(floor, position + 1)) {
            // The hero's position limits the walk only on the target floor. Elsewhere the monster
            // heads for the end of the floor, looking for a staircase on the way.
            planRight(onHeroFloor ? h : level->floorLength - 1);
        } else if (level->isVoid(floor, position + 1)) {
            gapOnRight();
        } else {
            planLeft(0);
        }
    } else {
        if (!level->isWalkable(floor, position - 1)) {
            if (level->isVoid(floor, position - 1)) {
                gapOnLeft();
            } else {
                planRight(level->floorLength - 1);
            }
        } else {
            planLeft(onHeroFloor ? h : 0);
        }
    }
}

static bool isStaircaseCell(Cell* cell) {
    return cell && (cell->hasUpStaircase() || cell->hasDownStaircase());
}

// The search starts beside the monster, so a staircase it already stands on does not give an empty
// route. From position 8 with limit 3, a staircase at 5 gives 3 steps; without one, i ends at 2
// and the route has 6.
void Monster::planLeft(int limit) {
    int i = position - 1;
    for (; i >= limit; --i) {
        if (isStaircaseCell(actors::cellAt(floor, i))) break;
    }
    if (i < limit) i = limit - 1;
    route.clear();
    route.add(Route::kLeft, position - i);
}

void Monster::planRight(int limit) {
    int i = position + 1;
    for (; i <= limit; ++i) {
        if (isStaircaseCell(actors::cellAt(floor, i))) break;
    }
    // Without a staircase the walk goes one cell beyond the limit: from position 2 with limit 6, i
    // becomes 7 and the route has 5 steps. move() cuts the route short if a cell on the way cannot
    // be walked on.
    if (i > limit) i = limit + 1;
    route.clear();
    route.add(Route::kRight, i - position);
}

void Monster::gapOnRight() {
    planLeft(0);
}

void Monster::gapOnLeft() {
    GameField* level = actors::field();
    planRight(level ? level->floorLength : position);
}

void Monster::blockedAt(int, int) {}

void Monster::onTileRestored(Cell*) {}

bool Monster::isMortal() const {
    return true;
}

void Monster::survivedFall() {}

// --- Moving ----------------------------------------------------------------------------

bool Monster::onGround() {
    GameField* level = actors::field();
    Cell* cell = actors::cellAt(floor, position);
    // Ground holds when a fall from this cell would end on the same floor. A monster hanging in a
    // hole also carries the one above it.
    return level->landingFloor(floor, position) == floor || (cell && cell->hangingMonster);
}

// The ground underfoot is checked before the way ahead, so a monster over an open hole drops in
// instead of walking off. Each case that stops the walk clears the route, which lets tick plan
// afresh once the monster is idle.
void Monster::move(bool right) {
    GameField* level = actors::field();
    Cell* cell = actors::cellAt(floor, position);
    const int step = right ? 1 : -1;
    if (!onGround()) {
        route.clear();
        monsterState = right ? kHangRight : kHangLeft;
        hang(right);
        return;
    }
    auto* tile = dynamic_cast<Tile*>(cell);
    // A second crack under its feet gives way. Not so under a monster hanging in that hole,
    // whose fill strokes are not to be undone.
    if (tile && tile->holeState == Tile::kSecondCrack && !tile->hangingMonster) {
        route.clear();
        tile->openHole();
        monsterState = right ? kHangRight : kHangLeft;
        hang(right);
        return;
    }
    if (level->isWalkable(floor, position + step)) {
        // The turn is queued ahead of the step, and only from standing the other way. Coming from
        // kArrived or kCreated, the monster steps off without a turn.
        if (right && monsterState == kStandLeft) queueScenario(turnToRight);
        if (!right && monsterState == kStandRight) queueScenario(turnToLeft);
        monsterState = right ? kWalkRight : kWalkLeft;
        queueScenario(right ? stepRight : stepLeft);
    } else {
        route.clear();
        monsterState = right ? kStandRight : kStandLeft;
        if (!level->isVoid(floor, position + step)) blockedAt(floor, position + step);
    }
}

void Monster::executePlan() {
    Cell* cell = actors::cellAt(floor, position);
    switch (route.next()) {
        case Route::kUp:
            if (cell && cell->hasUpStaircase()) {
                // Floor and position keep naming the foot during the climb; reachedTop() needs
                // that cell to find the staircase and changes them on arrival.
                monsterState = kClimbUp;
                clip.moveBy(0, -kClimbStep, 0);
                queueScenario(stepUp);
            } else {
                route.clear();
            }
            break;
        case Route::kDown: {
            auto* top = dynamic_cast<TileWithDownStaircase*>(cell);
            if (top && top->partner) {
                // Going down, floor and position jump to the foot at once, while the sprite is
                // still near the top. reachedBottom() measures against the start position of that
                // cell, so this must happen before the first step ends.
                floor = top->partner->floor;
                position = top->partner->position;
                monsterState = kClimbDown;
                clip.moveTo(clip.x, clip.y + kHangDrop, actors::floorDepth(floor));
                queueScenario(stepDown);
            } else {
                route.clear();
            }
            break;
        }
        case Route::kLeft:
            move(false);
            break;
        case Route::kRight:
            move(true);
            break;
        default:
            route.clear();
            break;
    }
}

// --- Holes -----------------------------------------------------------------------------

void Monster::hang(bool right) {
    GameField* level = actors::field();
    Cell* cell = actors::cellAt(floor, position);
    // One hole holds one monster. If it is taken, this one stays standing on top.
    if (!cell || cell->hangingMonster) {
        monsterState = right ? kStandRight : kStandLeft;
        return;
    }
    // The landing is looked up from the floor below, because the hole is in this one. For a hole
    // on floor 4 above another open cell on 3, the result may be 2; then holeFloor is 4 and floor
    // is 2.
    const int landing = floor > 0 ? level->landingFloor(floor - 1, position) : 0;
    hangTicksLeft = hangSeconds * actors::ticksPerSecond();
    fillStrokes = 0;
    cell->hangingMonster = this;
    // The hole's floor must be saved before floor is overwritten: both fall() and climbOut()
    // depend on it.
    holeFloor = floor;
    floor = landing;
    clip.moveTo(clip.x, clip.y + kHangDrop, actors::floorDepth(landing));
    queueScenario(right ? hangInHoleRight : hangInHoleLeft);
}

void Monster::hangRight() {
    hang(true);
}
void Monster::hangLeft() {
    hang(false);
}

void Monster::filledWhileHanging(int) {
    if (monsterState != kHangRight && monsterState != kHangLeft) return;
    // The calls see 0, 1 and 2, so the third one starts the fall. fall() changes the state, and
    // the test above then ignores further strokes.
    if (fillStrokes++ == 2) fall(monsterState == kHangRight);
}

// Queues the drop and its outcome together. With the hole on floor 4 and the landing on 2, floors
// is 2 and fallDown entry 1 plays; a killThreshold of 2 means death, one of 3 means standing up. A
// span outside 1 to 3 has no drop scenario, and only the outcome is queued.
void Monster::fall(bool right) {
    Cell* hole = actors::cellAt(holeFloor, position);
    if (hole && hole->hangingMonster == this) hole->hangingMonster = nullptr;
    monsterState = right ? kFallRight : kFallLeft;
    const int floors = holeFloor - floor;
    if (floors >= 1 && floors <= 3) {
        queueScenario(right ? fallDownRight[floors - 1] : fallDownLeft[floors - 1]);
    }
    if (isMortal() && floors >= killThreshold) {
        queueScenario(right ? dieRight : dieLeft);
    } else {
        queueScenario(right ? standUpRight : standUpLeft);
    }
}

void Monster::fallRight() {
    fall(true);
}
void Monster::fallLeft() {
    fall(false);
}

void Monster::climbOut(bool right) {
    // The floor has to be restored first, since the cell lookup, the start position and the depth
    // below are all taken from it.
    floor = holeFloor;
    Cell* hole = actors::cellAt(floor, position);
    if (hole && hole->hangingMonster == this) hole->hangingMonster = nullptr;
    monsterState = right ? kStandRight : kStandLeft;
    int x = 0, y = 0;
    startPosition(x, y);
    clip.moveTo(x, y, actors::floorDepth(floor) + depths::kActorStart);
    clip.playToFrameAndStop(right ? standRight : standLeft, true);
    actors::play("monsterOutHole");
    if (hole) hole->undoHole();
}

void Monster::climbOutRight() {
    climbOut(true);
}
void Monster::climbOutLeft() {
    climbOut(false);
}

// --- Staircase ends --------------------------------------------------------------------

bool Monster::reachedTop() {
    auto* foot = dynamic_cast<TileWithUpStaircase*>(actors::cellAt(floor, position));
    if (!foot || !foot->partner) return true;  // no staircase here: stop climbing
    int topX = 0, topY = 0;
    actors::cellSpritePosition(foot->partner->floor, foot->partner->position, topX, topY);
    // Screen y grows downwards. With topY at 200 the climb goes on while clip.y is 210 or more and
    // ends at 209, where the sprite is snapped to its exact place.
    if (!(topY + 10 > clip.y)) return false;
    floor = foot->partner->floor;
    position = foot->partner->position;
    monsterState = kArrived;
    clip.playToFrameAndStop(standBack, true);
    int x = 0, y = 0;
    startPosition(x, y);
    clip.moveTo(x, y, actors::floorDepth(floor) + depths::kActorStart);
    return true;
}

bool Monster::reachedBottom() {
    int x = 0, y = 0;
    startPosition(x, y);
    // The margin equals one climbing step, so the sprite is snapped to the foot instead of passing
    // it: with y at 300 it goes on at 285 and arrives at 286.
    if (y - 14 > clip.y) return false;
    monsterState = kArrived;
    clip.moveTo(x, y, clip.z);
    clip.playToFrameAndStop(standBack, true);
    return true;
}

// --- Events ----------------------------------------------------------------------------

void Monster::onEvent(Scenario* scenario, int code) {
    switch (code) {
        case kEvStepRight:
            position += 1;
            return;
        case kEvStepLeft:
            position -= 1;
            return;
        case kEvStoodUpRight:
            monsterState = kStandRight;
            return;
        case kEvStoodUpLeft:
            monsterState = kStandLeft;
            return;
        case kEventCycleStarted:
            if (scenario == standUpRight || scenario == standUpLeft) survivedFall();
            // The monster counts as dying only when the death scenario starts, not when the fall
            // does, so it can still catch the hero while falling.
            if (scenario == dieRight || scenario == dieLeft) monsterState = kDying;
            return;
        case kEventScenarioEnded:
            break;
        default:
            return;
    }
    if (scenario == stepRight || scenario == turnToRight) {
        if (route.hasMore()) {
            executePlan();
        } else {
            monsterState = kStandRight;
        }
    } else if (scenario == stepLeft || scenario == turnToLeft) {
        if (route.hasMore()) {
            executePlan();
        } else {
            monsterState = kStandLeft;
        }
    } else if (scenario == stepUp) {
        // Checked after every step; the climb repeats step by step until the sprite is high
        // enough. reachedTop() leaves the monster in the idle kArrived state on landing, so with
        // no route left tick decides what comes next.
        if (!reachedTop()) {
            clip.moveBy(0, -kClimbStep, 0);
            queueScenario(stepUp);
        } else if (route.hasMore()) {
            executePlan();
        }
    } else if (scenario == stepDown) {
        if (!reachedBottom()) {
            clip.moveBy(0, kClimbStep, 0);
            queueScenario(stepDown);
        } else if (route.hasMore()) {
            executePlan();
        }
    } else if (scenario == hangInHoleRight) {
        climbOutRight();
    } else if (scenario == hangInHoleLeft) {
        climbOutLeft();
    } else if (scenario == dieRight || scenario == dieLeft) {
        killed();  // deletes this monster
    }
}

void Monster::killed() {
    monsterState = kDead;
    // The score depends on the threshold, not on the floors fallen: a cost of 50 with a threshold
    // of 2 gives 100. It is added before removeMonster, which deletes this object.
    actors::addScore(cost * killThreshold);
    actors::field()->removeMonster(this);
}

// Points a copied monster at its own scenarios in place of the original's. A new Scenario field
// must be added here too, or a copied pointer would go on naming the original's scenario. The
// original has to be a Monster, as the cast is not checked.
void Monster::aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) {
    Actor::aimAt(original, cellOf);
    const auto& o = static_cast<const Monster&>(original);
    for (Scenario* Monster::*s :
         {&Monster::stepRight, &Monster::stepLeft, &Monster::turnToRight, &Monster::turnToLeft,
          &Monster::stepUp, &Monster::stepDown, &Monster::hangInHoleLeft, &Monster::hangInHoleRight,
          &Monster::standUpLeft, &Monster::standUpRight, &Monster::dieLeft, &Monster::dieRight})
        this->*s = counterpart(o, o.*s);
    for (int i = 0; i < 3; ++i) {
        fallDownLeft[i] = counterpart(o, o.fallDownLeft[i]);
        fallDownRight[i] = counterpart(o, o.fallDownRight[i]);
    }
}
