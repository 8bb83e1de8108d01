/*
 * Holds the top end of a staircase and places the drawing of the whole staircase, which the foot
 * owns. Both ends point at each other, and each clears the other's link when it is destroyed.
 */
#include "world/TileWithDownStaircase.h"

#include "world/ClipLibrary.h"
#include "world/Depths.h"
#include "world/GameField.h"
#include "world/Staircase.h"
#include "world/TileWithUpStaircase.h"

TileWithDownStaircase::TileWithDownStaircase(int floor, int position) : Cell(floor, position) {}

TileWithDownStaircase::~TileWithDownStaircase() {
    // A copy still carries the original's partner, so the back link is tested: destroying the copy
    // must not unlink the original pair.
    if (partner && partner->partner == this) partner->partner = nullptr;
}

bool TileWithDownStaircase::isPassable() const {
    return true;
}

bool TileWithDownStaircase::hasDownStaircase() const {
    return true;
}

int TileWithDownStaircase::otherEndFloor() const {
    return partner ? partner->floor : -1;
}

const ClipScript* TileWithDownStaircase::makeSprite() const {
    return scriptByName("TileDown");
}

Cell* TileWithDownStaircase::partnerCell() const {
    return partner;
}

void TileWithDownStaircase::placeSprite(int x, int y, int z) {
    // The tile goes first, because its sprite's size positions the staircase.
    Cell::placeSprite(x, y, z);
    if (!staircase || !sprite.exists()) return;
    // A span other than 1 or 2 takes the third clip.
    const char* name = staircase->span == 1   ? "Staircase1"
                       : staircase->span == 2 ? "Staircase2"
                                              : "Staircase3";
    const ClipScript* prototype = scriptByName(name);
    // Every span is centred by the one-floor clip's width: tile 40, clip 30 and x 100 give 104.
    const ClipScript* reference = scriptByName("Staircase1");
    if (!prototype || !reference) return;
    // The staircase hangs from the underside of this tile, centred on it, and is drawn in the
    // depth band of its foot's floor.
    const int sx = ClipState::wholePixels((sprite.width() - reference->width) * 0.5 + x - 1);
    const int sy = ClipState::wholePixels(y + sprite.height());
    const int footFloor = staircase->lower ? staircase->lower->floor : 0;
    const GameField* level = fieldInPlay();
    const int floors = level ? level->floorCount : floor + 1;
    const int depth = depths::floorBase(floors, footFloor) + depths::kStaircase;
    staircase->sprite = ClipState(prototype);
    staircase->sprite.moveTo(sx, sy, depth);
    attachToGameWindow(staircase->sprite);
}

Cell* TileWithDownStaircase::copy() const {
    return new TileWithDownStaircase(*this);
}
