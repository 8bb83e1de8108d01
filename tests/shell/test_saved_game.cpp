// The saved game: its payload text, the position rules at quitting, and reading files that
// are missing, damaged, empty or short.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "data/DataFile.h"
#include "shell/SavedGame.h"

namespace {

// Checks SavedGame from its payload text up to whole files on disk. The payload and position tests
// work in memory, while the file tests save and load under a TempDir that is emptied when made and
// removed when it goes out of scope. Expected states are built with values() and compared field by
// field by expectValues(). The tests pin down which inputs make load() return false, what the
// fields hold afterwards, and what save() does with whatever already stands at its path.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The running test's name keeps the tests apart. current_test_info() is null outside a
        // running test, so a TempDir can only be made inside one, and two alive at once in the
        // same test would share a directory.
        path =
            std::filesystem::temp_directory_path() /
            ("grubler_saved_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that died before the destructor left behind. remove_all removes a
        // symbolic link itself and does not follow it, so links made by the tests never lead it
        // out of the directory.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

// The arguments stand in the payload's order. values(0, 1, 0, 1, 0, 0, 3) equals a newly made
// SavedGame, which the first-run test confirms.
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

// EXPECT rather than ASSERT, so one run reports each field that differs.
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
    // With autosave 0 the other six values are dropped as well. An empty payload is therefore the
    // mark of autosave being off, and load() reads it back that way.
    EXPECT_EQ(values(2, 1, 1, 0, 7, 900, 2).encode(), "");
}

// Level index 0 raises the lives from 1 to 3, level 4 keeps all three values, and a finished game
// at level 6 goes back to level 0, no points and three lives.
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

// In the fourth case 7 and -2 become 1, "yes" has no digits and becomes 0, and "12abc" gives 12.
// In the last case a leading space and a plus sign are accepted, and 99999999999 is held at the
// largest int, 2147483647.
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
        // A new object for each case, so a field the payload leaves out shows its default:
        // "2\t0\t" sets skill and sound and leaves three lives.
        SavedGame g;
        g.decode(c.payload);
        SCOPED_TRACE(c.payload);
        expectValues(g, c.want);
    }
}

TEST(SavedGameFile, RoundTripThroughTheEnvelope) {
    TempDir dir;
    // Each value differs from its default except autosave, which must be 1 for anything to be
    // written. A field lost on the way would show.
    SavedGame out = values(2, 0, 1, 1, 5, 1200, 1);
    out.save(dir.file("state.dat"));
    SavedGame in;
    EXPECT_TRUE(in.load(dir.file("state.dat")));
    expectValues(in, out);
}

TEST(SavedGameFile, DamagedFilesStartAFreshGameWithAutosaveOn) {
    TempDir dir;
    { std::ofstream(dir.file("garbage.dat"), std::ios::binary) << "not an enciphered file at all"; }
    SavedGame written = values(1, 1, 0, 1, 3, 500, 2);
    written.save(dir.file("damaged.dat"));
    {
        // Opening for both reading and writing keeps the contents, where out alone would truncate
        // the file. One byte changes and the length stays the same.
        std::fstream f(dir.file("damaged.dat"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(3);
        f.put('\x5a');
    }
    // Opening a pipe that has no writer normally blocks, so a load() that simply opened it would
    // hang here.
    ASSERT_EQ(::mkfifo(dir.file("fifo.dat").c_str(), 0600), 0);
    // The device behind this link never reaches an end of file, so load() has to give up without
    // reading to the end.
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.dat"));
    for (const char* name : {"garbage.dat", "damaged.dat", "fifo.dat", "zero.dat"}) {
        SavedGame g;
        testing::internal::CaptureStdout();  // the envelope's line about a failed check
        EXPECT_FALSE(g.load(dir.file(name))) << name;
        testing::internal::GetCapturedStdout();
        // Autosave stays on here, unlike after a readable file with an empty payload.
        expectValues(g, values(0, 1, 0, 1, 0, 0, 3));
    }
}

TEST(SavedGameFile, TheGamesOwnEmptyFileKeepsAutosaveOff) {
    TempDir dir;
    // The envelope is valid and holds nothing, which is what save() writes with autosave off.
    // load() still returns false, but the only field it changes is autosave, from 1 to 0.
    writeDataFile(dir.file("state.dat"), "");
    SavedGame g = values(1, 0, 1, 1, 2, 70, 2);
    EXPECT_FALSE(g.load(dir.file("state.dat")));
    expectValues(g, values(1, 0, 1, 0, 2, 70, 2));
}

// What is at state.dat before the save, and whether the save may replace it outright.
struct Occupant {
    // More than a label: the test looks for "cannot read" in it to pick out the case that depends
    // on file permissions, so rewording it can change which checks run.
    const char* what;
    // Must leave something at state.dat, since the test takes its inode before loading.
    std::function<void(const TempDir&)> make;
    bool keptAside;  // moved to state.dat.bad rather than replaced
};

TEST(SavedGameFile, SavingNeverWritesThroughALinkNorOverAFileItCannotRead) {
    const Occupant occupants[] = {
        {"a link to a file of someone else's",
         [](const TempDir& d) {
             std::ofstream(d.file("victim")) << "precious";
             std::filesystem::create_symlink("victim", d.file("state.dat"));
         },
         true},
        {"a link to an old saved game",
         [](const TempDir& d) {
             // The target is a good save, so only the link is replaced and the victim keeps its
             // old bytes.
             values(0, 1, 0, 1, 1, 10, 3).save(d.file("victim"));
             std::filesystem::create_symlink("victim", d.file("state.dat"));
         },
         false},
        {"a damaged saved game",
         [](const TempDir& d) { std::ofstream(d.file("state.dat")) << "damaged by a bad disk"; },
         true},
        {"a pipe", [](const TempDir& d) { ::mkfifo(d.file("state.dat").c_str(), 0600); }, true},
        {"a saved game its player cannot read",
         [](const TempDir& d) {
             // Saved first, and only then stripped of its permissions.
             values(2, 1, 0, 1, 6, 4000, 1).save(d.file("state.dat"));
             ::chmod(d.file("state.dat").c_str(), 0);
         },
         true},
        {"a saved game above the size bound",
         [](const TempDir& d) {
             writeDataFile(d.file("state.dat"), std::string(kMaxDataFileBytes, '7'));
         },
         true},
        {"a link that leads to itself",
         [](const TempDir& d) {
             std::filesystem::create_symlink("state.dat", d.file("state.dat"));
         },
         true},
    };
    for (const Occupant& o : occupants) {
        SCOPED_TRACE(o.what);
        TempDir dir;
        o.make(dir);
        // Root reads a file whatever its mode, so for root the unreadable case behaves like a good
        // save and is replaced.
        const bool asRoot = ::geteuid() == 0;
        struct stat before;
        // lstat describes the link and not its target, and it also works on a link that leads to
        // itself.
        ASSERT_EQ(::lstat(dir.file("state.dat").c_str(), &before), 0);
        std::string victim;
        if (std::filesystem::exists(dir.file("victim"))) {
            std::ifstream in(dir.file("victim"), std::ios::binary);
            victim.assign(std::istreambuf_iterator<char>(in), {});
        }

        // What the game does at start and at its end.
        SavedGame game;
        testing::internal::CaptureStdout();
        std::string problem;
        const bool loaded = game.load(dir.file("state.dat"), &problem);
        testing::internal::GetCapturedStdout();
        const bool unreadableForPlayer =
            std::string(o.what).find("cannot read") != std::string::npos;
        // The player is told of a file that is kept aside, with what is wrong with it.
        if (o.keptAside && !(unreadableForPlayer && asRoot)) {
            const std::string told = SavedGame::describeUnreadable(dir.file("state.dat"), problem);
            EXPECT_EQ(told.rfind("The saved game state.dat could not be read: it ", 0), 0u) << told;
            EXPECT_NE(told.find("kept as state.dat.bad."), std::string::npos) << told;
        } else {
            EXPECT_EQ(problem, "");
        }
        // Autosave is 1 in these values, so a real payload is written and the load below can
        // return true.
        if (!loaded) game = values(1, 1, 0, 1, 2, 300, 3);
        const DataFileWrite written = game.save(dir.file("state.dat"));
        EXPECT_TRUE(written.written);
        EXPECT_EQ(SavedGame::describeWrite(dir.file("state.dat"), written), "");

        // The new save is a regular file that reads back.
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::symlink_status(dir.file("state.dat"))));
        SavedGame next;
        EXPECT_TRUE(next.load(dir.file("state.dat")));
        // The old one is where it was kept, untouched; a link's file is never written.
        if (o.keptAside && !(unreadableForPlayer && asRoot)) {
            struct stat aside;
            ASSERT_EQ(::lstat(dir.file("state.dat.bad").c_str(), &aside), 0);
            // The same inode number shows that the old file, link or pipe was moved aside and not
            // copied.
            EXPECT_EQ(aside.st_ino, before.st_ino);
        } else {
            // symlink_status does not follow links, so even a dangling link left at this name
            // would be noticed.
            EXPECT_FALSE(std::filesystem::exists(
                std::filesystem::symlink_status(dir.file("state.dat.bad"))));
        }
        if (!victim.empty()) {
            std::ifstream in(dir.file("victim"), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), victim);
        }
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
    // Level 5 and its 1200 points are gone, and autosave stays off for the next game.
    expectValues(next, values(0, 1, 0, 0, 0, 0, 3));
}

TEST(SavedGameFile, ASaveThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    TempDir dir;
    values(2, 1, 0, 1, 6, 4000, 1).save(dir.file("state.dat"));
    std::ifstream in(dir.file("state.dat"), std::ios::binary);
    const std::string old(std::istreambuf_iterator<char>(in), {});
    struct rlimit was;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit none = was;
    // Only the soft limit drops to zero. The hard limit stays, so the process may raise the soft
    // one again afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // The limit holds for the whole process, so it is lifted before any check that might write
    // output to a file.
    const DataFileWrite written = values(0, 1, 0, 1, 7, 5000, 2).save(dir.file("state.dat"));
    ::setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_FALSE(written.written);
    EXPECT_EQ(SavedGame::describeWrite(dir.file("state.dat"), written),
              "The game was not saved: " + dir.file("state.dat") +
                  " could not be written (File too large).");
    SavedGame back;
    EXPECT_TRUE(back.load(dir.file("state.dat")));
    expectValues(back, values(2, 1, 0, 1, 6, 4000, 1));
    // The one entry is state.dat itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

}  // namespace
