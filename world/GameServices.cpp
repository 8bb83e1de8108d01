/*
 * Finds the services the rules talk to, a per-thread pointer taking precedence over the
 * process-wide one, and supplies the defaults for services that do not override them.
 */
#include "world/GameServices.h"

#include "world/GameSpace.h"
#include "world/WorldSound.h"

namespace {
GameServices* installedServices = nullptr;
thread_local GameServices* steppingServices = nullptr;
}  // namespace

GameValues gameValues;

GameServices* gameServices() {
    return steppingServices ? steppingServices : installedServices;
}

void setGameServices(GameServices* services) {
    installedServices = services;
}

GameServices* installedGameServices() {
    return installedServices;
}

GameServices* setSteppingServices(GameServices* services) {
    // Returning the old pointer lets a nested step put the outer world back instead of clearing
    // it.
    GameServices* before = steppingServices;
    steppingServices = services;
    return before;
}

void GameServices::levelCleared() {
    // Without a level set, a won level changes nothing.
    if (gameSpace) gameSpace->completeLevel();
}

bool GameServices::shown() const {
    return false;
}

bool GameServices::intentHeld(uint8_t) const {
    return false;
}

int GameServices::ticksPerSecond() const {
    return gameValues.ticksPerSecond;
}

void GameServices::sound(const std::string& name) {
    playWorldSound(name);
}

uint32_t GameServices::clipClock() const {
    return 0;
}
