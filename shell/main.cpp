#include <cstdio>
#include <string>

#include "engine/Entry.h"
#include "engine/platform/DisplayCheck.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"

int main() {
    // Without a display the game would run unseen: say so and stop.
    std::string noDisplay;
    if (!platform::displayAvailable(noDisplay)) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    platform::install(platform::makeSdlBackend());
    return runProgram(gameProgramWindows());
}
