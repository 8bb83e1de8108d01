#pragma once
// A position without floor: actors fall through it; nothing is drawn.

#include "world/Cell.h"

class EmptyCell : public Cell {
  public:
    EmptyCell(int floor, int position);
    Cell* copy() const override;

    bool isPassable() const override;
    bool canFallThrough() const override;
    // Knocking on thin air does nothing, not even a sound.
    void knock(int strengthPercent) override;
};
