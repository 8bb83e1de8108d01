#include "world/Cell.h"

#include "engine/OClip.h"
#include "engine/OGraph.h"
#include "engine/OWindow.h"
#include "world/GameServices.h"
#include "world/WorldSound.h"

Cell::Cell(int floor, int position) : floor(floor), position(position) {}

Cell::~Cell() {
    if (sprite && isLiveGraph(sprite)) sprite->release();
    sprite = nullptr;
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

OClip* Cell::makeSprite() const {
    return nullptr;
}

void Cell::placeSprite(int x, int y, int z) {
    OClip* prototype = makeSprite();
    if (!prototype) return;
    if (sprite && isLiveGraph(sprite)) sprite->release();
    sprite = static_cast<OClip*>(prototype->clone());
    if (!sprite) return;
    sprite->held = true;  // a frame that disposes of it only empties it
    sprite->moveTo(x, y, z);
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

void Cell::selectFrame(int n) {
    if (sprite) sprite->goToFrame(n, true);
}

void Cell::attachToGameWindow(OGraph* graph) {
    GameServices* services = gameServices();
    OWindow* window = services ? services->gameWindow() : nullptr;
    if (window && graph) window->addGraph(graph);
}
