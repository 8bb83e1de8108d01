#pragma once
// What the search needs of one world of a field: to read where everything stands, to step
// it one game tick with that tick's command, to copy it, and the recording of the game played
// in it so far. The search never sees a window, a process or a thread: a world driver
// (ForkDriver, one process per world) makes and keeps the worlds.

#include <cstdint>
#include <memory>

#include "data/Recording.h"
#include "world/TickCommand.h"

class GameField;
class Grubler;

namespace solver {

class SearchWorld {
  public:
    virtual ~SearchWorld() = default;

    // The field being played and its hero; either is missing between levels.
    virtual const GameField* field() const = 0;
    virtual const Grubler* hero() const = 0;
    // The game's play state as a number (ready, playing, game over, paused), for the
    // duplicate-state key; and whether the game is on (playing) or halted (paused or over).
    virtual int playState() const = 0;
    virtual bool playing() const = 0;
    virtual bool halted() const = 0;
    // Whether the game has a command of its own under way (the next level, the game's end):
    // the player's intents count for nothing until it is carried out.
    virtual bool commandPending() const = 0;
    // Game ticks run since the world began.
    virtual int ticks() const = 0;
    // The level the world began with has been won.
    virtual bool levelWon() const = 0;
    // The hero has died (a life is lost): the world is of no more use to the search.
    virtual bool heroLost() const = 0;

    // Runs one game tick with `command` as the player's.
    virtual void step(const TickCommand& command) = 0;
    // An independent world that plays on exactly as this one would; nullptr from a world
    // that is copied another way (a forked process).
    virtual std::unique_ptr<SearchWorld> copy() const = 0;
    // The game played so far, from the start of the level: its skill, level and seed and
    // the input of every tick, with no end yet (see WinRecording.h).
    virtual Recording recording() const = 0;
};

}  // namespace solver
