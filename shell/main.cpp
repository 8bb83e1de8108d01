#include <cstdio>
#include <string>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/DisplayCheck.h"
#include "engine/platform/Platform.h"
#include "shell/CommandLine.h"
#include "shell/Game.h"
#include "shell/LevelSetChoice.h"
#include "shell/RecordingWindow.h"
#include "shell/ReplayWindow.h"
#include "world/LevelPack.h"

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    if (int code = answerCommandLine(line, stdout, stderr); code >= 0) return code;

    // Without a display the game would run unseen: say so and stop.
    std::string noDisplay;
    if (!platform::displayAvailable(noDisplay)) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }

    ProgramWindows windows = gameProgramWindows();
    Recording replay;
    if (!line.replayPath.empty()) {
        std::string error;
        if (!replay.read(line.replayPath, error)) {
            std::fprintf(stderr, "grubler: %s\n", error.c_str());
            return 1;
        }
        // Two seconds on the last moment before the window closes.
        windows.makeGame = [&replay]() -> OWindow* { return new OReplayWindow(replay, 100); };
    } else if (!line.recordPath.empty()) {
        const std::string recordPath = line.recordPath;
        windows.makeGame = [recordPath]() -> OWindow* { return new ORecordingWindow(recordPath); };
    } else if (line.demo) {
        windows.makeGame = []() -> OWindow* {
            auto* game = new OGameWindow();
            game->demo.startAtOnce = true;
            return game;
        };
    }

    platform::install(platform::makeSdlBackend());
    if (!platform::backend().hasDisplay()) return 1;  // the desktop has said why
    if (int code = settleGameFiles(line, stderr); code >= 0) return code;
    if (!line.levelsPack.empty())
        chooseLevelPack(levelPackPath(line.levelsPack, levelPacksFolder(saveDirectory())));
    platform::backend().setWindowIcon(resolveDataPath("grubler.bmp"));
    platform::backend().setFullscreen(line.fullscreen);
    return runProgram(windows);
}
