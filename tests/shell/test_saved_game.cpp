// The saved game: its payload text, the position rules at quitting, and reading files that
// are missing, damaged, empty or short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataFile.h"
#include "shell/SavedGame.h"

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path =
            std::filesystem::temp_directory_path() /
            ("grubler_saved_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

SavedGame values(int skill, int sound, int ds, int autosave, int level, int score, int lives) {
    SavedGame g;
    g.skill = skill;
    g.soundOn = sound;
    g.directSoundOn = ds;
    g.autosave = autosave;
    g.levelIndex = level;
    g.levelStartScore = score;
    g.lives = lives;
    return g;
}

void expectValues(const SavedGame& g, const SavedGame& want) {
    EXPECT_EQ(g.skill, want.skill);
    EXPECT_EQ(g.soundOn, want.soundOn);
    EXPECT_EQ(g.directSoundOn, want.directSoundOn);
    EXPECT_EQ(g.autosave, want.autosave);
    EXPECT_EQ(g.levelIndex, want.levelIndex);
    EXPECT_EQ(g.levelStartScore, want.levelStartScore);
    EXPECT_EQ(g.lives, want.lives);
}

TEST(SavedGamePayload, SevenTabEndedNumbersInFileOrder) {
    EXPECT_EQ(values(1, 1, 0, 1, 4, 2350, 2).encode(), "1\t1\t0\t1\t4\t2350\t2\t");
    EXPECT_EQ(values(0, 0, 1, 1, 2, -15, 1).encode(), "0\t0\t1\t1\t2\t-15\t1\t");
}

TEST(SavedGamePayload, AutosaveOffWritesNothing) {
    EXPECT_EQ(values(2, 1, 1, 0, 7, 900, 2).encode(), "");
}

TEST(SavedGamePosition, QuittingRules) {
    struct Case {
        const char* what;
        int level, score, lives;
        bool gameOver;
        int wantLevel, wantScore, wantLives;
    } cases[] = {
        {"first level always resumes with three lives", 0, 0, 1, false, 0, 0, 3},
        {"middle of a later level keeps its start", 4, 2350, 2, false, 4, 2350, 2},
        {"after GAME OVER a fresh game follows", 6, 0, 0, true, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SavedGame g;
        g.setPosition(c.level, c.score, c.lives, c.gameOver);
        EXPECT_EQ(g.levelIndex, c.wantLevel) << c.what;
        EXPECT_EQ(g.levelStartScore, c.wantScore) << c.what;
        EXPECT_EQ(g.lives, c.wantLives) << c.what;
    }
}

TEST(SavedGamePayload, DecodeReadsFieldsLikeTheCLibrary) {
    struct Case {
        const char* payload;
        SavedGame want;
    } cases[] = {
        {"1\t1\t0\t1\t4\t2350\t2\t", values(1, 1, 0, 1, 4, 2350, 2)},
        // a short payload changes only the values it holds
        {"2\t0\t", values(2, 0, 0, 1, 0, 0, 3)},
        // empty fields leave their values; the last field needs no TAB
        {"\t\t\t\t3\t\t1", values(0, 1, 0, 1, 3, 0, 1)},
        // any non-zero flag reads as 1; a field without digits reads as 0
        {"1\t7\t-2\tyes\t12abc\t-40\t2\t", values(1, 1, 1, 0, 12, -40, 2)},
        {" 2\t+1\t0\t1\t9\t99999999999\t3\t", values(2, 1, 0, 1, 9, 2147483647, 3)},
    };
    for (const auto& c : cases) {
        SavedGame g;
        g.decode(c.payload);
        SCOPED_TRACE(c.payload);
        expectValues(g, c.want);
    }
}

TEST(SavedGameFile, RoundTripThroughTheEnvelope) {
    TempDir dir;
    SavedGame out = values(2, 0, 1, 1, 5, 1200, 1);
    out.save(dir.file("state.dat"));
    SavedGame in;
    EXPECT_TRUE(in.load(dir.file("state.dat")));
    expectValues(in, out);
}

TEST(SavedGameFile, UnreadableFilesSwitchAutosaveOffAndChangeNothingElse) {
    TempDir dir;
    { std::ofstream(dir.file("garbage.dat"), std::ios::binary) << "not an enciphered file at all"; }
    writeDataFile(dir.file("empty.dat"), "");
    SavedGame written = values(1, 1, 0, 1, 3, 500, 2);
    written.save(dir.file("damaged.dat"));
    {
        std::fstream f(dir.file("damaged.dat"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(3);
        f.put('\x5a');
    }
    for (const char* name : {"garbage.dat", "empty.dat", "damaged.dat"}) {
        SavedGame g = values(1, 0, 1, 1, 2, 70, 2);
        EXPECT_FALSE(g.load(dir.file(name))) << name;
        expectValues(g, values(1, 0, 1, 0, 2, 70, 2));
    }
}

TEST(SavedGameFile, FirstRunKeepsTheDefaultsWithAutosaveOn) {
    TempDir dir;
    SavedGame g;
    EXPECT_FALSE(g.load(dir.file("state.dat")));
    expectValues(g, values(0, 1, 0, 1, 0, 0, 3));
}

TEST(SavedGameFile, AutosaveOffLeavesAFileThatStartsAFreshGame) {
    TempDir dir;
    values(2, 0, 1, 0, 5, 1200, 1).save(dir.file("state.dat"));
    SavedGame next;
    EXPECT_FALSE(next.load(dir.file("state.dat")));
    expectValues(next, values(0, 1, 0, 0, 0, 0, 3));
}

}  // namespace
