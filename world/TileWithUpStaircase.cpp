/*
 * Holds the foot of a staircase and owns the record that both ends use. A copy shares the
 * original's pointers, so its links must be re-aimed before either is destroyed, or both would
 * delete the same record.
 */
#include "world/TileWithUpStaircase.h"

#include "world/ClipLibrary.h"
#include "world/Staircase.h"
#include "world/TileWithDownStaircase.h"

TileWithUpStaircase::TileWithUpStaircase(int floor, int position) : Cell(floor, position) {}

TileWithUpStaircase::~TileWithUpStaircase() {
    if (staircase) {
        // The top's pointer is cleared before the delete so that it cannot reach a dead record; a
        // top already aimed at another staircase is left alone.
        if (partner && partner->staircase == staircase) partner->staircase = nullptr;
        delete staircase;
        staircase = nullptr;
    }
    // The top may already be gone (a level is cleared floor by floor); it unlinked itself then.
    if (partner && partner->partner == this) partner->partner = nullptr;
}

bool TileWithUpStaircase::isPassable() const {
    return true;
}

bool TileWithUpStaircase::hasUpStaircase() const {
    return true;
}

int TileWithUpStaircase::otherEndFloor() const {
    return partner ? partner->floor : -1;
}

const ClipScript* TileWithUpStaircase::makeSprite() const {
    return scriptByName("TileUp");
}

Cell* TileWithUpStaircase::partnerCell() const {
    return partner;
}

ClipState* TileWithUpStaircase::staircaseSprite() {
    return staircase ? &staircase->sprite : nullptr;
}

void TileWithUpStaircase::placeSprite(int x, int y, int z) {
    Cell::placeSprite(x, y, z);
    if (floor == 0) selectFrame(1);
}

Cell* TileWithUpStaircase::copy() const {
    return new TileWithUpStaircase(*this);
}
