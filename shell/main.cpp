#include <cstdio>
#include <cstring>
#include <string>

#include "data/Recording.h"
#include "engine/Entry.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"
#include "shell/RecordingWindow.h"
#include "shell/ReplayWindow.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: grubler [--record FILE | --replay FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string recordPath, replayPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc)
            recordPath = argv[++i];
        else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc)
            replayPath = argv[++i];
        else
            return usage();
    }
    if (!recordPath.empty() && !replayPath.empty()) return usage();

    ProgramWindows windows = gameProgramWindows();
    Recording replay;
    if (!replayPath.empty()) {
        std::string error;
        if (!replay.read(replayPath, error)) {
            std::fprintf(stderr, "grubler: %s\n", error.c_str());
            return 1;
        }
        // Two seconds on the last moment before the window closes.
        windows.makeGame = [&replay]() -> OWindow* { return new OReplayWindow(replay, 100); };
    } else if (!recordPath.empty()) {
        windows.makeGame = [&recordPath]() -> OWindow* { return new ORecordingWindow(recordPath); };
    }
    platform::install(platform::makeSdlBackend());
    return runProgram(windows);
}
