/*
 * Runs the hero as a state machine. Key presses and releases call methods such as moveRight,
 * stopDig or climbUp, which check heroState, change it and queue scenarios; tick plays those, and
 * their events come back to onEvent, which moves him between cells, digs, fills and starts falls.
 * When an action is over, heldKeysIn reaches 0 and actOnHeldKeys repeats the press for a key still
 * held, which is how climbing goes on step by step. init has to run first, because it builds the
 * scenarios the other methods queue.
 */
#include "actors/Grubler.h"

#include "actors/ActorSupport.h"
#include "actors/Scenario.h"
#include "actors/Widget.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/TickCommand.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"

Grubler* heroObject = nullptr;

namespace {

// Cells are 28 pixels apart and a climbing step is 14 pixels up or 10 down.
constexpr int kClimbUpStep = 14;
constexpr int kClimbDownStep = 10;
// With floors 114 pixels apart, the first move down covers 53, and five steps of 10 bring him to
// 103, which reachedBottom accepts because it is within 14 of the floor.
constexpr int kStairsDrop = 53;
// The dying hero is drawn this much nearer than the band of his floor, in front of the
// monster that caught him and behind the floor above.
constexpr int kDyingLift = 49;

// Frames of the hero's clip that he shows directly.
constexpr int kFrameStandRight = 0;
constexpr int kFrameStandLeft = 4;
constexpr int kFrameClimbUp = 18;
constexpr int kFrameClimbDown = 20;
constexpr int kFrameArrived = 21;

std::unique_ptr<Scenario> makeScenario(ClipState* clip, int dx, int dy, const char* key,
                                       bool repeat) {
    return std::make_unique<Scenario>(clip, dx, dy, key, repeat);
}

}  // namespace

Grubler::Grubler(int floor, int position) : Actor(floor, position) {}

Grubler::~Grubler() {
    // The scenarios die with their fields; make sure nothing points at them meanwhile.
    currentScenario = nullptr;
    scenarioQueue.clear();
    // heroObject is cleared only while it names this hero, so destroying another one leaves it
    // alone.
    if (!playingApart() && heroObject == this) heroObject = nullptr;
}

void Grubler::init(int depth) {
    heroState = kStandRight;
    dead = false;
    heldKeysIn = -1;
    workInTurn = 0;
    // A new set of scenarios: nothing plays from an earlier one.
    currentScenario = nullptr;
    scenarioQueue.clear();
    // Every scenario pointer of an earlier init dangles from here until it is assigned again
    // below.
    ownedScenarios.clear();
    clip = actors::copyClip("Grubler");
    int x = 0, y = 0;
    startPosition(x, y);
    clip.moveTo(x, y, depth);
    clip.playToFrameAndStop(kFrameStandRight, true);
    actors::attachSprite(clip);

    // Walking repeats: a cycle shifts the sprite by one cell width, 28 pixels, and its event makes
    // onEvent change position by one cell. The two must stay in step. A scenario added here also
    // belongs in the compile list below and in aimAt.
    stepRight = own(makeScenario(&clip, 28, 0, "Grubler:actions:stepRight", true));
    stepRight->setFrameEvent(0, kEvStepRight);
    stepRight->setFrameSound(0, "grublerStepRight");
    stepRight->setFrameSound(2, "grublerStepRight");
    stepLeft = own(makeScenario(&clip, -28, 0, "Grubler:actions:stepLeft", true));
    stepLeft->setFrameEvent(0, kEvStepLeft);
    stepLeft->setFrameSound(0, "grublerStepLeft");
    stepLeft->setFrameSound(2, "grublerStepLeft");
    turnToRight = own(makeScenario(&clip, 0, 0, "Grubler:actions:turnToRight", false));
    turnToLeft = own(makeScenario(&clip, 0, 0, "Grubler:actions:turnToLeft", false));
    stepUp = own(makeScenario(&clip, 0, 0, "Grubler:actions:stepUp", false));
    // Digging and filling repeat until stopWork lets the cycle run out; the event in the cycle is
    // what changes the neighbouring cell.
    digRight = own(makeScenario(&clip, 0, 0, "Grubler:actions:digRight", true));
    digRight->setFrameEvent(3, kEvDig);
    digLeft = own(makeScenario(&clip, 0, 0, "Grubler:actions:digLeft", true));
    digLeft->setFrameEvent(3, kEvDig);
    fillRight = own(makeScenario(&clip, 0, 0, "Grubler:actions:fillRight", true));
    fillRight->setFrameEvent(3, kEvFill);
    fillLeft = own(makeScenario(&clip, 0, 0, "Grubler:actions:fillLeft", true));
    fillLeft->setFrameEvent(3, kEvFill);
    // One run drops the sprite by one floor, 114 pixels, so onEvent queues one for each floor
    // fallen.
    fallDownRight = own(makeScenario(&clip, 0, 114, "Grubler:actions:fallDownRight", false));
    fallDownLeft = own(makeScenario(&clip, 0, 114, "Grubler:actions:fallDownLeft", false));
    standUpRight = own(makeScenario(&clip, 0, 0, "Grubler:actions:standUpRight", false));
    standUpRight->setFrameSound(0, "grublerFall");
    standUpRight->setFrameSound(2, "grublerOath");
    standUpRight->setFrameEvent(kEndEventIndex, kEvStoodUpRight);
    standUpLeft = own(makeScenario(&clip, 0, 0, "Grubler:actions:standUpLeft", false));
    standUpLeft->setFrameSound(0, "grublerFall");
    standUpLeft->setFrameSound(2, "grublerOath");
    standUpLeft->setFrameEvent(kEndEventIndex, kEvStoodUpLeft);
    // Kinds 0 to 2 use the parameter keys ending in 1 to 3, so kind 0 facing right reads
    // dieRight1.
    for (int kind = 0; kind < 3; ++kind) {
        const std::string n = std::to_string(kind + 1);
        dieRight[kind] =
            own(std::make_unique<Scenario>(&clip, 0, 0, "Grubler:actions:dieRight" + n, false));
        dieLeft[kind] =
            own(std::make_unique<Scenario>(&clip, 0, 0, "Grubler:actions:dieLeft" + n, false));
        for (Scenario* s : {dieRight[kind], dieLeft[kind]}) {
            s->setFrameEvent(kEndEventIndex, kEvDied);
            s->fade = kind != 1;  // the fire monster's victim does not fade away
        }
    }
    for (Scenario* s :
         {stepRight, stepLeft, turnToRight, turnToLeft, stepUp, digRight, digLeft, fillRight,
          fillLeft, fallDownRight, fallDownLeft, standUpRight, standUpLeft, dieRight[0],
          dieRight[1], dieRight[2], dieLeft[0], dieLeft[1], dieLeft[2]}) {
        // Compiled after the events, sounds and fade have been set above.
        s->compile();
    }
    refreshCentre();
}

void Grubler::startPosition(int& x, int& y) {
    actors::cellSpritePosition(floor, position, x, y);
    // The offsets are from the cell's sprite: a cell drawn at (92, 574) puts the hero at (73,
    // 523).
    x -= 19;
    y -= 51;
}

// States not listed count as facing left, climbing among them; die picks its scenario by this
// answer.
bool Grubler::facingRight() const {
    switch (heroState) {
        case kStandRight:
        case kStandStairsEnd:
        case kWalkRight:
        case kDigRight:
        case kFillRight:
        case kTurnRight:
            return true;
        default:
            return false;
    }
}

bool Grubler::isOnStairs() const {
    return heroState == kClimbUp || heroState == kClimbDown || heroState == kOnStairs;
}

// Uses the widget of the cell that floor and position name, so those must be updated before the
// call. A place off the floor or without a widget does nothing.
void Grubler::collectHere() {
    Cell* cell = actors::cellAt(floor, position);
    if (cell && cell->widgetHere) cell->widgetHere->use();
}

// --- Walking ---------------------------------------------------------------------------

void Grubler::moveRight() {
    walk(+1);
}

void Grubler::stopRight() {
    stopWalking(+1);
}

void Grubler::moveLeft() {
    walk(-1);
}

void Grubler::stopLeft() {
    stopWalking(-1);
}

// Handles both directions. A hero facing away turns first, and the walk follows from endTurn and
// the held key; one facing the right way walks if the next cell is passable. In states not tested
// here, such as falling, climbing or digging, the press has no effect.
void Grubler::walk(int side) {
    if (dead) return;
    const bool right = side > 0;
    const uint8_t stand = right ? kStandRight : kStandLeft;
    const uint8_t turn = right ? kTurnRight : kTurnLeft;
    const uint8_t facingAway = right ? kStandLeft : kStandRight;
    const uint8_t walkingAway = right ? kWalkLeft : kWalkRight;
    // A press during the turn itself is accepted too: the steps are queued behind the turn and
    // heroState is already walking, so endTurn leaves it alone.
    if (heroState == stand || heroState == turn) {
        if (actors::field()->isPassable(floor, position + side)) {
            heroState = right ? kWalkRight : kWalkLeft;
            queueScenario((right ? stepRight : stepLeft));
        }
    } else if (heroState == facingAway || heroState == walkingAway) {
        heroState = turn;
        queueScenario((right ? turnToRight : turnToLeft));
    } else if (heroState == kStandStairsEnd || heroState == kArrived) {
        heroState = stand;
        clip.playToFrameAndStop(right ? kFrameStandRight : kFrameStandLeft, true);
        // Stepping off the pole takes as long as a turn; a key still held then walks on.
        heldKeysIn = static_cast<int>((right ? turnToRight : turnToLeft)->ticks().size());
    }
}

// The state becomes standing at once, but the step under way runs to its end, so the sprite stops
// on a whole cell. Releasing the key of the other direction matches neither state and changes
// nothing.
void Grubler::stopWalking(int side) {
    if (dead) return;
    const bool right = side > 0;
    if (heroState == (right ? kWalkRight : kWalkLeft) ||
        heroState == (right ? kTurnRight : kTurnLeft)) {
        heroState = right ? kStandRight : kStandLeft;
        finishScenarios();
    }
}

// --- Digging and filling ---------------------------------------------------------------

void Grubler::startWork(uint8_t rightState, Scenario* right, uint8_t leftState, Scenario* left) {
    if (dead) return;
    if (heroState == kTurnRight || heroState == kTurnLeft) {
        // The right-hand state stands for the kind of work on both sides; endTurn starts it, and
        // the side then follows from the way he faces.
        workInTurn = rightState;  // done once the turn is over
    } else if (heroState == kStandRight || heroState == kWalkRight) {
        // Coming from a walk, the state changes now while the current step still finishes before
        // the work begins.
        heroState = rightState;
        queueScenario(right);
    } else if (heroState == kStandLeft || heroState == kWalkLeft) {
        heroState = leftState;
        queueScenario(left);
    }
}

// The cycle under way still completes, so its dig or fill event can arrive after heroState has
// gone back to standing.
void Grubler::stopWork(uint8_t rightState, uint8_t leftState) {
    if (dead) return;
    if (heroState == rightState || heroState == leftState) {
        heroState = heroState == rightState ? kStandRight : kStandLeft;
        finishScenarios();
    }
}

void Grubler::startDig() {
    startWork(kDigRight, digRight, kDigLeft, digLeft);
}

void Grubler::stopDig() {
    stopWork(kDigRight, kDigLeft);
}

void Grubler::startFill() {
    startWork(kFillRight, fillRight, kFillLeft, fillLeft);
}

void Grubler::stopFill() {
    stopWork(kFillRight, kFillLeft);
}

// --- Staircases ------------------------------------------------------------------------

void Grubler::climbStepUp() {
    // The sprite jumps the whole step at once; stepUp has no displacement of its own and sets the
    // pace, since climbUp waits for it to end.
    clip.moveBy(0, -kClimbUpStep, 0);
    queueScenario(stepUp);
    actors::play("grublerStepUp");
}

// No scenario is queued: the clip plays to its frame by itself, and clip.stopped tells climbDown
// and tick that the step is over.
void Grubler::climbStepDown(bool restartFrame) {
    clip.moveBy(0, kClimbDownStep, 0);
    clip.playToFrameAndStop(kFrameClimbDown, restartFrame);
    actors::play("grublerStepDown");
}

// kArrived and kStandStairsEnd count, so he can take another staircase from a landing without
// walking first.
bool Grubler::standingStill() const {
    return heroState == kStandRight || heroState == kStandLeft || heroState == kStandStairsEnd ||
           heroState == kArrived;
}

void Grubler::climbUp() {
    if (dead) return;
    // From a standstill the first press only plays stepUp in place; the sprite rises from the next
    // step on. floor and position stay those of the lower cell until reachedTop.
    if (standingStill()) {
        Cell* cell = actors::cellAt(floor, position);
        if (cell && cell->hasUpStaircase()) {
            heroState = kClimbUp;
            queueScenario(stepUp);
            actors::play("grublerStepUp");
        }
        return;
    }
    switch (heroState) {
        case kClimbUp:
            // The order matters: reachedTop moves him onto the upper floor when it succeeds, so it
            // must not run while a step is playing.
            if (currentScenario || reachedTop()) break;
            climbStepUp();
            break;
        case kClimbDown:
            // Reversing shows the climbing pose without moving; the next press rises.
            heroState = kClimbUp;
            clip.goToFrame(kFrameClimbUp, true);
            break;
        case kOnStairs:
            if (reachedTop()) break;
            heroState = kClimbUp;
            climbStepUp();
            break;
        default:
            break;
    }
}

// Leaves him hanging between the floors, from where climbUp and climbDown can go on. Letting go of
// the key for the other direction is ignored.
void Grubler::stopClimbing(uint8_t climbState) {
    if (heroState == climbState) heroState = kOnStairs;
}

void Grubler::holdUp() {
    stopClimbing(kClimbUp);
}

void Grubler::climbDown() {
    if (dead) return;
    if (standingStill()) {
        Cell* cell = actors::cellAt(floor, position);
        // The cast below relies on hasDownStaircase. A scenario still playing, such as the last
        // walking step, also blocks the descent, because the sprite is moved directly.
        if (!cell || !cell->hasDownStaircase() || currentScenario) return;
        auto* top = static_cast<TileWithDownStaircase*>(cell);
        if (!top->partner) return;
        // He belongs to the lower cell from the first step, although the sprite is still near the
        // upper floor. reachedBottom depends on this, as it measures against startPosition of the
        // current cell.
        floor = top->partner->floor;
        position = top->partner->position;
        heroState = kClimbDown;
        clip.frameRate = 5;
        clip.moveTo(clip.x, clip.y + kStairsDrop, actors::floorDepth(floor));
        clip.playToFrameAndStop(kFrameClimbDown, true);
        actors::play("grublerStepDown");
        return;
    }
    switch (heroState) {
        case kClimbUp:
            heroState = kClimbDown;
            climbStepDown(true);
            break;
        case kClimbDown:
            // A press is ignored until the pose has stopped, so holding the key cannot outrun the
            // clip. reachedBottom comes after that test because it places him on the floor when it
            // succeeds.
            if (!clip.stopped || reachedBottom()) break;
            climbStepDown(clip.current != kFrameClimbDown);
            break;
        case kOnStairs:
            if (reachedBottom()) break;
            heroState = kClimbDown;
            climbStepDown(true);
            break;
        default:
            break;
    }
}

void Grubler::holdDown() {
    stopClimbing(kClimbDown);
}

// Tests and acts in one: when the sprite is high enough, it moves the hero to the upper cell,
// collects what lies there and returns true. Without a staircase, or without its partner, it
// returns false and changes nothing.
bool Grubler::reachedTop() {
    Cell* cell = actors::cellAt(floor, position);
    if (!cell || !cell->hasUpStaircase()) return false;
    TileWithDownStaircase* top = static_cast<TileWithUpStaircase*>(cell)->partner;
    if (!top) return false;
    int topY = 0, topX = 0;
    actors::cellSpritePosition(top->floor, top->position, topX, topY);
    // With floors 114 pixels apart he starts at topY + 63, as he stands 51 above his cell's
    // sprite. Steps of 14 give 49, 35, 21 and 7 below topY, and 7 is the first under 10.
    if (!(topY + 10 > clip.y)) return false;
    // From kOnStairs a stepUp may still be playing; left alone, it would go on animating the
    // sprite after the arrival pose is set.
    if (currentScenario) abortScenarios();
    actors::play("grublerStairsTop");
    floor = top->floor;
    position = top->position;
    heroState = kArrived;
    clip.setVelocity(0, 0, 0);
    int x = 0, y = 0;
    startPosition(x, y);
    clip.moveTo(x, y, actors::floorDepth(floor));
    clip.playToFrameAndStop(kFrameArrived, true);
    collectHere();
    // A value of 1 makes the next tick look at the held keys, so a walk can follow the climb
    // without a fresh press.
    heldKeysIn = 1;
    return true;
}

bool Grubler::reachedBottom() {
    int x = 0, y = 0;
    startPosition(x, y);
    // Arrives at 14 pixels above the standing height or lower: with y 523, a sprite at 509 has
    // arrived and one at 508 has not. The move below then takes up the difference.
    if (y - 14 > clip.y) return false;
    heroState = kArrived;
    actors::play("grublerStairsBottom");
    clip.setVelocity(0, 0, 0);
    clip.moveTo(x, y, clip.z);
    clip.playToFrameAndStop(kFrameArrived, true);
    collectHere();
    heldKeysIn = 1;
    return true;
}

// --- Events ----------------------------------------------------------------------------

void Grubler::placeAtDepthOfFloor() {
    // Only the depth changes; the sprite keeps its x and y.
    clip.moveTo(clip.x, clip.y, actors::floorDepth(floor));
}

void Grubler::onEvent(Scenario* scenario, int code) {
    GameField* level = actors::field();
    switch (code) {
        case kEvStepRight:
        case kEvStepLeft: {
            const bool right = code == kEvStepRight;
            const int step = right ? 1 : -1;
            // The cell changes first, since collecting, the landing test and the passable test
            // below work from the new position.
            position += step;
            collectHere();
            const int landing = level->landingFloor(floor, position);
            if (landing == floor) {
                // The next cell is blocked, so the repeating walk ends with this step although the
                // key may still be held.
                if (!level->isPassable(floor, position + step)) {
                    heroState = right ? kStandRight : kStandLeft;
                    finishScenarios();
                }
            } else if (landing < floor) {
                heroState = right ? kFallRight : kFallLeft;
                Scenario* fall = right ? fallDownRight : fallDownLeft;
                // From floor 3 to a landing on floor 1 this queues the fall twice, then the
                // standing up. The walking step finishes before them. floor is already 1 while the
                // sprite is still falling, so its depth is corrected only at the stood-up event.
                while (floor > landing) {
                    queueScenario(fall);
                    floor -= 1;
                }
                queueScenario(right ? standUpRight : standUpLeft);
            }
            break;
        }
        case kEvDig:
        case kEvFill: {
            // The side is taken from the scenario, not from heroState, because a released key may
            // have set the state back to standing before this event.
            const bool right = scenario == digRight || scenario == fillRight;
            Cell* beside = actors::cellAt(floor, position + (right ? 1 : -1));
            if (!beside) break;
            const int strength = actors::strengthPercent();
            if (code == kEvDig) {
                beside->knock(strength);
            } else {
                beside->fill(strength);
            }
            break;
        }
        case kEvStoodUpRight:
        case kEvStoodUpLeft:
            collectHere();
            placeAtDepthOfFloor();
            heroState = code == kEvStoodUpRight ? kStandRight : kStandLeft;
            break;
        case kEvDied:
            actors::lifeLost();
            break;
        case kEventScenarioEnded:
            // Death is final here: no turn is completed and no held key is looked at.
            if (dead) break;
            // endTurn goes first so that work put off during the turn gets ahead of the held keys.
            // The 0 set below is handled later in the same tick.
            if (scenario == turnToRight || scenario == turnToLeft) endTurn();
            heldKeysIn = 0;
            break;
        default:
            break;
    }
}

// Plays the scenario first, then decides whether to look at the held keys. heldKeysIn is -1 for no
// check, 0 for a check now, and a positive count of ticks otherwise: 3 falls to 2, then 1, and the
// third tick checks.
void Grubler::tick(uint32_t now) {
    Actor::tick(now);
    if (dead) return;
    // Climbing down has no scenario: a step is over when his pose holds its frame again.
    if (heroState == kClimbDown && clip.stopped && heldKeysIn < 0) heldKeysIn = 0;
    if (heldKeysIn > 0) --heldKeysIn;
    if (heldKeysIn == 0) {
        heldKeysIn = -1;
        // Busy again (a dig pressed during a turn has begun): the end of that action asks anew.
        if (!currentScenario) actOnHeldKeys();
    }
}

void Grubler::endTurn() {
    // Standing has to be restored before startDig or startFill, as startWork would put the work
    // off again during a turn.
    if (heroState == kTurnRight) heroState = kStandRight;
    if (heroState == kTurnLeft) heroState = kStandLeft;
    const uint8_t work = workInTurn;
    workInTurn = 0;
    if (work == kDigRight) {
        startDig();
        // The key may have been let go during the turn. Starting and then stopping still plays one
        // cycle, so a short tap is not lost.
        if (!actors::intentHeld(TickCommand::kDig)) stopDig();
    } else if (work == kFillRight) {
        startFill();
        if (!actors::intentHeld(TickCommand::kFill)) stopFill();
    }
}

void Grubler::actOnHeldKeys() {
    struct Control {
        uint8_t intent;
        void (Grubler::*press)();
    };
    // The order is the priority when several keys are held: work before walking, walking before
    // climbing.
    static const Control controls[] = {
        {TickCommand::kDig, &Grubler::startDig},
        {TickCommand::kFill, &Grubler::startFill},
        {TickCommand::kWalkRight, &Grubler::moveRight},
        {TickCommand::kWalkLeft, &Grubler::moveLeft},
        {TickCommand::kClimbUp, &Grubler::climbUp},
        {TickCommand::kClimbDown, &Grubler::climbDown},
    };
    for (const Control& c : controls) {
        if (!actors::intentHeld(c.intent)) continue;
        const uint8_t state = heroState;
        const Scenario* playing = currentScenario;
        // y is compared too, because a further step down can leave both the state and the scenario
        // unchanged and show only as 10 pixels of movement.
        const double y = clip.y;
        (this->*c.press)();
        // The first held key that does something wins, as a fresh press would.
        if (heroState != state || currentScenario != playing || clip.y != y) break;
    }
}

void Grubler::die(int kind) {
    // An unknown kind falls back to 0, which keeps the index within the three scenarios for each
    // side.
    if (kind < 0 || kind > 2) kind = 0;
    const bool right = facingRight();
    dead = true;
    // Without this the death would wait behind the current scenario and those queued; aborted,
    // they send no further event and the death starts at once.
    if (currentScenario) abortScenarios();
    clip.moveTo(clip.x, clip.y, clip.z - kDyingLift);
    queueScenario(right ? dieRight[kind] : dieLeft[kind]);
    actors::play("grublerDeath");
}

Actor* Grubler::copy() const {
    return new Grubler(*this);
}

void Grubler::aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) {
    Actor::aimAt(original, cellOf);
    const auto& o = static_cast<const Grubler&>(original);
    // The members were copied as pointers into the original's scenarios. One left out of this list
    // would animate the original's hero and dangle once the original is deleted.
    for (Scenario* Grubler::*s :
         {&Grubler::stepRight, &Grubler::stepLeft, &Grubler::turnToRight, &Grubler::turnToLeft,
          &Grubler::stepUp, &Grubler::digRight, &Grubler::digLeft, &Grubler::fillRight,
          &Grubler::fillLeft, &Grubler::fallDownRight, &Grubler::fallDownLeft,
          &Grubler::standUpRight, &Grubler::standUpLeft})
        this->*s = counterpart(o, o.*s);
    // The death scenarios are arrays, which the member-pointer list above cannot hold, so they are
    // translated by index.
    for (int kind = 0; kind < 3; ++kind) {
        dieRight[kind] = counterpart(o, o.dieRight[kind]);
        dieLeft[kind] = counterpart(o, o.dieLeft[kind]);
    }
}
