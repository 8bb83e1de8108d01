#include "actors/ActorSupport.h"

#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/Depths.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/WorldSound.h"

namespace actors {

GameField* field() {
    return currentField;
}

Cell* cellAt(int floor, int position) {
    GameField* level = currentField;
    if (!level || floor < 0 || floor >= level->floorCount) return nullptr;
    return level->cellAt(floor, position);
}

int floorCount() {
    return currentField ? currentField->floorCount : 1;
}

int floorDepth(int floor) {
    return depths::floorBase(floorCount(), floor);
}

void cellSpritePosition(int floor, int position, int& x, int& y) {
    Cell* cell = cellAt(floor, position);
    if (cell && cell->sprite && isLiveGraph(cell->sprite)) {
        x = wholePixels(cell->sprite->absX);
        y = wholePixels(cell->sprite->absY);
        return;
    }
    // An empty cell has no sprite; it stands where its sprite would be drawn.
    x = 28 * position + 8;
    y = 114 * (floorCount() - floor) + 4;
}

OClip* copyClip(const char* name) {
    OClip* prototype = clipByName(name);
    OClip* copy = prototype ? dynamic_cast<OClip*>(prototype->clone()) : nullptr;
    if (!copy) throw GameFieldException(std::string("Clip '") + name + "' is not loaded");
    copy->held = true;  // a frame that disposes of it empties it: its owner's pointer stays good
    return copy;
}

void attachSprite(OClip* sprite) {
    GameServices* services = gameServices();
    OWindow* window = services ? services->gameWindow() : nullptr;
    if (sprite && window) window->addGraph(sprite);
}

void detachSprite(OClip* sprite) {
    if (sprite && isLiveGraph(sprite) && sprite->window) sprite->window->removeGraph(sprite);
}

void releaseSprite(OClip* sprite) {
    if (sprite && isLiveGraph(sprite)) sprite->release();
}

void play(const std::string& sound) {
    worldSound(sound);
}

int ticksPerSecond() {
    GameServices* services = gameServices();
    return services ? services->ticksPerSecond() : gameValues.ticksPerSecond;
}

int paramInt(const std::string& path) {
    return globalParameterStore().getInt(path);
}

int skill() {
    GameServices* services = gameServices();
    return services ? services->skill() : gameValues.skill;
}

int skillParam(const std::string& path) {
    return getSkillValue(path, skill());
}

void addScore(int points) {
    if (GameServices* services = gameServices()) services->addScore(points);
}

void lifeLost() {
    if (GameServices* services = gameServices()) services->lifeLost();
}

int lives() {
    GameServices* services = gameServices();
    return services ? services->lives() : 3;
}

void setLives(int n) {
    if (GameServices* services = gameServices()) services->setLives(n);
}

int strengthPercent() {
    GameServices* services = gameServices();
    return services ? services->strengthPercent() : 100;
}

void addStrengthPercent(int p) {
    if (GameServices* services = gameServices()) services->addStrengthPercent(p);
}

bool intentHeld(uint8_t intent) {
    GameServices* services = gameServices();
    return services && services->intentHeld(intent);
}

}  // namespace actors
