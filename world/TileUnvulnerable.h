#pragma once
// Unbreakable floor: every floor tile of the bottom floor.

#include "world/Cell.h"

class TileUnvulnerable : public Cell {
  public:
    TileUnvulnerable(int floor, int position);
    Cell* copy() const override;

    bool isPassable() const override;
    const ClipScript* makeSprite() const override;
};
