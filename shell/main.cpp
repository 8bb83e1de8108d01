#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/Platform.h"
#include "shell/CommandLine.h"
#include "shell/Game.h"

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    if (int code = answerCommandLine(line, stdout, stderr); code >= 0) return code;
    platform::install(platform::makeSdlBackend());
    if (int code = settleGameFiles(line, stderr); code >= 0) return code;
    platform::backend().setWindowIcon(resolveDataPath("grubler.bmp"));
    platform::backend().setFullscreen(line.fullscreen);
    return runProgram(gameProgramWindows());
}
