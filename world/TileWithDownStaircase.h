#pragma once
// Floor with the top of a staircase; the staircase hangs from its underside.

#include "world/Cell.h"

struct Staircase;
class TileWithUpStaircase;

class TileWithDownStaircase : public Cell {
  public:
    TileWithDownStaircase(int floor, int position);
    // Shares the original's links to its partner and staircase until they are re-aimed.
    TileWithDownStaircase(const TileWithDownStaircase&) = default;
    Cell* copy() const override;
    // Unlinks the foot, so that whichever end goes first leaves no dangling partner.
    ~TileWithDownStaircase() override;

    bool isPassable() const override;
    bool hasDownStaircase() const override;
    int otherEndFloor() const override;
    const ClipScript* makeSprite() const override;
    Cell* partnerCell() const override;
    // Shows the tile, then the staircase below it in the depth band of the foot's floor.
    void placeSprite(int x, int y, int z) override;

    TileWithUpStaircase* partner = nullptr;  // the foot of the staircase
    Staircase* staircase = nullptr;          // shared with the foot, which owns it
};
