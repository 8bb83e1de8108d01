#pragma once
// Helpers the shell tests share: a headless desktop, a private copy of the game's data
// directory (links to the shipped data, its own state.dat), loading the data the way the
// intro does, and opening the game window the way start-up does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OWindowSetup.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"
#include "ui/Sound.h"
#include "world/ClipLibrary.h"
#include "world/GameSpace.h"

namespace shelltest {

// A data directory of the test's own: the shipped clips, parameters and sounds linked in,
// so that state.dat is written here and never beside the real game.
class DataDir {
  public:
    DataDir() {
        namespace fs = std::filesystem;
        path = fs::temp_directory_path() /
               ("grubler_shell_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::remove_all(path);
        fs::create_directories(path);
        fs::path build(GRUBLER_BUILD_DIR);
        for (const auto& entry : fs::directory_iterator(build)) {
            std::string name = entry.path().filename().string();
            bool wave = entry.path().extension() == ".wav";
            if (name == "CLP" || name == "Params.dat" || name == "solutions" || wave)
                fs::create_symlink(entry.path(), path / name);
        }
        setDataDirectory(path.string() + "/");
    }
    ~DataDir() {
        setDataDirectory("");
        std::filesystem::remove_all(path);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    // Takes a shipped file out of this directory (to see what its absence does).
    void hide(const std::string& name) { std::filesystem::remove(path / name); }

    std::filesystem::path path;

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// The headless desktop of the test program, installed on first use.
inline platform::HeadlessBackend* desktop() {
    static platform::HeadlessBackend* installed = platform::installHeadlessBackend();
    return installed;
}

// Loads whatever of the game's data is not loaded yet, as the intro would.
inline void loadGameData() {
    while (loadNextClip()) {
    }
    if (!gameSpace) {
        gameSpace = new GameSpace();
        gameSpace->load("Params.dat");
        loadSounds();
    }
}

// The data loaded and the game as a fresh program starts it: default settings, first level.
inline void freshGame() {
    loadGameData();
    gameValues = GameValues{};
    gameSpace->currentLevel = 0;
}

// Opens the game window the way start-up does: 800 x 600, captionless, in its own colour.
// A window that fails to open is a failure of the test calling this.
inline OGameWindow* openGameWindow() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    setUpGameWindow();
    auto* game = new OGameWindow();
    EXPECT_EQ(game->failed(), 0);
    EXPECT_TRUE(game->open()) << lastErrorText();
    return game;
}

}  // namespace shelltest
