#pragma once
// Floor with the foot of a staircase. It owns the staircase record and its sprite.

#include "world/Cell.h"

struct Staircase;
class TileWithDownStaircase;

class TileWithUpStaircase : public Cell {
  public:
    TileWithUpStaircase(int floor, int position);
    // Shares the original's links to its partner and staircase until they are re-aimed.
    TileWithUpStaircase(const TileWithUpStaircase&) = default;
    Cell* copy() const override;
    // Releases the staircase sprite and deletes the staircase.
    ~TileWithUpStaircase() override;

    bool isPassable() const override;
    bool hasUpStaircase() const override;
    int otherEndFloor() const override;
    const ClipScript* makeSprite() const override;
    Cell* partnerCell() const override;
    ClipState* staircaseSprite() override;
    // A foot on the bottom floor shows its second frame.
    void placeSprite(int x, int y, int z) override;

    TileWithDownStaircase* partner = nullptr;  // the top of the staircase
    Staircase* staircase = nullptr;            // owned
};
