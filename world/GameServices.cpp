#include "world/GameServices.h"

#include "world/WorldSound.h"

namespace {
GameServices* installedServices = nullptr;
}  // namespace

GameValues gameValues;

GameServices* gameServices() {
    return installedServices;
}

void setGameServices(GameServices* services) {
    installedServices = services;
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
