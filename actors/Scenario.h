#pragma once
// A timed action of an actor (a step, a dig stroke, a fall): frames, movement, sounds and
// events spread over game ticks, compiled once so that playing it is one list step per tick.
// A copy shares the compiled action with its original and keeps only its own progress.

#include <memory>
#include <string>
#include <vector>

#include "actors/Tick.h"

class ClipState;

// Reserved event codes every actor may receive from its scenarios.
constexpr int kEventCycleStarted = 1001;   // the first tick of a cycle was just played
constexpr int kEventScenarioEnded = 1002;  // the scenario ended and nothing was queued

// Frame index that addresses the end event in setFrameEvent.
constexpr int kEndEventIndex = 10000;

class Scenario {
  public:
    // What one advance did.
    enum Status {
        kCycleStarted = 0,  // played the first tick of a cycle
        kPlayed = 1,        // played another tick
        kEnded = 2,         // reached its end and stopped; nothing was played
        kIdle = 3,          // not running
    };

    // Reads the frames and the cycle time of the action at `keyPath` from the global
    // parameter store; throws the store's GameFieldException when they are missing.
    Scenario(ClipState* clip, int dx, int dy, const std::string& keyPath, bool repeat);
    // A scenario from frames and a time given directly (hundredths of a second per cycle).
    Scenario(ClipState* clip, int dx, int dy, const std::string& keyPath, bool repeat,
             std::vector<int> frames, int time);

    // The event delivered when frame `index` of the list is shown; kEndEventIndex sets the
    // end event instead. Out-of-range indexes are ignored.
    void setFrameEvent(int index, int code);
    // The sound played when frame `index` of the list is shown.
    void setFrameSound(int index, const std::string& sound);

    // Builds the ticks at the game's tick rate in force now. Throws GameFieldException when
    // the cycle time gives no tick at that rate.
    void compile();
    // Builds the ticks for `ticksPerSecond` game ticks per second.
    void compile(int ticksPerSecond);

    // Starts playing from the first tick; a repeating scenario loops until told to finish.
    void start();
    // Lets the scenario stop when the current cycle ends instead of looping.
    void finishAtEnd();
    // Plays one tick on the sprite; returns a Status and sets `event` to the code to
    // deliver, or -1.
    int advance(int& event);

    // One cycle, one entry per game tick (empty before compile).
    const std::vector<Tick>& ticks() const { return recipe_->ticks; }
    // The key path it was built from.
    const std::string& name() const { return recipe_->name; }

    ClipState* clip = nullptr;  // the sprite it animates (its actor's)
    int tickIndex = 0;          // next tick to play
    int time = 0;               // one cycle in hundredths of a second
    bool running = false;
    int dx = 0, dy = 0;      // movement of the sprite over one cycle
    bool repeat = false;     // loops until told to finish
    bool stopAtEnd = false;  // stops instead of looping at the end of this cycle
    bool fade = false;       // the sprite fades out over one cycle
    int endEvent = -1;       // event delivered when the end is reached
    int ownerSlot = -1;      // its place among its actor's owned scenarios, once owned

  private:
    // What the action is, shared by the copies of the scenario.
    struct Recipe {
        std::string name;
        std::vector<int> frames;               // clip frames of one cycle, in order
        std::vector<int> frameEvents;          // per frame: event code or -1
        std::vector<std::string> frameSounds;  // per frame: sound name or empty
        std::vector<Tick> ticks;
    };
    // The recipe to change: this scenario's own (a shared one is copied first).
    Recipe& ownRecipe();
    std::shared_ptr<Recipe> recipe_;
};

// Rounds to the nearest integer with halves going toward zero (7.5 gives 7, -7.5 gives -7).
int nearestHalfDown(double v);
