// Start-up on the headless desktop: the intro loads the shipped data one step per tick and
// the game window follows; a missing or broken piece of data ends the program with the
// message the player sees and exit code 1.
//
// Loading fills process-wide tables once, so each story needs a program of its own: CTest
// runs every test in its own process, and a test that finds the data already loaded skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "ShellTestSupport.h"
#include "data/DataFile.h"
#include "engine/Entry.h"
#include "engine/OClip.h"
#include "engine/OWindowSetup.h"
#include "shell/Game.h"
#include "shell/SavedGame.h"
#include "shell/Wndintro.h"
#include "world/ClipLibrary.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;

bool freshProgram() {
    return clipLoadPosition() == 0 && gameSpace == nullptr;
}

// A data directory whose CLP folder is a copy of links, so single clips can be left out.
void ownClipFolder(shelltest::DataDir& data) {
    data.hide("CLP");
    fs::create_directories(data.path / "CLP");
    for (const auto& entry : fs::directory_iterator(fs::path(GRUBLER_BUILD_DIR) / "CLP"))
        fs::create_symlink(entry.path(), data.path / "CLP" / entry.path().filename());
}

// Runs the whole program; `afterOpen` runs once the game window exists.
int runStartup(WindowRef<OWindow>* game = nullptr) {
    ProgramWindows windows = gameProgramWindows();
    auto makeGame = windows.makeGame;
    windows.makeGame = [makeGame, game]() {
        OWindow* w = makeGame();
        if (game) *game = w;
        // The player closes the window at once: the program must end normally.
        platform::messagePort().requestClose(w->windowId());
        return w;
    };
    return runProgram(windows);
}

TEST(Startup, IntroLoadsEverythingInThirtyTicks) {
    if (!freshProgram()) GTEST_SKIP() << "needs a program of its own";
    shelltest::desktop();
    shelltest::DataDir data;
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    OWindowSetup& s = windowSetup();
    s.background = 0xFFC0C0;
    s.style = OWindowSetup::styleNoCaption | OWindowSetup::styleFixedSize;
    s.clientWidth = 400;
    s.clientHeight = 400;
    auto* intro = new OWndIntro();
    ASSERT_EQ(intro->failed(), 0);
    ASSERT_TRUE(intro->open());
    EXPECT_EQ(intro->frameRate(), 25);
    EXPECT_EQ(intro->logicalWidth(), 400);
    ASSERT_NE(intro->introClip, nullptr);
    EXPECT_EQ(intro->introClip->window, intro);

    uint32_t now = 5000;
    int ticks = 0;
    while (!intro->closed() && ticks < 100) {
        // Keys and buttons pressed while loading change nothing.
        intro->keyDown(platform::vk::Space, 10, 10);
        intro->keyDown(platform::vk::LButton, 10, 10);
        intro->tick(now += 40);
        ++ticks;
        if (ticks == kClipCount) {
            EXPECT_EQ(intro->resultCode, OWndIntro::stageClips);
        }
        if (ticks == kClipCount + 1) {
            EXPECT_EQ(intro->resultCode, OWndIntro::stageParams);
        }
    }
    EXPECT_EQ(ticks, kClipCount + 4);
    EXPECT_EQ(intro->resultCode, OWndIntro::loaded);
    EXPECT_EQ(clipLoadPosition(), kClipCount);
    ASSERT_NE(gameSpace, nullptr);
    EXPECT_FALSE(gameSpace->levels[0].empty());
    EXPECT_EQ(gameSpace->levels[0].size(), gameSpace->levels[2].size());
    intro->destroy();
}

TEST(Startup, ReachesTheGameWindowAndEndsWithZeroWhenItCloses) {
    if (!freshProgram()) GTEST_SKIP() << "needs a program of its own";
    platform::HeadlessBackend* desktop = shelltest::desktop();
    shelltest::DataDir data;
    WindowRef<OWindow> game = nullptr;
    EXPECT_EQ(runStartup(&game), 0);
    EXPECT_TRUE(desktop->messageBoxes().empty());
    EXPECT_NE(game.raw(), nullptr) << "the game window was made";
    EXPECT_FALSE(isLiveWindow(game));
    SavedGame saved;
    EXPECT_TRUE(saved.load(data.file("state.dat"))) << "closing saved the game";
    EXPECT_EQ(saved.levelIndex, 0);
    EXPECT_EQ(saved.lives, 3);
}

// Each case takes one piece of the shipped data away (or spoils it) and expects the message
// box of start-up and exit code 1, without a game window.
struct Failure {
    const char* name;
    void (*spoil)(shelltest::DataDir&);
    const char* message;
};

const Failure failures[] = {
    {"NoIntroClip",
     [](shelltest::DataDir& d) {
         ownClipFolder(d);
         fs::remove(d.path / "CLP/Intro.clp");
     },
     "Could not read clip: File '<data>/CLP/Intro.clp' load error: it does not exist"},
    {"LibraryClipMissing",
     [](shelltest::DataDir& d) {
         ownClipFolder(d);
         fs::remove(d.path / "CLP/TileShadow.clp");
     },
     "Could not read clip: File '<data>/CLP/TileShadow.clp' load error: it does not exist"},
    {"NoParametersFile", [](shelltest::DataDir& d) { d.hide("Params.dat"); },
     "Parameters file read error: '<data>/Params.dat' does not exist"},
    {"ParametersWithoutSounds",
     [](shelltest::DataDir& d) {
         std::string text;
         ASSERT_TRUE(readDataFile(std::string(GRUBLER_BUILD_DIR) + "/Params.dat", text));
         size_t start = text.find("Sound = {");
         ASSERT_NE(start, std::string::npos);
         size_t end = text.find('}', start);
         text.erase(start, end + 1 - start);
         d.hide("Params.dat");
         writeDataFile(d.file("Params.dat"), text);
     },
     "Could not load data: Error: 'Parameter not found'; key 'Sound'"},
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class StartupFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(StartupFailure, EndsTheProgramWithItsMessage) {
    if (!freshProgram()) GTEST_SKIP() << "needs a program of its own";
    const Failure& c = GetParam();
    platform::HeadlessBackend* desktop = shelltest::desktop();
    size_t boxes = desktop->messageBoxes().size();
    shelltest::DataDir data;
    c.spoil(data);
    WindowRef<OWindow> game = nullptr;
    EXPECT_EQ(runStartup(&game), 1);
    EXPECT_EQ(game.raw(), nullptr);
    ASSERT_EQ(desktop->messageBoxes().size(), boxes + 1);
    // The files are named by their paths in the test's data folder.
    std::string message = c.message;
    const std::string data_ = "<data>";
    if (const size_t at = message.find(data_); at != std::string::npos)
        message.replace(at, data_.size(), data.path.string());
    EXPECT_EQ(desktop->messageBoxes().back().text, message);
    EXPECT_EQ(desktop->messageBoxes().back().caption, "");
}

INSTANTIATE_TEST_SUITE_P(Data, StartupFailure, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
