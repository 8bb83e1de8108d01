/*
 * Holds the process-wide game values and the installed services pointer; the default keyHeld()
 * answers false while no platform backend exists.
 */
#include "shell/GameServices.h"

#include "engine/platform/Platform.h"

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

bool GameServices::keyHeld(int vkCode) const {
    return platform::hasBackend() && platform::backend().keyHeld(vkCode);
}
