// Data file names as the game writes them ("CLP\btOk.clp") reach the files of the
// data folder whatever the case of the names on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/DataPath.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

// Checks how data file names become paths on disk, how whole files are read, and how a start of
// the program settles its data and save folders. The DataPathTest fixture builds a small scratch
// folder and makes it the data folder. The GamePathsTest cases work without it: one feeds
// hand-made facts to resolveGamePaths(), the other takes real folders through gatherPathFacts(),
// resolveGamePaths() and useGamePaths(). The chosen folders are state of the whole process, so
// they are set back to empty when a test is done with them.
class DataPathTest : public ::testing::Test {
  protected:
    // The process id in the folder name keeps test programs running at the same time apart;
    // remove_all() clears what an earlier process with the same id may have left.
    void SetUp() override {
        root = fs::temp_directory_path() / ("grubler_datapath_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "CLP");
        // The unnamed stream dies at the end of the statement, which flushes and closes the file
        // before a test reads it.
        std::ofstream(root / "CLP" / "btOK.clp") << "clip";
        std::ofstream(root / "Params.dat") << "params";
        setDataDirectory(root.string());
    }
    // The data folder is reset before the files go, so a later test does not start with a folder
    // that is gone.
    void TearDown() override {
        setDataDirectory("");
        fs::remove_all(root);
    }
    std::string under(const std::string& rel) const { return (root / rel).string(); }
    fs::path root;
};

TEST_F(DataPathTest, GameNamesResolveInTheDataFolder) {
    struct Case {
        const char* name;
        std::string expected;
    };
    // One leading backslash is dropped, while two mark a network name, which is kept whole like a
    // drive name. Folder and file are both matched without regard to case: "clp\BTOK.CLP" ends as
    // "CLP/btOK.clp". A name of a single letter gives the empty path, just as the empty name does.
    const Case cases[] = {
        {"CLP\\btOK.clp", under("CLP/btOK.clp")},
        {"CLP\\btOk.clp", under("CLP/btOK.clp")},
        {"clp\\BTOK.CLP", under("CLP/btOK.clp")},
        {"\\CLP\\btOk.clp", under("CLP/btOK.clp")},
        {"params.DAT", under("Params.dat")},
        // Names that do not exist keep the form they would have.
        {"CLP\\missing.clp", under("CLP/missing.clp")},
        {"NoSuchDir\\x.clp", under("NoSuchDir/x.clp")},
        // Names the game means as they stand.
        {"C:\\Games\\x.clp", "C:\\Games\\x.clp"},
        {"\\\\server\\x.clp", "\\\\server\\x.clp"},
        {"x", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveDataPath(c.name), c.expected) << c.name;
}

TEST_F(DataPathTest, AbsolutePathsAreLookedUpToo) {
    // The path is already complete and uses forward slashes, yet "clp/BTOK.clp" below the root
    // still gets the case found on disk.
    EXPECT_EQ(resolveDataPath(under("clp/BTOK.clp")), under("CLP/btOK.clp"));
}

TEST_F(DataPathTest, DataFolderDefaultsToTheProgramsFolder) {
    // SetUp() passed the root without a closing slash; dataDirectory() hands it back with one, so
    // callers can append a name directly.
    EXPECT_EQ(dataDirectory(), root.string() + "/");
    setDataDirectory("");
    // /proc/self/exe links to the running program, here the test program itself, so its parent is
    // the folder expected once the setting is empty.
    EXPECT_EQ(dataDirectory(), fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

TEST_F(DataPathTest, ReadsWholeFiles) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(resolveDataPath("CLP\\btok.clp"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "clip");
    // The same vector still holds the four bytes of "clip" here. A failed read has to empty it, or
    // the caller would take the old bytes for the new file.
    EXPECT_FALSE(readWholeFile(resolveDataPath("CLP\\none.clp"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(readWholeFile(under("CLP"), bytes));  // a folder is not a file
    // The empty path is what resolveDataPath() gives for names such as "x", so reading it must
    // fail too.
    EXPECT_FALSE(readWholeFile("", bytes));
}

// Where a run keeps its data and its saves, for every kind of start the game meets.
TEST(GamePathsTest, RulesForEveryKindOfStart) {
    struct Case {
        const char* what;
        PathFacts facts;
        std::string data, save;
        bool privateSave;
    };
    // Home and working folder are the same in all cases; what varies is the program's folder and
    // the three answers about it.
    auto facts = [](std::string dir, bool beside, bool share, bool writable) {
        PathFacts f;
        f.programDir = std::move(dir);
        f.dataBesideProgram = beside;
        f.dataInShare = share;
        f.programDirWritable = writable;
        f.home = "/home/ann";
        f.workingDir = "/home/ann/src/";
        return f;
    };
    // The facts come in by value, so the shared base cases stay as they are. The flag is kept
    // apart from the text because a variable can be set and yet empty.
    auto withXdg = [](PathFacts f, std::string xdg) {
        f.xdgDataHomeSet = true;
        f.xdgDataHome = std::move(xdg);
        return f;
    };
    auto withOption = [](PathFacts f, std::string dir) {
        f.dataDirOption = std::move(dir);
        return f;
    };
    const PathFacts build = facts("/home/ann/src/grubler/build/", true, false, true);
    const PathFacts install = facts("/usr/games/", false, true, false);
    const std::string xdgDefault = "/home/ann/.local/share/grubler/";
    // Saves stay beside the program only if the data lies there and the folder is writable; a
    // writable install still saves privately. The XDG folder counts only when it is an absolute
    // path, so "" and "share" fall back to the default below home. Shared data is found from the
    // parent of the program's folder: "/usr/games/" leads to "/usr/share/grubler/". The data
    // option moves the data alone: the build tree keeps its saves where they were.
    const Case cases[] = {
        {"build tree", build, build.programDir, build.programDir, false},
        {"build tree, XDG set", withXdg(build, "/x"), build.programDir, build.programDir, false},
        {"unwritable build tree", facts("/opt/g/build/", true, false, false), "/opt/g/build/",
         xdgDefault, true},
        {"install, XDG unset", install, "/usr/share/grubler/", xdgDefault, true},
        {"install, XDG set", withXdg(install, "/data/ann"), "/usr/share/grubler/",
         "/data/ann/grubler/", true},
        {"install, XDG empty", withXdg(install, ""), "/usr/share/grubler/", xdgDefault, true},
        {"install, XDG relative", withXdg(install, "share"), "/usr/share/grubler/", xdgDefault,
         true},
        {"install in a writable prefix", facts("/tmp/p/games/", false, true, true),
         "/tmp/p/share/grubler/", xdgDefault, true},
        {"install in bin/", facts("/home/ann/.local/bin/", false, true, true),
         "/home/ann/.local/share/grubler/", xdgDefault, true},
        {"no data anywhere", facts("/usr/local/bin/", false, false, false), "/usr/local/bin/",
         xdgDefault, true},
        {"--data-dir relative to the start", withOption(install, "../levels"), "/home/ann/levels/",
         xdgDefault, true},
        {"--data-dir absolute in a build tree", withOption(build, "/srv/grubler/data"),
         "/srv/grubler/data/", build.programDir, false},
        {"program folder without slash", facts("/usr/games", false, true, false),
         "/usr/share/grubler/", xdgDefault, true},
    };
    for (const Case& c : cases) {
        const GamePaths p = resolveGamePaths(c.facts);
        EXPECT_EQ(p.dataDir, c.data) << c.what;
        EXPECT_EQ(p.saveDir, c.save) << c.what;
        EXPECT_EQ(p.privateSaveDir, c.privateSave) << c.what;
    }
    // A copy of the install case, where XDG is unset, so without a home no base for a save folder
    // is left.
    PathFacts homeless = install;
    homeless.home.clear();
    EXPECT_EQ(resolveGamePaths(homeless).saveDir, "") << "no home and no XDG: nowhere to save";
}

// The facts come from the folders as they are on disk: a build tree holds Params.dat beside
// the program, an install holds it in ../share/grubler. The private save folder is made
// with mode 0700, parents included, and saves land there.
TEST(GamePathsTest, FactsFromTheFoldersAndAPrivateSaveFolder) {
    const testsupport::ScratchFolder scratch("grubler_gamepaths");
    const fs::path& root = scratch;
    fs::create_directories(root / "build");
    fs::create_directories(root / "prefix/games");
    fs::create_directories(root / "prefix/share/grubler");
    std::ofstream(root / "build/Params.dat") << "p";
    std::ofstream(root / "prefix/share/grubler/Params.dat") << "p";

    // This folder is given without a closing slash and the next one with it; both forms have to
    // work.
    const PathFacts b = gatherPathFacts((root / "build").string(), "");
    EXPECT_TRUE(b.dataBesideProgram);
    EXPECT_FALSE(b.dataInShare);
    EXPECT_TRUE(b.programDirWritable);
    const PathFacts i = gatherPathFacts((root / "prefix/games/").string(), "");
    EXPECT_FALSE(i.dataBesideProgram);
    EXPECT_TRUE(i.dataInShare);

    GamePaths paths = resolveGamePaths(i);
    EXPECT_EQ(paths.dataDir, (root / "prefix/share/grubler/").string());
    // Replaces the folder the rules picked, so that the folders made below stay inside the scratch
    // folder.
    paths.saveDir = (root / "home/.local/share/grubler/").string();
    std::string error;
    ASSERT_TRUE(useGamePaths(paths, error)) << error;
    // None of these folders existed before the call, so each mode is one that useGamePaths() gave.
    // The mask leaves the plain permission bits, and owner_all is 0700.
    for (const char* dir : {"home", "home/.local/share", "home/.local/share/grubler"})
        EXPECT_EQ(fs::status(root / dir).permissions() & fs::perms::all, fs::perms::owner_all)
            << dir;
    EXPECT_EQ(dataDirectory(), paths.dataDir);
    EXPECT_EQ(savedFilePath("state.dat"), paths.saveDir + "state.dat");
    // The lower case name finds "Params.dat", which shows that the lookup now runs in the
    // install's shared folder.
    EXPECT_EQ(resolveDataPath("params.dat"), paths.dataDir + "Params.dat");

    // A save folder that cannot be made is reported, and the game saves nowhere.
    std::ofstream(root / "file") << "x";
    // "file" is a plain file, so no folder can be made below it.
    paths.saveDir = (root / "file/grubler/").string();
    EXPECT_FALSE(useGamePaths(paths, error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    paths.saveDir.clear();
    EXPECT_FALSE(useGamePaths(paths, error));
    // The answer is empty and not the bare "state.dat", which would land in the working folder.
    EXPECT_EQ(savedFilePath("state.dat"), "");

    // The reason is the one the folder's making gave: a folder the player may not write in
    // (a system folder for root, who may write anywhere else) is no missing folder.
    fs::create_directories(root / "locked");
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    paths.saveDir = ::geteuid() == 0 ? std::string("/sys/grubler-test/saves/")
                                     : (root / "locked/grubler/").string();
    EXPECT_FALSE(useGamePaths(paths, error));
    EXPECT_EQ(error.find("No such file or directory"), std::string::npos) << error;
    // The wording depends on who runs the test: missing write permission gives the first text,
    // while root's attempt below /sys can be refused in other ways.
    EXPECT_TRUE(error.find("(Permission denied)") != std::string::npos ||
                error.find("(Operation not permitted)") != std::string::npos ||
                error.find("(Read-only file system)") != std::string::npos)
        << error;
    fs::permissions(root / "locked", fs::perms::owner_all);

    // There is no fixture here to undo the settings, so the test does it itself.
    setSaveDirectory("");
    setDataDirectory("");
}
