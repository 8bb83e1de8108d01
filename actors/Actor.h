#pragma once
// Everything that moves or animates on a level: it stands at a cell, owns one sprite and
// plays timed scenarios on it, reacting to the event codes they report.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/Scenario.h"
#include "world/ClipState.h"

class Cell;

class Actor {
  public:
    // An actor belonging to the cell at (floor, position); its sprite is made by init.
    Actor(int floor, int position);
    // Deletes the owned scenarios; the sprite goes with the actor.
    virtual ~Actor();

    Actor& operator=(const Actor&) = delete;

    // A copy of the actor as it stands (its sprite, its scenarios and where they are, every
    // state of its kind), its scenarios its own; links to cells still point at the original's
    // until aimAt. The caller owns it.
    virtual Actor* copy() const = 0;
    // Called on a copy made of `original`: re-aims the copy's links to cells with `cellOf`
    // (the copy's cell for each of the original's).
    virtual void aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf);

    // Creates the sprite at startPosition with the given depth, puts it on the stage and
    // builds the scenarios. Called when the level starts.
    virtual void init(int depth) = 0;
    // The sprite position for the actor's current cell.
    virtual void startPosition(int& x, int& y) = 0;
    // One game tick: plays the current scenario and delivers its events.
    virtual void tick(uint32_t now);
    // Reaction to an event code of one of the actor's scenarios.
    virtual void onEvent(Scenario* scenario, int code);
    // Prefix of the actor's parameters ("SimpleMonster", "Cup", ...), or nullptr.
    virtual const char* name() const;

    // The parameter path "<name>:actions:<action>".
    std::string actionKey(const std::string& action) const;
    // Reads the points the actor is worth from "<name>:cost" (per skill).
    void readCost();
    // Starts the scenario now when idle; otherwise lets the current one finish its cycle
    // and plays this one after it.
    void queueScenario(Scenario* scenario);
    // Drops everything queued and lets the current scenario finish its cycle.
    void finishScenarios();
    // Drops everything at once, leaving the sprite where and as it is; no event follows.
    void abortScenarios();
    // Takes the sprite off the stage (a collected widget kept for later).
    void hideSprite();
    // Recomputes centreX and centreY from the sprite.
    void refreshCentre();
    // Whether the two sprites' centres are at most 14 pixels apart both ways: close enough
    // for a monster to catch the hero or the hero to take a ghost.
    bool touches(const Actor& other) const;
    // Takes a scenario over (it moves in among the owned ones, deleted with the actor);
    // returns where it now lives.
    Scenario* own(std::unique_ptr<Scenario> scenario);
    // The copy's own scenario for the original's `scenario` (the one at the same place among
    // the owned ones), or nullptr for none.
    Scenario* counterpart(const Actor& original, const Scenario* scenario);

    int floor = 0;          // floor of the actor's cell, 0 at the bottom
    int position = 0;       // position of the actor's cell, 0 at the left
    ClipState clip;         // the actor's sprite (none until init)
    int killThreshold = 0;  // floors a fall must span to kill a monster
    int cost = 0;           // points the actor is worth
    int centreX = 0;        // centre of the sprite, refreshed every tick
    int centreY = 0;
    Scenario* currentScenario = nullptr;   // the scenario being played, or none
    std::vector<Scenario*> scenarioQueue;  // waiting behind the current one
    // Deleted with the actor; kept side by side (a few blocks, not one allocation each), and
    // none moves while the actor lives.
    std::deque<Scenario> ownedScenarios;

  protected:
    // Copies everything; the scenarios are copied too and play on the copy's sprite, and the
    // current and queued ones are the copy's own.
    Actor(const Actor& other);
};
