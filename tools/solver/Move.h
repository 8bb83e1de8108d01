#pragma once
// What the hero can be told to do at a decision point (he stands idle, nothing is pending):
// one key move, or a plan of many key moves carried out as one move of the search.

#include <cstdint>

#include "world/TickCommand.h"

namespace solver {

// The key moves: wait a few ticks, a step left or right (or a turn), up or down a pole, dig
// and fill the cell the hero faces. A move number at or above kMoveCount names a plan, the
// plan offered at that decision point with index (move - kMoveCount).
enum Move : int32_t { kWait = 0, kLeft, kRight, kUp, kDown, kDig, kFill, kMoveCount };

// The hero's intent of a key move (none for waiting).
inline uint8_t intentOf(int move) {
    switch (move) {
        case kLeft:
            return TickCommand::kWalkLeft;
        case kRight:
            return TickCommand::kWalkRight;
        case kUp:
            return TickCommand::kClimbUp;
        case kDown:
            return TickCommand::kClimbDown;
        case kDig:
            return TickCommand::kDig;
        case kFill:
            return TickCommand::kFill;
        default:
            return TickCommand::kNone;
    }
}

// A plan of many key presses tried as one move of the search: wait a while, walk to a star,
// or set a trap for a monster (walk beside a cell whose fall is deep enough, dig it open,
// wait for a monster to drop in and fill it). The world carries it out step by step without
// stopping at the decision points on the way, so the search looks far ahead at the cost of
// one move.
struct Plan {
    // kFort: holes on both sides of where the hero stands, for monsters coming from either.
    // kDouble: two holes in a row, for two monsters walking together.
    enum Kind { kStar = 1, kTrap = 2, kWait = 3, kFort = 4, kDouble = 5 };
    int kind = 0;  // 0: no plan
    int floor = 0;
    int position = 0;  // of the star, or of the trap's hole
    int side = 1;      // the hole lies on this side of where the hero digs it from
};

}  // namespace solver
