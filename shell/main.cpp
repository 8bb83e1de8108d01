#include "engine/Entry.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"

int main() {
    platform::install(platform::makeSdlBackend());
    return runProgram(gameProgramWindows());
}
