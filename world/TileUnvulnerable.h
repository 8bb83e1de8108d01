#pragma once
// Unbreakable floor: every floor tile of the bottom floor.

#include "world/Cell.h"

class TileUnvulnerable : public Cell {
  public:
    TileUnvulnerable(int floor, int position);

    bool isPassable() const override;
    OClip* makeSprite() const override;
};
