#include "shell/HeadlessReplay.h"

#include <algorithm>
#include <cstdint>

#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/ReplayWindow.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

HeadlessReplayResult playRecordingHeadless(const Recording& recording) {
    HeadlessReplayResult result;
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    // A replay hands the game its input itself, so no message arrives while it plays: the
    // wait allowed grows with its length (a tick takes some 20 µs here; a millisecond each).
    desktop->setIdleLimit(600000u + static_cast<uint32_t>(std::max(recording.closeTick, 0)));
    // A program run earlier in this process left its game behind: start from a fresh one.
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;

    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* {
        auto* window = new OReplayWindow(recording);
        window->whenFinished = [&result](const OReplayWindow& w) {
            result.ran = true;
            result.outcome = w.outcome();
            result.ticks = w.ticksRun();
            result.questions = w.questionsAnswered();
            result.played = w.played();
        };
        return window;
    };
    const int exitCode = runProgram(windows);
    if (!desktop->messageBoxes().empty()) {
        result.ran = false;
        result.error = desktop->messageBoxes().front().text;
    } else if (exitCode != 0) {
        result.ran = false;
        result.error = "the program ended with " + std::to_string(exitCode);
    } else if (!result.ran) {
        result.error = "the game window closed before the recorded end";
    }
    return result;
}
