/*
 * A floor that actors can pass; it overrides neither knock nor fill, so Cell's own versions apply.
 */
#include "world/TileUnvulnerable.h"

#include "world/ClipLibrary.h"

TileUnvulnerable::TileUnvulnerable(int floor, int position) : Cell(floor, position) {}

bool TileUnvulnerable::isPassable() const {
    return true;
}

const ClipScript* TileUnvulnerable::makeSprite() const {
    return scriptByName("TileUnv");
}

Cell* TileUnvulnerable::copy() const {
    return new TileUnvulnerable(*this);
}
