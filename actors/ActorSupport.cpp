/*
 * Gives the actors free functions over the level in play, the clip library, the parameter store
 * and the installed GameServices. The level and the services may both be absent, so the functions
 * that use them look them up at each call and test for null: queries then give a default and
 * commands do nothing.
 */
#include "actors/ActorSupport.h"

#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/Depths.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/WorldSound.h"

namespace actors {

GameField* field() {
    return fieldInPlay();
}

Cell* cellAt(int floor, int position) {
    GameField* level = fieldInPlay();
    // The floor is checked here, so floors 0 to floorCount - 1 pass; the position is left to the
    // level's own cellAt.
    if (!level || floor < 0 || floor >= level->floorCount) return nullptr;
    return level->cellAt(floor, position);
}

int floorCount() {
    const GameField* level = fieldInPlay();
    return level ? level->floorCount : 1;
}

int floorDepth(int floor) {
    return depths::floorBase(floorCount(), floor);
}

void cellSpritePosition(int floor, int position, int& x, int& y) {
    Cell* cell = cellAt(floor, position);
    if (cell && cell->sprite.exists()) {
        x = ClipState::wholePixels(cell->sprite.x);
        y = ClipState::wholePixels(cell->sprite.y);
        return;
    }
    // An empty cell has no sprite; it stands where its sprite would be drawn.
    x = 28 * position + 8;
    // y grows downwards while floors count upwards: with 5 floors, floor 0 gives 114 * 5 + 4 = 574
    // and floor 4 gives 118. At position 3, x is 28 * 3 + 8 = 92.
    y = 114 * (floorCount() - floor) + 4;
}

ClipState copyClip(const char* name) {
    const ClipScript* script = scriptByName(name);
    // Thrown here so that no ClipState is built from a null script.
    if (!script) throw GameFieldException(std::string("Clip '") + name + "' is not loaded");
    return ClipState(script);
}

void attachSprite(ClipState& sprite) {
    GameServices* services = gameServices();
    if (services && services->shown()) sprite.enterStage(services->clipClock());
}

void detachSprite(ClipState& sprite) {
    sprite.leaveStage();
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
    // The skill is read at the time of the call, so a value fetched earlier does not follow a
    // later change of skill.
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
