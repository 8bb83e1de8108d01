#pragma once
// What the player asks of the world in one game tick, whatever it came from (keyboard,
// gamepad, the demo, a replay, the solver): the hero's intents held, newly pressed and let
// go of, a request to the game (pause, a new game) and the answer to the question the game
// asked. The rules never read a key; the game window turns its input into these.
//
// The hero takes a tick's intents in this order: those let go of (and not pressed again),
// then those pressed, then those pressed and let go of within the tick (a tap); within each,
// walking right, left, digging, filling, climbing up, down.

#include <cstdint>

struct TickCommand {
    // The hero's intents, one bit each; a value holds any set of them.
    enum Intent : uint8_t {
        kNone = 0,
        kWalkLeft = 1 << 0,
        kWalkRight = 1 << 1,
        kClimbUp = 1 << 2,
        kClimbDown = 1 << 3,
        kDig = 1 << 4,
        kFill = 1 << 5,
    };
    // A request to the game rather than to the hero.
    enum class Request : uint8_t {
        kNone = 0,
        kPause = 1,    // pause, or play on when paused
        kNewGame = 2,  // asks "Start a new game?"
    };
    // The answer to the question the game asked last ("Start a new game?" and the like).
    enum class Answer : uint8_t {
        kNone = 0,  // no question open, or not answered in this tick
        kYes = 1,
        kNo = 2,
    };

    uint8_t held = kNone;      // the intents held down during this tick
    uint8_t pressed = kNone;   // the intents pressed since the last tick (repeats included)
    uint8_t released = kNone;  // the intents let go of since the last tick
    Request request = Request::kNone;
    Answer answer = Answer::kNone;

    bool operator==(const TickCommand&) const = default;
};
