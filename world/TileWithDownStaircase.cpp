#include "world/TileWithDownStaircase.h"

#include "engine/OClip.h"
#include "engine/OGraph.h"
#include "world/ClipLibrary.h"
#include "world/Depths.h"
#include "world/GameField.h"
#include "world/Staircase.h"
#include "world/TileWithUpStaircase.h"

TileWithDownStaircase::TileWithDownStaircase(int floor, int position) : Cell(floor, position) {}

TileWithDownStaircase::~TileWithDownStaircase() {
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

OClip* TileWithDownStaircase::makeSprite() const {
    return clipByName("TileDown");
}

Cell* TileWithDownStaircase::partnerCell() const {
    return partner;
}

void TileWithDownStaircase::placeSprite(int x, int y, int z) {
    Cell::placeSprite(x, y, z);
    if (!staircase || !sprite) return;
    const char* name = staircase->span == 1   ? "Staircase1"
                       : staircase->span == 2 ? "Staircase2"
                                              : "Staircase3";
    OClip* prototype = clipByName(name);
    OClip* reference = clipByName("Staircase1");
    if (!prototype || !reference) return;
    // The staircase hangs from the underside of this tile, centred on it, and is drawn in the
    // depth band of its foot's floor.
    const int sx = wholePixels((sprite->width - reference->width) * 0.5 + x - 1);
    const int sy = wholePixels(y + sprite->height);
    const int footFloor = staircase->lower ? staircase->lower->floor : 0;
    const int floors = currentField ? currentField->floorCount : floor + 1;
    const int depth = depths::floorBase(floors, footFloor) + depths::kStaircase;
    if (staircase->sprite && isLiveGraph(staircase->sprite)) staircase->sprite->release();
    staircase->sprite = static_cast<OClip*>(prototype->clone());
    if (!staircase->sprite) return;
    staircase->sprite->held = true;  // a frame that disposes of it only empties it
    staircase->sprite->moveTo(sx, sy, depth);
    attachToGameWindow(staircase->sprite);
}
