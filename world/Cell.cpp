/*
 * Gives the defaults of a position: impassable, without stairs or picture, where strokes only make
 * a sound. Derived cells override what differs; placeSprite() builds the picture from whatever
 * script the virtual makeSprite() returns.
 */
#include "world/Cell.h"

#include "world/GameServices.h"
#include "world/WorldSound.h"

Cell::Cell(int floor, int position) : floor(floor), position(position) {}

Cell::~Cell() = default;

Cell* Cell::copy() const {
    // Copies as a plain Cell: a derived class must override this or its own part is lost.
    return new Cell(*this);
}

bool Cell::isPassable() const {
    return false;
}

bool Cell::hasUpStaircase() const {
    return false;
}

bool Cell::hasDownStaircase() const {
    return false;
}

int Cell::otherEndFloor() const {
    return -1;
}

bool Cell::canFallThrough() const {
    return false;
}

const ClipScript* Cell::makeSprite() const {
    return nullptr;
}

void Cell::placeSprite(int x, int y, int z) {
    const ClipScript* prototype = makeSprite();
    if (!prototype) return;
    sprite = ClipState(prototype);
    sprite.moveTo(x, y, z);
    selectFrame(0);
    attachToGameWindow(sprite);
}

void Cell::knock(int) {
    worldSound("knockUnv");
}

void Cell::fill(int) {
    worldSound("repair");
}

void Cell::undoHole() {}

Cell* Cell::partnerCell() const {
    return nullptr;
}

ClipState* Cell::staircaseSprite() {
    return nullptr;
}

void Cell::selectFrame(int n) {
    if (sprite.exists()) sprite.goToFrame(n, true);
}

void Cell::attachToGameWindow(ClipState& sprite) {
    GameServices* services = gameServices();
    // Without services or a shown window the sprite keeps its place and frame but does not enter
    // the stage.
    if (services && services->shown()) sprite.enterStage(services->clipClock());
}
