#pragma once
// A staircase between a foot tile and a top tile, possibly over empty floors between them.

class OClip;
class TileWithUpStaircase;
class TileWithDownStaircase;

struct Staircase {
    OClip* sprite = nullptr;                 // the staircase drawing, owned by the foot tile
    int span = 1;                            // floors between the foot and the top
    TileWithUpStaircase* lower = nullptr;    // the foot
    TileWithDownStaircase* upper = nullptr;  // the top
};
