#pragma once
// What the game's benchmarks share to run the game on the headless desktop: a data folder of
// their own, and start-up whose game window closes again at once (the data stays loaded).
// Header-only: each benchmark is one executable of its own.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OWindow.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace bench {

// A data folder of the benchmark's own in the temporary folder, named `prefix` and the process
// id, holding links to the built data, so that the saved game it writes never lands beside the
// real game. The first call makes it and sets it as the game's data folder (later calls return
// it whatever their prefix); it is removed when the process ends.
inline const std::filesystem::path& headlessDataDir(const std::string& prefix) {
    namespace fs = std::filesystem;
    // Never destroyed: the folder is removed at exit, after the statics have gone.
    static const fs::path* dir = new fs::path([&prefix] {
        fs::path d = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        for (const auto& entry : fs::directory_iterator(GRUBLER_BUILD_DIR)) {
            std::string name = entry.path().filename().string();
            if (name == "CLP" || name == "Params.dat" || entry.path().extension() == ".wav")
                fs::create_symlink(entry.path(), d / name);
        }
        setDataDirectory(d.string() + "/");
        return d;
    }());
    static const int removedAtExit = std::atexit([] {
        std::error_code ec;
        fs::remove_all(*dir, ec);
    });
    (void)removedAtExit;
    return *dir;
}

// The game's program windows, but the game window asks to close as soon as it is made: run,
// they load the game's data as the intro does and end the program after its first frame.
inline ProgramWindows windowsClosingGameAtOnce() {
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [makeGame = windows.makeGame]() {
        OWindow* w = makeGame();
        platform::messagePort().requestClose(w->windowId());
        return w;
    };
    return windows;
}

// A fresh game on level 1 in a window of type W made from `args`, set up and opened the way
// start-up opens the game window; null when the window failed or would not open. The game's
// data must be loaded already; call it under the engine lock.
template <class W, class... Args>
W* openFreshGame(Args&&... args) {
    gameValues = GameValues{};
    gameSpace->currentLevel = 0;
    setUpGameWindow();
    auto* made = new W(std::forward<Args>(args)...);
    if (made->failed() || !made->open()) return nullptr;
    return made;
}

}  // namespace bench
