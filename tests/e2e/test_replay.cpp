// The whole program on the headless desktop, played from recorded key presses: start-up
// with the shipped data, the intro, the game window, the recorded keys stamped with the game
// tick they came at, and the window closed at the end. The outcome (level reached, score,
// lives) must be the recorded one, the program must end with 0 and leave its saved game.
//
// GRUBLER_REPLAY_TRACE=1 prints the hero and the monsters every tick, for recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "data/DataFile.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/Game.h"
#include "shell/LivesScreen.h"
#include "shell/SavedGame.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/WorldRandom.h"

namespace {

// A replay file, read by the game's own reader of recordings.
struct Replay {
    std::string name;
    Recording recording;
};

Replay readReplay(const std::filesystem::path& path) {
    Replay r;
    r.name = path.filename().string();
    std::string error;
    EXPECT_TRUE(r.recording.read(path.string(), error)) << error;
    return r;
}

// What the game showed when its window was closed.
struct Outcome {
    int level = 0, score = 0, lives = 0, state = 0;
};

// The game window of the replay: before each of its ticks it hands the keys recorded for
// that tick to the desktop as the player's input, and at the closing tick asks the
// desktop to close the window as a window manager would.
class ReplayWindow : public OGameWindow {
  public:
    ReplayWindow(const Replay& r, platform::HeadlessBackend* d, Outcome& o)
        : replay(r), desktop(d), outcome(o) {}

    // The game seeds its random numbers from the clock; a replay plays with the recorded seed.
    bool open() override {
        bool opened = OGameWindow::open();
        worldRandom().seed(replay.recording.seed);
        return opened;
    }

    void tick(uint32_t now) override {
        const std::vector<Recording::Key>& keys = replay.recording.keys;
        while (next < keys.size() && keys[next].tick <= tickCount) {
            const Recording::Key& k = keys[next++];
            desktop->injectKey(windowId(), k.code, k.down);
        }
        if (tickCount == replay.recording.closeTick) {
            outcome = {gameSpace->currentLevel + 1, world.score, world.livesLeft, world.playState};
            desktop->requestClose(windowId());
        }
        if (trace) printTick();
        ++tickCount;
        OGameWindow::tick(now);
    }

  private:
    void printTick() {
        std::printf("%5d state %d level %d score %d lives %d", tickCount, world.playState,
                    gameSpace->currentLevel + 1, world.score, world.livesLeft);
        if (heroObject)
            std::printf(" | hero f%d p%d s%d", heroObject->floor, heroObject->position,
                        heroObject->heroState);
        if (currentField)
            for (Monster* m : currentField->monsters)
                std::printf(" | monster f%d p%d s%d", m->floor, m->position, m->monsterState);
        std::printf("\n");
    }

    const Replay& replay;
    platform::HeadlessBackend* desktop;
    Outcome& outcome;
    size_t next = 0;
    int tickCount = 0;
    bool trace = std::getenv("GRUBLER_REPLAY_TRACE") != nullptr;
};

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, EndsInTheRecordedOutcome) {
    namespace fs = std::filesystem;
    Replay replay = readReplay(fs::path(GRUBLER_SOURCE_DIR) / "tests/e2e/replays" / GetParam());
    ASSERT_GT(replay.recording.closeTick, 0) << "the replay never closes the window";

    // A data directory of its own, so that state.dat starts absent and lands here.
    fs::path dir = fs::temp_directory_path() / ("grubler_replay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(GRUBLER_BUILD_DIR)) {
        std::string name = entry.path().filename().string();
        if (name == "CLP" || name == "Params.dat" || entry.path().extension() == ".wav")
            fs::create_symlink(entry.path(), dir / name);
    }
    setDataDirectory(dir.string() + "/");

    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    // A program run earlier in this process left its game behind: start from a fresh one.
    gameValues = GameValues{};
    gameValues.skill = replay.recording.skill;
    if (gameSpace) gameSpace->currentLevel = 0;

    Outcome outcome;
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* { return new ReplayWindow(replay, desktop, outcome); };
    int exitCode = runProgram(windows);

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(desktop->messageBoxes().empty()) << desktop->messageBoxes().front().text;
    EXPECT_EQ(outcome.level, replay.recording.expect.level);
    EXPECT_EQ(outcome.score, replay.recording.expect.score);
    EXPECT_EQ(outcome.lives, replay.recording.expect.lives);

    std::string payload;
    EXPECT_TRUE(readDataFile((dir / "state.dat").string(), payload));
    SavedGame saved;
    saved.decode(payload);
    EXPECT_EQ(saved.levelIndex, outcome.state == OGameWindow::gameOver ? 0 : outcome.level - 1);
    setDataDirectory("");
    fs::remove_all(dir);
}

std::vector<std::string> replayFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(GRUBLER_SOURCE_DIR) / "tests/e2e/replays"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayTest, ::testing::ValuesIn(replayFiles()),
                         [](const auto& info) {
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
