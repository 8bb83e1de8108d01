#pragma once
// A staircase between a foot tile and a top tile, possibly over empty floors between them.

#include "world/ClipState.h"

class TileWithUpStaircase;
class TileWithDownStaircase;

struct Staircase {
    ClipState sprite;                        // the staircase drawing
    int span = 1;                            // floors between the foot and the top
    TileWithUpStaircase* lower = nullptr;    // the foot
    TileWithDownStaircase* upper = nullptr;  // the top
};
