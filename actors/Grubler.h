#pragma once
// The hero: the digger the player steers along the floors, up and down staircases, digging
// holes beside him and filling them again.

#include <cstdint>
#include <memory>

#include "actors/Actor.h"

class Scenario;

class Grubler : public Actor {
  public:
    // Movement states of the hero.
    enum State : uint8_t {
        kStandRight = 0,
        kStandLeft = 1,
        kStandStairsEnd = 2,  // never entered; handled as kArrived
        kArrived = 3,         // just arrived at a staircase end
        kWalkRight = 4,
        kWalkLeft = 5,
        kClimbUp = 6,
        kClimbDown = 7,
        kDigLeft = 8,
        kDigRight = 9,
        kFillLeft = 10,
        kFillRight = 11,
        kTurnRight = 12,
        kTurnLeft = 13,
        kOnStairs = 14,  // standing on a staircase, key released
        kFallRight = 15,
        kFallLeft = 16,
    };

    // Event codes of the hero's scenarios.
    enum Event {
        kEvStepRight = 1,
        kEvStepLeft = 2,
        kEvDig = 3,
        kEvFill = 4,
        kEvStoodUpRight = 8,
        kEvStoodUpLeft = 10,
        kEvDied = 11,
    };

    // The hero starting at the cell (floor, position).
    Grubler(int floor, int position);
    Actor* copy() const override;
    void aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) override;
    ~Grubler() override;

    void init(int depth) override;
    void startPosition(int& x, int& y) override;
    // The actor's tick; then, when a turn, a climbing step or a stand at a staircase end has
    // just ended, the game keys still held act as if pressed at that moment.
    void tick(uint32_t now) override;
    void onEvent(Scenario* scenario, int code) override;

    // Control operations, one per key press (repeats included) and release.
    void moveRight();
    void stopRight();
    void moveLeft();
    void stopLeft();
    void startDig();
    void stopDig();
    void startFill();
    void stopFill();
    void climbUp();
    void holdUp();
    void climbDown();
    void holdDown();

    // A monster caught him: plays the death of the monster's kind (0, 1 or 2), after which
    // the game window is told that a life is lost.
    void die(int kind);
    // Whether he is on a staircase (climbing or holding on to it).
    bool isOnStairs() const;
    // Takes the widget lying on his cell, if any.
    void collectHere();
    // Whether he faces right in his present state.
    bool facingRight() const;

    uint8_t heroState = kStandRight;
    bool dead = false;  // caught by a monster; the monsters stop hunting

    // His scenarios, owned among the actor's (ownedScenarios).
    Scenario *stepRight = nullptr, *stepLeft = nullptr, *turnToRight = nullptr,
             *turnToLeft = nullptr, *stepUp = nullptr;
    Scenario *digRight = nullptr, *digLeft = nullptr, *fillRight = nullptr, *fillLeft = nullptr;
    Scenario *fallDownRight = nullptr, *fallDownLeft = nullptr, *standUpRight = nullptr,
             *standUpLeft = nullptr;
    Scenario* dieRight[3] = {nullptr, nullptr, nullptr};
    Scenario* dieLeft[3] = {nullptr, nullptr, nullptr};

  private:
    // A step towards side (+1 right, -1 left) when he faces it and the cell is passable;
    // otherwise he turns to it, or at a staircase end just faces it.
    void walk(int side);
    // Walking or turning towards side, he stops and stands facing it.
    void stopWalking(int side);
    // Standing or walking, he turns to digging or filling towards the side he faces.
    void startWork(uint8_t rightState, Scenario* right, uint8_t leftState, Scenario* left);
    // Digging or filling, he stops and stands facing the same side.
    void stopWork(uint8_t rightState, uint8_t leftState);
    // Lands him on the top tile once his sprite has climbed high enough; false before.
    bool reachedTop();
    // Stands him at the foot once his sprite has come low enough; false before.
    bool reachedBottom();
    // Whether he stands on a floor where a staircase may start (facing either way, at a
    // staircase's end, or just arrived).
    bool standingStill() const;
    // Climbing in `climbState` (up or down), he stops where he is on the staircase.
    void stopClimbing(uint8_t climbState);
    // One 14-pixel step up the staircase.
    void climbStepUp();
    // One 10-pixel step down the staircase; restartFrame replays the climbing-down pose.
    void climbStepDown(bool restartFrame);
    // Draws him in the depth band of the floor he stands on.
    void placeAtDepthOfFloor();
    // The game keys held down now act as if just pressed: dig or fill first, then the arrows.
    void actOnHeldKeys();
    // A turn has played out: he stands facing its way, and a dig or fill pressed during it
    // starts now (a press already released gives its one stroke).
    void endTurn();

    int heldKeysIn = -1;     // ticks until the held keys act: 0 at the end of this tick, -1 never
    uint8_t workInTurn = 0;  // dig or fill pressed while turning: kDigRight, kFillRight or 0
};

// The hero of the level being played, or nullptr between levels. The field's build creates
// it and its clear deletes it.
extern Grubler* heroObject;
