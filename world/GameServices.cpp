#include "world/GameServices.h"

namespace {
GameServices* installedServices = nullptr;
}

GameValues gameValues;

GameServices* gameServices() {
    return installedServices;
}

void setGameServices(GameServices* services) {
    installedServices = services;
}

bool GameServices::intentHeld(uint8_t) const {
    return false;
}

uint32_t GameServices::clipClock() const {
    return 0;
}
