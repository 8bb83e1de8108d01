#include "engine/Entry.h"
#include "engine/platform/Platform.h"

int main() {
    platform::install(platform::makeSdlBackend());
    // FIXME: the intro and the game window are handed to the entry once they exist.
    ProgramWindows windows;
    return runProgram(windows);
}
