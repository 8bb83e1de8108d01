#pragma once
// What a world of the search tells it when it stops: at a decision point (with what it
// would cost and promise to go on from there), won, or failed. The search orders the worlds
// of a round by these alone, whichever driver ran them.

#include <cstdint>

namespace solver {

struct Report {
    enum Status : int32_t { kDecision = 0, kWon = 1, kFailed = 2 };
    int32_t status = kFailed;
    int32_t slot = -1;           // the driver's handle of a world kept (decision or win), else -1
    int32_t parentRank = -1;     // place of the world it came from in the last beam
    int32_t move = -1;           // the move that led here from that world
    int32_t moveCount = 0;       // how many moves it would try from here
    uint64_t hash = 0;           // its duplicate-state key (StateKey.h)
    int32_t heroCell = 0;        // where the hero stands and how, to keep the beam varied
    int64_t score = 0;           // how promising the state is, higher better (StateScore.h)
    int32_t ticks = 0;           // game ticks since the level began
    int32_t holes = 0;           // holes dug so far
    int32_t closest = 0;         // closest approach of a monster so far, in pixels
    int32_t ticksSimulated = 0;  // ticks run since it came from its parent
    int32_t pid = 0;             // the world's process, for the fork driver (0: none)
};

}  // namespace solver
