// Recorded games: the text of a recording read and written, and a game recorded with the
// recording window on the headless desktop replaying to the outcome it was recorded with.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "actors/Grubler.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OClip.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/Banner.h"
#include "shell/Game.h"
#include "shell/HeadlessReplay.h"
#include "shell/PlayNotices.h"
#include "shell/RecordingWindow.h"
#include "shell/ReplayWindow.h"
#include "shell/SavedGame.h"
#include "shell/Settings.h"
#include "tests/support/ScratchFolder.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"
#include "world/TickCommand.h"

namespace {

namespace fs = std::filesystem;

TEST(RecordingText, ReadsWhatItWrites) {
    Recording r;
    r.skill = 2;
    r.level = 7;
    r.seed = 4000000000u;
    r.score = 270;
    r.lives = 2;
    r.speed = 50;
    r.keys = {{0, true, 39}, {12, false, 39}, {12, true, 'D'}, {40, true, 17}, {41, true, 190}};
    // A click and its question's answer between the keys of tick 12, and two at the end.
    r.actions = {{12, Recording::Action::button, "help", 1, -1, 2},
                 {12, Recording::Action::answer, "help", 1, -1, 2},
                 {41, Recording::Action::button, "options", 1, -1, 5},
                 {41, Recording::Action::answer, "options", 0, 1, 5}};
    r.closeTick = 90;
    r.hasExpect = true;
    r.expectsWin = true;
    r.expect = {8, 120, 2, true};
    r.remarks = {"made by hand"};
    r.packHash = "0123456789abcdef";
    r.packName = "Deep Mines";
    Recording back;
    std::istringstream in(r.text());
    std::string error;
    ASSERT_TRUE(back.parse(in, error)) << error;
    EXPECT_EQ(back.text(), r.text());
    EXPECT_EQ(back.version, Recording::kKeysVersion) << "keys are written in the second version";
    EXPECT_EQ(back.skill, 2);
    EXPECT_EQ(back.seed, 4000000000u);
    EXPECT_EQ(back.score, 270);
    EXPECT_EQ(back.lives, 2);
    EXPECT_EQ(back.speed, 50);
    EXPECT_FALSE(back.resumed()) << "its start is whole";
    ASSERT_EQ(back.keys.size(), 5u);
    EXPECT_EQ(back.keys[4].code, 190);
    EXPECT_EQ(back.actions, r.actions);
    EXPECT_EQ(back.expect, r.expect);
    EXPECT_NE(r.text().find("12 up Right\n12 button help\n12 answer help 1\n12 down D\n"),
              std::string::npos)
        << r.text();
    EXPECT_EQ(back.packHash, "0123456789abcdef");
    EXPECT_EQ(back.packName, "Deep Mines");
}

TEST(RecordingText, FirstVersionReadsAsItWas) {
    // Without a version line: keys only, a game that starts with 0 points and 3 lives.
    std::istringstream in(
        "# a comment\nskill 1\nlevel 4\nseed 7\nexpect level 2 score 120 lives 3\n"
        "10 down Right\n75 up 39\n600 close\n");
    Recording r;
    std::string error;
    ASSERT_TRUE(r.parse(in, error)) << error;
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(r.skill, 1);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.seed, 7u);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.lives, 3);
    EXPECT_EQ(r.speed, 100) << "older recordings were played at the full pace";
    EXPECT_TRUE(r.resumed()) << "past the first level, its points and lives are not known";
    EXPECT_FALSE(r.expectsWin);
    ASSERT_EQ(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[1].code, 39);
    EXPECT_FALSE(r.keys[1].down);
    EXPECT_EQ(r.closeTick, 600);

    std::istringstream first("skill 0\nseed 1\n5 close\n");
    ASSERT_TRUE(r.parse(first, error)) << error;
    EXPECT_EQ(r.level, 1) << "the first version may leave the level out";
    EXPECT_FALSE(r.resumed());
}

TEST(RecordingText, TheNewestVersionReadsWhatItWrites) {
    Recording r;
    r.version = Recording::kNewestVersion;
    r.skill = 1;
    r.level = 4;
    r.seed = 99;
    r.score = 270;
    r.lives = 2;
    r.commands = {{10, TickCommand::kWalkRight, TickCommand::kWalkRight, 0},
                  {12, TickCommand::kWalkRight | TickCommand::kDig, TickCommand::kDig, 0},
                  {40, 0, TickCommand::kFill,
                   TickCommand::kWalkRight | TickCommand::kDig | TickCommand::kFill}};
    // A request and its question's answer before the command of tick 12, a click after it.
    r.actions = {{12, Recording::Action::request, "newgame", 1, -1, 1},
                 {12, Recording::Action::answer, "newgame", 1, -1, 1},
                 {12, Recording::Action::button, "options", 1, -1, 2},
                 {12, Recording::Action::answer, "options", 0, 2, 2}};
    r.closeTick = 90;
    r.hasExpect = true;
    r.expectsWin = true;
    r.expect = {1, 0, 3, false};
    const std::string text = r.text();
    EXPECT_NE(text.find("version 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("10 hero held right pressed right\n"
                        "12 request newgame\n"
                        "12 answer newgame no\n"
                        "12 hero held right,dig pressed dig\n"
                        "12 button options\n"
                        "12 answer options yes skill 2\n"
                        "40 hero held none pressed fill released right,dig,fill\n"
                        "90 close\n"),
              std::string::npos)
        << text;
    Recording back;
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(back.parse(in, error)) << error;
    EXPECT_EQ(back.version, 3);
    EXPECT_EQ(back.commands, r.commands);
    EXPECT_EQ(back.actions, r.actions);
    EXPECT_TRUE(back.keys.empty());
    EXPECT_EQ(back.text(), text);
    EXPECT_FALSE(back.resumed()) << "its start is whole";
}

// Good and bad recordings of the newest and the older versions: what they read as, or the
// line and the fault that stops them.
TEST(RecordingText, FormatCases) {
    static const char kJunk[] = "4 \x01\xff\0hero\n20 close\n";
    const std::string start3 = "version 3\nskill 0\nlevel 2\nseed 5\nscore 40\nlives 2\n";
    const struct {
        const char* name;
        std::string text;
        std::string error;  // empty: reads
    } cases[] = {
        {"good new", start3 + "4 hero held left pressed left\n9 hero held none\n20 close\n", ""},
        {"good new, nothing but the end", start3 + "20 close\n", ""},
        {"good old", "skill 0\nseed 5\n4 down Left\n9 up Left\n20 close\n", ""},
        {"good second version", "version 2\nskill 0\nlevel 1\nseed 5\n4 down Left\n20 close\n", ""},
        {"missing skill", "version 3\nlevel 1\nseed 5\n4 hero held left\n20 close\n",
         "line 4: the recording names no skill (a \"skill\" line before the ticks)"},
        {"missing seed", "version 3\nskill 1\nlevel 1\n\n4 hero held left\n20 close\n",
         "line 5: the recording names no seed (a \"seed\" line before the ticks)"},
        {"missing seed at the end", "version 3\nskill 1\nlevel 1\n",
         "line 3: the recording names no seed (a \"seed\" line before the ticks)"},
        {"unknown version", "version 9\nskill 0\n",
         "line 1: version 9 is newer than this game reads (3)"},
        {"no version number", "version three\n", "line 1: a version number must follow version"},
        {"huge tick", start3 + "10000001 close\n",
         "line 7: the tick 10000001 is past the longest game a recording holds (10000000 ticks)"},
        {"number past any", start3 + "99999999999999999999 close\n",
         "line 7: a tick, skill, level, seed, score, lives or expect line was expected"},
        {"huge seed", "version 3\nskill 0\nseed 4294967296\n",
         "line 3: the seed is 0 to 4294967295"},
        {"huge score", start3 + "score 1000000000\n", "line 7: the score is 0 to 999999999"},
        {"negative tick", start3 + "-4 close\n",
         "line 7: a tick, skill, level, seed, score, lives or expect line was expected"},
        {"keys in the newest version", start3 + "4 down Left\n20 close\n",
         "line 7: hero, request, button, answer or close must follow the tick"},
        {"commands in an old version", "skill 0\nseed 5\n4 hero held left\n20 close\n",
         "line 3: down, up or close must follow the tick"},
        {"unknown intent", start3 + "4 hero held left,jump\n20 close\n",
         "line 7: unknown or repeated intent 'jump'"},
        {"an intent twice", start3 + "4 hero held left,left\n20 close\n",
         "line 7: unknown or repeated intent 'left'"},
        {"truncated command", start3 + "4 hero held\n20 close\n",
         "line 7: intents must follow held"},
        {"nothing held named", start3 + "4 hero pressed left\n20 close\n",
         "line 7: a hero line names the intents held (\"held none\": none)"},
        {"a part twice", start3 + "4 hero held left held right\n20 close\n",
         "line 7: the hero's command names held twice"},
        {"unknown part", start3 + "4 hero held left tapped right\n20 close\n",
         "line 7: unknown part of the hero's command 'tapped'"},
        {"two commands a tick", start3 + "4 hero held left\n4 hero held none\n20 close\n",
         "line 8: a tick has one hero line"},
        {"unknown request", start3 + "4 request jump\n20 close\n",
         "line 7: unknown request 'jump'"},
        {"old answer in the newest version", start3 + "4 answer quit 0\n20 close\n",
         "line 7: yes or no must follow the question"},
        {"more after the line", start3 + "4 request pause now\n20 close\n",
         "line 7: 'now' after the end of the line"},
        {"more after the close", start3 + "20 close please\n",
         "line 7: 'please' after the end of the line"},
        {"binary junk", start3 + std::string(kJunk, sizeof kJunk - 1),
         "line 7: hero, request, button, answer or close must follow the tick"},
        {"no end", start3 + "4 hero held left\n", "the recording never closes the window"},
        {"an end without its level", start3 + "expect score 5\n20 close\n",
         "line 7: an expect line names the level reached"},
        {"lives past any game", start3 + "expect level 2 lives 7\n20 close\n",
         "line 7: a game has 0 to 3 lives"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        Recording r;
        std::string error;
        EXPECT_EQ(r.parse(in, error), c.error.empty()) << error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(RecordingText, RefusesAFileTooLargeToBeARecording) {
    const testsupport::ScratchFolder scratch("grubler_rec_large");
    const fs::path file = fs::path(scratch) / "huge.txt";
    {
        std::ofstream out(file);
        out << "version 3\nskill 0\nlevel 1\nseed 1\n";
        const std::string line = "5 request pause\n";
        for (size_t written = 0; written < (size_t(5) << 20); written += line.size()) out << line;
        out << "6 close\n";
    }
    Recording r;
    std::string error;
    EXPECT_FALSE(r.read(file.string(), error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

TEST(RecordingText, RejectsWhatItCannotPlay) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"skill 0\nseed 1\n10 down Right\n", "the recording never closes the window"},
        {"skill 3\n5 close\n", "line 1: the skill is 0, 1 or 2"},
        {"level 0\n5 close\n", "line 1: levels are numbered from 1"},
        {"seed -1\n5 close\n", "line 1: the seed is 0 to 4294967295"},
        {"seed\n5 close\n", "line 1: a number must follow seed"},
        {"skill 0\nseed 1\n10 down Right\n5 up Right\n20 close\n",
         "line 4: the ticks must not go back"},
        {"skill 0\nseed 1\n10 press Right\n20 close\n",
         "line 3: down, up or close must follow the tick"},
        {"skill 0\nseed 1\n10 down Banana\n20 close\n", "line 3: unknown key 'Banana'"},
        {"skill 0\nseed 1\n10 down\n20 close\n", "line 3: a key must follow down"},
        {"jump\n", "line 1: a tick, skill, level, seed or expect line was expected"},
        {"expect level 2 speed 3\n5 close\n", "line 1: unknown outcome 'speed'"},
        {"skill 0\nseed 1\n5 close\n6 down Right\n", "line 4: nothing may follow the close"},
        // The start is never guessed: the skill and the seed are named, in both versions.
        {"seed 1\nexpect level 2\n10 down Right\n20 close\n",
         "line 3: the recording names no skill (a \"skill\" line before the ticks)"},
        {"skill 2\n\n10 down Right\n20 close\n",
         "line 3: the recording names no seed (a \"seed\" line before the ticks)"},
        {"version 2\nskill 0\nlevel 1\n5 close\n",
         "line 4: the recording names no seed (a \"seed\" line before the ticks)"},
        {"version 2\nskill 0\nseed 1\n5 close\n",
         "line 4: the recording names no level (a \"level\" line before the ticks)"},
        {"skill 0\n", "line 1: the recording names no seed (a \"seed\" line before the ticks)"},
        {"skill 0\nseed 1\n5 down Right\nskill 1\n9 close\n",
         "line 4: the start (skill) must come before the ticks"},
        // Only the second version has points, lives, buttons and answers.
        {"skill 0\nseed 1\nscore 10\n5 close\n",
         "line 3: a tick, skill, level, seed or expect line was expected"},
        {"skill 0\nseed 1\n5 button help\n9 close\n",
         "line 3: down, up or close must follow the tick"},
        {"version 4\n", "line 1: version 4 is newer than this game reads (3)"},
        {"skill 0\nversion 2\n", "line 2: the version line must come first"},
        {"version 2\nskill 0\nlevel 1\nseed 1\nlives 4\n5 close\n",
         "line 5: a game starts with 1, 2 or 3 lives"},
        {"version 2\nskill 0\nlevel 1\nseed 1\nspeed 60\n5 close\n",
         "line 5: the speed is 100, 75 or 50"},
        {"version 2\nskill 0\nlevel 1\nseed 1\nspeed\n5 close\n",
         "line 5: a number must follow speed"},
        {"version 2\nskill 0\nlevel 1\nseed 1\n5 down Right\nspeed 50\n9 close\n",
         "line 6: the start (speed) must come before the ticks"},
        {"skill 0\nseed 1\nspeed 50\n5 close\n",
         "line 3: a tick, skill, level, seed or expect line was expected"},
        {"version 2\nskill 0\nlevel 1\nseed 1\n5 button jump\n9 close\n",
         "line 5: unknown button 'jump'"},
        {"version 2\nskill 0\nlevel 1\nseed 1\n5 answer why 0\n9 close\n",
         "line 5: unknown question 'why'"},
        {"version 2\nskill 0\nlevel 1\nseed 1\n5 answer quit 2\n9 close\n",
         "line 5: 0 (yes) or 1 (no) must follow the question"},
        {"version 2\nskill 0\nlevel 1\nseed 1\n5 answer quit 0 skill 1\n9 close\n",
         "line 5: unknown part of the answer 'skill'"},
        {"version 2\nskill 0\nlevel 1\nseed 1\n5 answer options 0 skill 5\n9 close\n",
         "line 5: the skill is 0, 1 or 2"},
        {"pack 0123 mine\nskill 0\nseed 1\n5 close\n",
         "line 1: a pack line names the hash of its levels (16 hex digits)"},
        {"pack 0123456789abcdef\nskill 0\nseed 1\n5 close\n",
         "line 1: a pack line ends with the name of the pack"},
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
    // Goes from code to name and back, so a name shared by two of these codes would fail for at
    // least one of them.
    for (int code : {8,  9,  13, 16, 17, 19, 27, 32, 35, 36,  37,  38,  39,
                     40, 45, 46, 48, 57, 65, 68, 70, 90, 112, 113, 186, 255})
        EXPECT_EQ(Recording::keyCode(Recording::keyName(code)), code) << code;
    // Letters are read in either case, a code too large for a key gives -1, and a lone digit means
    // the key with that digit: "7" gives 55, not 7.
    EXPECT_EQ(Recording::keyCode("d"), 'D');
    EXPECT_EQ(Recording::keyCode("vk300"), -1);
    EXPECT_EQ(Recording::keyCode("7"), '7');
}

TEST(RecordingText, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const testsupport::ScratchFolder scratch("grubler_rec");
    const fs::path& dir = scratch;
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
}

// A data directory of the test's own with the built game data, so that state.dat lands there.
class RecordedGame : public ::testing::Test {
  protected:
    // Links the game data instead of copying it, and picks entries by name so that a state.dat in
    // the build directory is not carried over. Skipping returns from here before the data
    // directory is changed, but TearDown still runs, so dir is set first.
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
        // Removes the links themselves; the build files they point to stay.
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
    EXPECT_EQ(recorded.version, Recording::kNewestVersion);
    EXPECT_TRUE(recorded.keys.empty()) << "the hero's commands, not the keys";
    // Each key's press and release changes the command; a press is held until its release.
    ASSERT_EQ(recorded.commands.size(), std::size(keys)) << recorded.text();
    EXPECT_EQ(recorded.commands[0].held, TickCommand::kWalkRight);
    EXPECT_EQ(recorded.commands[0].pressed, TickCommand::kWalkRight);
    EXPECT_EQ(recorded.commands[1].held, 0);
    EXPECT_EQ(recorded.commands[1].released, TickCommand::kWalkRight);
    EXPECT_TRUE(recorded.hasExpect);
    EXPECT_TRUE(recorded.expect.won) << recorded.text();
    EXPECT_TRUE(fs::exists(dir / "state.dat"));

    const HeadlessReplayResult replay = playRecordingHeadless(recorded);
    ASSERT_TRUE(replay.ran) << replay.error;
    EXPECT_EQ(replay.outcome, recorded.expect) << recorded.text();
    EXPECT_EQ(replay.ticks, recorded.closeTick);
    // The replay stepped the hero with the recorded command at every tick.
    EXPECT_EQ(replay.played.commands, recorded.commands);
    EXPECT_EQ(replay.played.text(), recorded.text());
}

// A game recorded at a slower speed notes it; its ticks came further apart, so ten seconds
// of the clock hold half the ticks, and played back it reaches its recorded end.
TEST_F(RecordedGame, AGameRecordedAtHalfSpeedNotesItAndKeepsItsEnd) {
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    Settings::current().speed = 50;
    const struct Restore {
        ~Restore() { Settings::current().speed = 100; }
    } restore;
    const std::string path = (dir / "slow.txt").string();
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* { return new ORecordingWindow(path); };
    const struct {
        uint32_t ms;
        bool down;
        int code;
    } input[] = {{3000, true, platform::vk::Right}, {4000, false, platform::vk::Right}};
    for (const auto& k : input) {
        platform::Message m;
        m.type = k.down ? platform::MessageType::KeyDown : platform::MessageType::KeyUp;
        m.code = k.code;
        m.window = 2;
        desktop->injectAt(k.ms, m);
    }
    platform::Message close;
    close.type = platform::MessageType::Close;
    close.window = 2;
    desktop->injectAt(12000, close);
    ASSERT_EQ(runProgram(windows), 0);

    Recording recorded;
    std::string error;
    ASSERT_TRUE(recorded.read(path, error)) << error;
    EXPECT_EQ(recorded.speed, 50);
    ASSERT_EQ(recorded.commands.size(), 2u) << recorded.text();
    // A second of the clock between the key's press and release is 25 ticks at half speed.
    EXPECT_NEAR(recorded.commands[1].tick - recorded.commands[0].tick, 25, 1);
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

// Input of the player for a recorded game, at hundredths of a second after start-up, to the
// game window (the desktop's second window) or to the question it opened over itself (the
// third).
struct Input {
    int second100;
    platform::MessageType type;
    int code = 0;  // a key, or the mouse button
    int window = 2;
    int x = 0, y = 0;
};
constexpr auto kDown = platform::MessageType::KeyDown;
constexpr auto kUp = platform::MessageType::KeyUp;

// Plays a game with the recording window, the input given at its times and the window closed
// by the desktop at `closeAt` (hundredths) unless the game closed itself; the recording made.
Recording recordGame(const fs::path& dir, const std::vector<Input>& input, int closeAt) {
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    const std::string path = (dir / "game.txt").string();
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* { return new ORecordingWindow(path); };
    for (const Input& in : input) {
        platform::Message m;
        m.type = in.type;
        m.code = in.code;
        m.window = static_cast<platform::WindowId>(in.window);
        m.x = in.x;
        m.y = in.y;
        desktop->injectAt(1000 + 10u * in.second100, m);
    }
    platform::Message close;
    close.type = platform::MessageType::Close;
    close.window = 2;
    desktop->injectAt(1000 + 10u * closeAt, close);
    EXPECT_EQ(runProgram(windows), 0);
    EXPECT_TRUE(desktop->messageBoxes().empty()) << desktop->messageBoxes().front().text;
    Recording recorded;
    std::string error;
    EXPECT_TRUE(recorded.read(path, error)) << error;
    return recorded;
}

// A resumed game: the saved game puts the player on level 2 with 270 points and 2 lives.
void saveResumedGame() {
    SavedGame saved;
    saved.setPosition(1, 270, 2, false);
    saved.save(OGameWindow::savedGamePath());
}

using Questions = std::vector<std::pair<std::string, int>>;

TEST_F(RecordedGame, AResumedGameReplaysFromItsPointsAndLives) {
    saveResumedGame();
    const Recording recorded =
        recordGame(dir, {{150, kDown, platform::vk::Left}, {200, kUp, platform::vk::Left}}, 400);
    EXPECT_EQ(recorded.level, 2);
    EXPECT_EQ(recorded.score, 270);
    EXPECT_EQ(recorded.lives, 2);
    EXPECT_EQ(recorded.expect, (Recording::Outcome{2, 270, 2, false})) << recorded.text();
    const HeadlessReplayResult replay = playRecordingHeadless(recorded);
    ASSERT_TRUE(replay.ran) << replay.error;
    EXPECT_EQ(replay.outcome, recorded.expect);
    EXPECT_EQ(replay.ticks, recorded.closeTick);

    // The replay starts with the resumed game's points and lives, as the game did.
    ASSERT_FALSE(replay.played.commands.empty());
    EXPECT_EQ(replay.played.score, 270);
    EXPECT_EQ(replay.played.lives, 2);
    EXPECT_EQ(replay.played.text(), recorded.text());

    // The same game in the first version's text, which knows no points or lives: it plays as
    // it always did, from a fresh game's, and says it was resumed.
    ASSERT_EQ(recorded.commands.size(), 2u) << recorded.text();
    const std::string text = "skill 0\nlevel 2\nseed " + std::to_string(recorded.seed) + "\n" +
                             std::to_string(recorded.commands[0].tick) + " down Left\n" +
                             std::to_string(recorded.commands[1].tick) + " up Left\n" +
                             std::to_string(recorded.closeTick) + " close\n";
    Recording old;
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(old.parse(in, error)) << error;
    EXPECT_TRUE(old.resumed());
    const HeadlessReplayResult oldReplay = playRecordingHeadless(old);
    ASSERT_TRUE(oldReplay.ran) << oldReplay.error;
    EXPECT_EQ(oldReplay.outcome, (Recording::Outcome{2, 0, 3, false}));
}

TEST_F(RecordedGame, TheAnswersToTheGamesQuestionsArePlayedBack) {
    const struct {
        const char* name;
        std::vector<Input> input;
        Questions questions;
        Recording::Outcome outcome;  // with the resumed game of level 2, 270 points, 2 lives
    } cases[] = {
        // F2 with a game under way asks; OK starts the new game at level 1 ...
        {"new game, yes",
         {{150, kDown, platform::vk::Left},
          {170, kUp, platform::vk::Left},
          {200, kDown, platform::vk::F2},
          {250, kDown, platform::vk::Return, 3},
          {251, kUp, platform::vk::Return, 3}},
         {{"newgame", 0}},
         {1, 0, 3, false}},
        // ... Escape keeps the game, paused, and a game key goes on with it.
        {"new game, no",
         {{150, kDown, platform::vk::Left},
          {170, kUp, platform::vk::Left},
          {200, kDown, platform::vk::F2},
          {250, kDown, platform::vk::Escape, 3},
          {300, kDown, platform::vk::Left},
          {320, kUp, platform::vk::Left}},
         {{"newgame", 1}},
         {2, 270, 2, false}},
        // F1 during play shows the help page; Escape closes it and the game goes on.
        {"help, then Escape",
         {{150, kDown, platform::vk::Left},
          {200, kDown, platform::vk::F1},
          {260, kDown, platform::vk::Escape, 3},
          {300, kUp, platform::vk::Left},
          {320, kDown, platform::vk::Left},
          {340, kUp, platform::vk::Left}},
         {{"help", 1}},
         {2, 270, 2, false}},
        // The close button asks "Are you sure?": Cancel plays on, OK ends the recording. The
        // replay shows the first question and ends without the last.
        {"quit, no, then yes",
         {{150, kDown, platform::vk::Left},
          {170, kUp, platform::vk::Left},
          {199, platform::MessageType::MouseMove, 0, 2, 790, 8},
          {200, platform::MessageType::MouseDown, 1, 2, 790, 8},
          {201, platform::MessageType::MouseUp, 1, 2, 790, 8},
          {250, kDown, platform::vk::Escape, 3},
          {299, platform::MessageType::MouseMove, 0, 2, 790, 8},
          {300, platform::MessageType::MouseDown, 1, 2, 790, 8},
          {301, platform::MessageType::MouseUp, 1, 2, 790, 8},
          {350, kDown, platform::vk::Return, 4},
          {351, kUp, platform::vk::Return, 4}},
         {{"quit", 1}},
         {2, 270, 2, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveResumedGame();
        const Recording recorded = recordGame(dir, c.input, 500);
        EXPECT_EQ(recorded.expect, c.outcome) << recorded.text();
        const HeadlessReplayResult replay = playRecordingHeadless(recorded);
        ASSERT_TRUE(replay.ran) << replay.error << "\n" << recorded.text();
        EXPECT_EQ(replay.outcome, recorded.expect) << recorded.text();
        EXPECT_EQ(replay.ticks, recorded.closeTick);
        EXPECT_EQ(replay.questions, c.questions) << recorded.text();
        // The same commands, requests, clicks and answers at the same ticks: the recording
        // again.
        EXPECT_EQ(replay.played.text(), recorded.text());
    }
}

TEST_F(RecordedGame, FirstVersionRecordingsPlayThroughTheirQuestionsAndPastLongGames) {
    const struct {
        const char* name;
        const char* text;
        int ticks;
        Questions questions;
    } cases[] = {
        // The help page F1 opened is closed by the replay: the keys after it reach the game.
        {"F1, then Escape",
         "skill 0\nseed 1\n10 down Right\n20 down F1\n20 up F1\n40 up Right\n"
         "60 down Left\n70 up Left\n100 close\n",
         100,
         {{"help", 1}}},
        // "Start a new game?" that the recording does not answer is answered no, as Escape
        // answers it: the resumed game goes on.
        {"F2 in a resumed game",
         "skill 0\nlevel 2\nseed 1\n10 down F2\n10 up F2\n60 close\n",
         60,
         {{"newgame", 1}}},
        // A game far longer than ten minutes of ticks plays to its end.
        {"past tick 30,000", "skill 0\nseed 1\n10 down Pause\n30500 close\n", 30500, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording r;
        std::istringstream in(c.text);
        std::string error;
        ASSERT_TRUE(r.parse(in, error)) << error;
        const HeadlessReplayResult replay = playRecordingHeadless(r);
        ASSERT_TRUE(replay.ran) << replay.error;
        EXPECT_EQ(replay.ticks, c.ticks);
        EXPECT_EQ(replay.questions, c.questions);
    }
}

TEST_F(RecordedGame, WrittenRecordingsPlayTheirClicksAndAnswers) {
    // Resumed at level 2 with 50 points and 3 lives unless a case says otherwise.
    const std::string start = "version 2\nskill 0\nlevel 2\nseed 1\nscore 50\nlives 3\n";
    const struct {
        const char* name;
        std::string text;
        Recording::Outcome outcome;
        Questions questions;
    } cases[] = {
        {"a new game by its button",
         start + "10 down Left\n20 button new\n60 close\n",
         {1, 0, 3, false},
         {}},
        {"options kept with another skill: a new game",
         start + "10 button options\n10 answer options 0 skill 1\n60 close\n",
         {1, 0, 3, false},
         {{"options", 0}}},
        {"options cancelled: the game goes on",
         start + "10 button options\n10 answer options 1 skill 0\n60 close\n",
         {2, 50, 3, false},
         {{"options", 1}}},
        {"help by its button",
         start + "10 button help\n10 answer help 1\n60 close\n",
         {2, 50, 3, false},
         {{"help", 1}}},
        // The last life lost with points: GAME OVER, whose name entry a replay does not open.
        {"game over with points",
         "version 2\nskill 0\nlevel 1\nseed 1\nscore 100\nlives 1\n10 down Right\n400 up Right\n"
         "420 down Space\n430 up Space\n500 answer name 0\n600 close\n",
         {1, 100, 0, false},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording r;
        std::istringstream in(c.text);
        std::string error;
        ASSERT_TRUE(r.parse(in, error)) << error;
        const HeadlessReplayResult replay = playRecordingHeadless(r);
        ASSERT_TRUE(replay.ran) << replay.error;
        EXPECT_EQ(replay.outcome, c.outcome);
        EXPECT_EQ(replay.ticks, r.closeTick);
        EXPECT_EQ(replay.questions, c.questions);
    }
}

// A replay watched on the screen: the window stays a while after the recorded end. What it
// showed is kept by the test, since the window is deleted when the program ends.
struct Seen {
    double heroAtEnd = -1, heroAtClose = -2;
    int ticksAtEnd = -1, ticksAtClose = -2;
    std::vector<std::string> markerPlaying, markerAtClose;
    std::vector<Banner::Line> noticeAtClose;
    int livesAtClose = -1;
};

class WatchedReplay : public OReplayWindow {
  public:
    WatchedReplay(const Recording& r, int hold, Seen& seen) : OReplayWindow(r, hold), seen(seen) {
        whenFinished = [this](const OReplayWindow&) {
            this->seen.heroAtEnd =
                heroObject && heroObject->clip.exists() ? heroObject->clip.x : -1;
            this->seen.ticksAtEnd = ticksRun();
            this->seen.markerPlaying = markerLines();
        };
    }
    bool closeContents() override {
        seen.heroAtClose = heroObject && heroObject->clip.exists() ? heroObject->clip.x : -1;
        seen.ticksAtClose = ticksRun();
        seen.markerAtClose = markerLines();
        if (notices) seen.noticeAtClose = notices->banner.lines();
        seen.livesAtClose = world.livesLeft;
        return OReplayWindow::closeContents();
    }
    Seen& seen;
};

TEST_F(RecordedGame, AWatchedReplayIsMarkedAndStopsTheWorldAtTheRecordedEnd) {
    const struct {
        const char* text;
        std::vector<std::string> marker;
        int ticks = 60;
    } cases[] = {
        // The hero is walking when the recording ends.
        {"version 2\nskill 0\nlevel 2\nseed 1\nscore 50\nlives 3\n10 down Left\n60 close\n",
         {"REPLAY \x97 Escape ends it"}},
        // A first-version recording of a resumed game says so.
        {"skill 0\nlevel 2\nseed 1\n10 down Left\n60 close\n",
         {"REPLAY of a resumed game (from 0 points, 3 lives) \x97 Escape ends it"}},
        // The newest version, ending paused: the end invites nobody to press a key.
        {"version 3\nskill 0\nlevel 2\nseed 1\nscore 50\nlives 3\n"
         "10 hero held left pressed left\n40 request pause\n60 close\n",
         {"REPLAY \x97 Escape ends it"}},
        // Caught by the monster a few ticks before the life would be lost: it is not lost
        // while the end is on the screen.
        {"version 3\nskill 0\nlevel 1\nseed 1\nscore 0\nlives 3\n"
         "10 hero held right pressed right\n205 close\n",
         {"REPLAY \x97 Escape ends it"},
         205},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::installHeadlessBackend();
        gameValues = GameValues{};
        if (gameSpace) gameSpace->currentLevel = 0;
        Recording r;
        std::istringstream in(c.text);
        std::string error;
        ASSERT_TRUE(r.parse(in, error)) << error;
        Seen seen;
        ProgramWindows windows = gameProgramWindows();
        windows.makeGame = [&]() -> OWindow* { return new WatchedReplay(r, 100, seen); };
        ASSERT_EQ(runProgram(windows), 0);
        EXPECT_EQ(seen.markerPlaying, c.marker);
        ASSERT_FALSE(seen.markerAtClose.empty());
        EXPECT_NE(seen.markerAtClose[0].find("ends here"), std::string::npos);
        EXPECT_EQ(seen.ticksAtEnd, c.ticks);
        EXPECT_EQ(seen.ticksAtClose, c.ticks) << "no tick of the world after the recorded end";
        EXPECT_EQ(seen.livesAtClose, r.version >= 2 ? r.lives : 3) << "no life lost after it";
        EXPECT_GE(seen.heroAtEnd, 0);
        EXPECT_EQ(seen.heroAtClose, seen.heroAtEnd) << "the hero stands where the game ended";
        EXPECT_TRUE(seen.noticeAtClose.empty())
            << "the end shows " << (seen.noticeAtClose.empty() ? "" : seen.noticeAtClose[0].text);
    }
}

}  // namespace
