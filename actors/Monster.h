#pragma once
// What every monster does: hunt the hero by plans of one staircase or a walk along its
// floor, catch him by touch, drop into open holes and hang there, fall through a hole the
// hero fills and die when the fall spans enough floors.

#include <cstdint>

#include "actors/Actor.h"
#include "actors/Route.h"

class Cell;
class Scenario;

class Monster : public Actor {
  public:
    // Movement states of a monster; 0 to 3 are the idle states in which it decides.
    enum State : uint8_t {
        kStandRight = 0,
        kStandLeft = 1,
        kCreated = 2,
        kArrived = 3,  // arrived at a staircase end
        kWalkRight = 4,
        kWalkLeft = 5,
        kClimbUp = 6,
        kClimbDown = 7,
        kHangRight = 10,
        kHangLeft = 11,
        kFallRight = 12,
        kFallLeft = 13,
        kDying = 14,
        kDead = 15,
    };

    // Event codes of the monster's scenarios.
    enum Event { kEvStepRight = 1, kEvStepLeft = 2, kEvStoodUpRight = 8, kEvStoodUpLeft = 10 };

    // A monster at (floor, position) that a fall of `killThreshold` floors kills.
    Monster(int floor, int position, int killThreshold);
    void aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) override;
    ~Monster() override;

    void tick(uint32_t now) override;
    void onEvent(Scenario* scenario, int code) override;
    // Every kind stands 19 pixels left of and 46 above its cell's sprite.
    void startPosition(int& x, int& y) override;

    // Makes `sprite` the monster's own, facing the viewer, at its start position.
    virtual void createSprite(const ClipState& sprite, int depth);
    // Reads the poses and builds every scenario of the monster's kind.
    virtual void buildScenarios();
    // A fill stroke on the hole it hangs in; the third one drops it through.
    virtual void filledWhileHanging(int strengthPercent = 0);
    // It has landed after a fall it survived and begins to stand up.
    virtual void survivedFall();
    // Whether the monster can die at all (the level waits only for mortal monsters).
    virtual bool isMortal() const;
    // Its fatal fall has played out: scores and leaves the level.
    virtual void killed();
    // Chooses the next plan when the old one is used up.
    virtual void decide();
    // Its way right towards the hero ends in a gap.
    virtual void gapOnRight();
    // Its way left towards the hero ends in a gap.
    virtual void gapOnLeft();
    // It bumped into the barrier at (floor, position), an unfinished hole.
    virtual void blockedAt(int floor, int position);
    // The hole of `tile` has closed.
    virtual void onTileRestored(Cell* tile);

    // The floor the monster hunts on: the hero's, or the far end of his staircase.
    int targetFloor() const;
    // Walks towards the hero on his floor, or towards the end of its floor on his side.
    void walkTowardHero();
    // Plans a walk left, to the first staircase after the monster or one cell past limit.
    void planLeft(int limit);
    // Plans a walk right, to the first staircase after the monster or one cell past limit.
    void planRight(int limit);
    // Starts the next move of the plan.
    void executePlan();

    int standRight = 0;  // clip frames of the poses
    int standLeft = 0;
    int standBack = 0;
    int standFace = 0;
    uint8_t monsterState = kCreated;
    int hangSeconds = 5;
    int hangTicksLeft = 0;
    int holeFloor = 0;  // floor of the hole it hangs in; floor already holds the landing floor
    int fillStrokes = 0;
    int deathKind = 0;  // which of the hero's deaths it causes
    Route route;

    Scenario* stepRight = nullptr;
    Scenario* stepLeft = nullptr;
    Scenario* turnToRight = nullptr;
    Scenario* turnToLeft = nullptr;
    Scenario* stepUp = nullptr;
    Scenario* stepDown = nullptr;
    Scenario* hangInHoleLeft = nullptr;
    Scenario* hangInHoleRight = nullptr;
    Scenario* fallDownLeft[3] = {nullptr, nullptr, nullptr};
    Scenario* fallDownRight[3] = {nullptr, nullptr, nullptr};
    Scenario* standUpLeft = nullptr;
    Scenario* standUpRight = nullptr;
    Scenario* dieLeft = nullptr;
    Scenario* dieRight = nullptr;

  protected:
    // Drops into the hole under it and hangs there, facing right or left.
    void hangRight();
    void hangLeft();
    // The hole was filled: falls through to the floor below, to die or stand up.
    void fallRight();
    void fallLeft();
    // Time is up: climbs out, and the hole closes.
    void climbOutRight();
    void climbOutLeft();
    // Arrives on the top tile once its sprite has climbed high enough; false before.
    bool reachedTop();
    // Arrives at the foot once its sprite has come low enough; false before.
    bool reachedBottom();
    // Whether it may stand at its cell: solid ground, or a monster hanging in the hole.
    bool onGround();

  private:
    void hang(bool right);
    void fall(bool right);
    void climbOut(bool right);
    // One cell of a walk: a step, a drop into a hole it stands on, or a stop at a barrier.
    void move(bool right);
};
