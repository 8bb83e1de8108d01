// Recorded games: the text of a recording read and written, and a game recorded with the
// recording window on the headless desktop replaying to the outcome it was recorded with.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/HeadlessReplay.h"
#include "shell/RecordingWindow.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;

TEST(RecordingText, ReadsWhatItWrites) {
    Recording r;
    r.skill = 2;
    r.level = 7;
    r.seed = 4000000000u;
    r.keys = {{0, true, 39}, {12, false, 39}, {12, true, 'D'}, {40, true, 17}, {41, true, 190}};
    r.closeTick = 90;
    r.hasExpect = true;
    r.expectsWin = true;
    r.expect = {8, 120, 2, true};
    r.remarks = {"made by hand"};
    Recording back;
    std::istringstream in(r.text());
    std::string error;
    ASSERT_TRUE(back.parse(in, error)) << error;
    EXPECT_EQ(back.text(), r.text());
    EXPECT_EQ(back.skill, 2);
    EXPECT_EQ(back.seed, 4000000000u);
    ASSERT_EQ(back.keys.size(), 5u);
    EXPECT_EQ(back.keys[4].code, 190);
    EXPECT_EQ(back.expect, r.expect);
}

TEST(RecordingText, OlderReplaysReadWithTheDefaultStart) {
    std::istringstream in(
        "# a comment\nexpect level 2 score 120 lives 3\n10 down Right\n"
        "75 up 39\n600 close\n");
    Recording r;
    std::string error;
    ASSERT_TRUE(r.parse(in, error)) << error;
    EXPECT_EQ(r.skill, 0);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.seed, 1u);
    EXPECT_FALSE(r.expectsWin);
    ASSERT_EQ(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[1].code, 39);
    EXPECT_FALSE(r.keys[1].down);
    EXPECT_EQ(r.closeTick, 600);
}

TEST(RecordingText, RejectsWhatItCannotPlay) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 down Right\n", "the recording never closes the window"},
        {"skill 3\n5 close\n", "line 1: the skill is 0, 1 or 2"},
        {"level 0\n5 close\n", "line 1: levels are numbered from 1"},
        {"seed -1\n5 close\n", "line 1: the seed is 0 to 4294967295"},
        {"seed\n5 close\n", "line 1: a number must follow seed"},
        {"10 down Right\n5 up Right\n20 close\n", "line 2: the ticks must not go back"},
        {"10 press Right\n20 close\n", "line 1: down, up or close must follow the tick"},
        {"10 down Banana\n20 close\n", "line 1: unknown key 'Banana'"},
        {"10 down\n20 close\n", "line 1: a key must follow down"},
        {"jump\n", "line 1: a tick, skill, level, seed or expect line was expected"},
        {"expect level 2 speed 3\n5 close\n", "line 1: unknown outcome 'speed'"},
        {"5 close\n6 down Right\n", "line 2: nothing may follow the close"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        Recording r;
        std::string error;
        EXPECT_FALSE(r.parse(in, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(RecordingText, KeyNamesRoundTrip) {
    for (int code : {8,  9,  13, 16, 17, 19, 27, 32, 35, 36,  37,  38,  39,
                     40, 45, 46, 48, 57, 65, 68, 70, 90, 112, 113, 186, 255})
        EXPECT_EQ(Recording::keyCode(Recording::keyName(code)), code) << code;
    EXPECT_EQ(Recording::keyCode("d"), 'D');
    EXPECT_EQ(Recording::keyCode("vk300"), -1);
    EXPECT_EQ(Recording::keyCode("7"), '7');
}

TEST(RecordingText, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const fs::path dir = fs::temp_directory_path() / ("grubler_rec_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "game.txt";
    { std::ofstream(file) << "old\n"; }
    Recording r;
    r.closeTick = 3;
    std::string error;
    ASSERT_TRUE(r.write(file.string(), error)) << error;
    Recording back;
    ASSERT_TRUE(back.read(file.string(), error)) << error;
    EXPECT_EQ(back.closeTick, 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    EXPECT_FALSE(r.write((dir / "missing" / "game.txt").string(), error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

// A data directory of the test's own with the built game data, so that state.dat lands there.
class RecordedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("grubler_recgame_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!fs::exists(fs::path(GRUBLER_BUILD_DIR) / "Params.dat"))
            GTEST_SKIP() << "the game data is not built";
        for (const auto& entry : fs::directory_iterator(GRUBLER_BUILD_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "CLP" || name == "Params.dat" || entry.path().extension() == ".wav")
                fs::create_symlink(entry.path(), dir / name);
        }
        setDataDirectory(dir.string() + "/");
    }
    void TearDown() override {
        setDataDirectory("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(RecordedGame, ARecordedGameReplaysToTheSameOutcome) {
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    const std::string path = (dir / "game.txt").string();
    // The player's keys, at the clock times they are pressed: the first level won on Novice,
    // then a walk into the next level's monster.
    const struct {
        int second100;  // hundredths of a second after start-up
        bool down;
        int code;
    } keys[] = {
        {150, true, platform::vk::Right},
        {280, false, platform::vk::Right},
        {310, true, 'D'},
        {570, false, 'D'},
        {710, true, 'F'},
        {970, false, 'F'},
        {1030, true, platform::vk::Right},
        {1130, false, platform::vk::Right},
        {1400, true, platform::vk::Left},
        {1700, false, platform::vk::Left},
    };
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* { return new ORecordingWindow(path); };
    // Keys reach the game window once it exists: it is the second window of the desktop.
    for (const auto& k : keys) {
        platform::Message m;
        m.type = k.down ? platform::MessageType::KeyDown : platform::MessageType::KeyUp;
        m.code = k.code;
        m.window = 2;
        desktop->injectAt(1000 + 10u * k.second100, m);
    }
    platform::Message close;
    close.type = platform::MessageType::Close;
    close.window = 2;
    desktop->injectAt(1000 + 10u * 2000, close);
    ASSERT_EQ(runProgram(windows), 0);
    ASSERT_TRUE(desktop->messageBoxes().empty()) << desktop->messageBoxes().front().text;

    Recording recorded;
    std::string error;
    ASSERT_TRUE(recorded.read(path, error)) << error;
    EXPECT_EQ(recorded.keys.size(), std::size(keys));
    EXPECT_TRUE(recorded.hasExpect);
    EXPECT_TRUE(recorded.expect.won) << recorded.text();
    EXPECT_TRUE(fs::exists(dir / "state.dat"));

    const HeadlessReplayResult replay = playRecordingHeadless(recorded);
    ASSERT_TRUE(replay.ran) << replay.error;
    EXPECT_EQ(replay.outcome, recorded.expect) << recorded.text();
    EXPECT_EQ(replay.ticks, recorded.closeTick);
}

TEST_F(RecordedGame, ARecordingThatCannotBeWrittenEndsTheGameWithAnError) {
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    const std::string path = (dir / "game.txt").string();
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* {
        // Something that is no file of the game's takes the name while the game is played.
        ::mkfifo(path.c_str(), 0600);
        return new ORecordingWindow(path);
    };
    platform::Message close;
    close.type = platform::MessageType::Close;
    close.window = 2;
    desktop->injectAt(1000 + 3000, close);
    testing::internal::CaptureStderr();
    const int code = runProgram(windows);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("grubler: the recording was not written: " + path + " is a FIFO"),
              std::string::npos)
        << said;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
    EXPECT_TRUE(fs::exists(dir / "state.dat")) << "the game itself is saved";
}

}  // namespace
