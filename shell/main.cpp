#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "data/Recording.h"
#include "editor/EditorWindow.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/WindowIcon.h"
#include "engine/platform/DisplayCheck.h"
#include "engine/platform/Language.h"
#include "engine/platform/Platform.h"
#include "shell/CommandLine.h"
#include "shell/Game.h"
#include "shell/LevelSetChoice.h"
#include "shell/ProofPlayback.h"
#include "shell/RecordingWindow.h"
#include "shell/ReplayWindow.h"
#include "shell/Settings.h"
#include "shell/TryWindow.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// Where the catalogues of the game's words are: locale/ beside the program in a build tree,
// ../share/locale beside its folder once installed.
std::string catalogueFolder() {
    const std::string dir = programDirectory();
    std::error_code ec;
    if (fs::is_directory(dir + "locale", ec)) return dir + "locale";
    return (fs::path(dir) / "../share/locale").lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    platform::startLanguage("", catalogueFolder());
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

    // What the player chose last time: a damaged file is reported and gives the defaults.
    Settings& settings = Settings::current();
    settings.load(Settings::defaultPath(), stderr);
    settings.useFile(Settings::defaultPath());
    if (!settings.language.empty()) platform::startLanguage(settings.language, catalogueFolder());

    platform::install(platform::makeSdlBackend());
    if (!platform::videoPort().hasDisplay()) return 1;  // the desktop has said why
    if (int code = settleGameFiles(line, stderr); code >= 0) return code;
    // A pack named on the command line, else the one played last time.
    const std::string packsFolder = levelPacksFolder(saveDirectory());
    if (!line.levelsPack.empty()) {
        chooseLevelPack(levelPackPath(line.levelsPack, packsFolder));
    } else if (!settings.levelPack.empty() && !line.edit) {
        chooseLevelPack(levelPackPath(settings.levelPack, packsFolder));
    }
    if (line.edit) {
        // The editor opens the pack named, or a new one among the player's packs.
        const std::string packs = packsFolder;
        std::string folder = line.editPack.empty() ? "" : levelPackPath(line.editPack, packs);
        if (folder.empty()) {
            std::error_code ec;
            folder = packs.empty() ? "my-levels" : packs + "/my-levels";
            for (int n = 2; std::filesystem::exists(folder, ec); ++n)
                folder = (packs.empty() ? "" : packs + "/") + "my-levels-" + std::to_string(n);
        }
        windows.makeGame = [folder]() -> OWindow* {
            auto* editor = new OEditorWindow(folder);
            editor->makeTry = [](int level, int skill, std::function<void()> closed) -> OWindow* {
                auto* game = new OTryWindow(level, skill);
                game->whenClosed = std::move(closed);
                return game;
            };
            editor->makePlayback = [](const Recording& recording, int speed,
                                      std::function<void()> closed) -> OWindow* {
                auto* game = new OProofPlayback(recording, speed);
                game->whenClosed = std::move(closed);
                return game;
            };
            return editor;
        };
    }
    platform::VideoPort& screen = platform::videoPort();
    setWindowIconOrSayWhy(resolveDataPath("grubler.bmp"));
    screen.setFullscreen(line.windowChosen ? line.fullscreen : settings.fullscreen);
    screen.setOpeningSize(settings.windowWidth, settings.windowHeight);
    platform::soundPort().setEffectsVolume(settings.volume);
    const int code = runProgram(windows);

    settings.fullscreen = screen.fullscreen();
    int width = 0, height = 0;
    if (screen.lastWindowedSize(width, height)) {
        settings.windowWidth = width;
        settings.windowHeight = height;
    }
    // One of the player's own packs is remembered by its name; one given by its path is not.
    auto folder = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return fs::path(path).lexically_normal();
    };
    const std::string pack = chosenLevelPack();
    if (line.edit) {
        // The editor's pack is no choice of what to play.
    } else if (pack.empty()) {
        settings.levelPack.clear();
    } else if (!packsFolder.empty() && folder(pack).parent_path() == folder(packsFolder)) {
        settings.levelPack = folder(pack).filename().string();
    }
    settings.saveToFile();
    return code;
}
