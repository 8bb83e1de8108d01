#include "shell/GameServices.h"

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
