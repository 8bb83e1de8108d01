#pragma once
// A world of the search held in memory: the game's rules and state (World) with a level of
// its own (a copy of the field being played), stepped by the search's commands exactly as
// the game window steps its world by a player's keys, and the keys that make the same game
// in a recording. The World owns its level, and while it is stepped the rules ask it, not the
// game window's world.

#include <memory>

#include "data/Recording.h"
#include "tools/solver/SearchWorld.h"
#include "world/World.h"

class GameField;

namespace solver {

class FieldWorld : public SearchWorld {
  public:
    // The world `world` (a game window's, at the start of a tick) with a copy of its field;
    // `start` names the recording's skill, level and seed; `ticks` have been run.
    FieldWorld(const World& world, const Recording& start, int ticks);
    FieldWorld(const FieldWorld& other);
    FieldWorld& operator=(const FieldWorld&) = delete;
    ~FieldWorld() override;

    const GameField* field() const override { return world_.field.get(); }
    const Grubler* hero() const override;
    int playState() const override { return world_.playState; }
    bool playing() const override { return world_.playState == World::playing; }
    bool halted() const override {
        return world_.playState == World::gameOver || world_.playState == World::paused;
    }
    bool commandPending() const override { return world_.pendingCommand != World::noCommand; }
    int ticks() const override { return ticks_; }
    bool levelWon() const override;
    bool heroLost() const override;
    void step(const TickCommand& command) override;
    std::unique_ptr<SearchWorld> copy() const override;
    Recording recording() const override { return keys_; }

  private:
    // Notes a key of `intent` in the recording, as the window's keys would be.
    void note(uint8_t intent, bool down);

    World world_;
    Recording keys_;
    int ticks_ = 0;
    bool won_ = false;  // the level was won
};

}  // namespace solver
