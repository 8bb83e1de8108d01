// Level packs: a folder of level files read as the level reader reads them, its faults told
// with the file and the line, its title, its hash, and the shipped levels read as a pack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

const std::string kField = ":  M    d  :\n:----------:\n:          :\n:----------:\n:::\n";
// Three fields, as a level file must hold, each with its own opening line, and a comment between
// the last two. It is built from kField, so it has to stay below it.
const std::string kLevel = ":::\n" + kField + ":::\n" + kField + "// the last\n:::\n" + kField;

// A scratch folder removed with everything in it when the test ends.
struct Scratch {
    // The process number keeps test programs running at the same time apart. Within one process
    // every Scratch has the same path, so only one may live at a time.
    fs::path dir = fs::temp_directory_path() / ("grubler_pack_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir / "mine"); }
    ~Scratch() {
        // With an error code remove_all reports a failure there and does not throw, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of the
        // statement, so the text is in the file before a pack is read.
        std::ofstream(dir / "mine" / name, std::ios::binary) << text;
    }
    std::string pack() const { return (dir / "mine").string(); }
};

// The message of the refusal, or an empty string if the pack was read. An exception of another
// type passes through and fails the test.
std::string refusal(const std::string& folder) {
    try {
        readLevelPack(folder);
    } catch (const GameFieldException& e) {
        return e.message();
    }
    return "";
}

TEST(LevelPack, ReadsItsLevelsInTheOrderOfTheirNamesWithItsTitle) {
    Scratch s;
    // Written against the order of the names. Both files hold the same text, so it is the file
    // name checked below that shows the order.
    s.write("02-b.txt", kLevel);
    s.write("01-a.txt", kLevel);
    s.write("README.md", "not a level");
    LevelPack pack = readLevelPack(s.pack());
    ASSERT_EQ(pack.files.size(), 2u);
    EXPECT_EQ(fs::path(pack.files[0]).filename(), "01-a.txt");
    EXPECT_EQ(pack.levelText, kLevel + kLevel);
    EXPECT_EQ(pack.title, "mine");
    EXPECT_EQ(pack.hash, levelTextHash(kLevel + kLevel));

    // Until now the folder's name served as title. The first line of this file takes its place,
    // without its "\r", and a slash at the end of the path does no harm.
    s.write("title", "Deep Mines\r\nsecond line\n");
    EXPECT_EQ(readLevelPack(s.pack() + "/").title, "Deep Mines");
    // A comment changes no field, but the hash is taken over the text and so must change.
    s.write("01-a.txt", kLevel + "// a remark\n");
    EXPECT_NE(readLevelPack(s.pack()).hash, pack.hash);
}

TEST(LevelPack, AFaultIsToldWithItsFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string shortLine = ":::\n:  M    d  :\n:---:\n";
    const Case cases[] = {
        {"a short line", shortLine, "mine/01-a.txt, line 3: Line 3 - Too short line"},
        {"a bad floor symbol in the second field",
         ":::\n" + kField + ":::\n:  M    d  :\n:----------:\n:          :\n:---x------:\n:::\n",
         "mine/01-a.txt, line 11: Level 1, floor 0, pos 3 - Bad symbol in the game field"},
        {"a bad widget", ":::\n:  M    q  :\n:----------:\n:          :\n:----------:\n:::\n",
         "mine/01-a.txt, line 2: Bad widget: q"},
        {"an empty line", ":::\n" + kField + "\n:::\n" + kField,
         "mine/01-a.txt, line 7: only fields and \"//\" comments may stand in a level file; an "
         "empty line or any other line would end the level section"},
        {"two fields", ":::\n" + kField + ":::\n" + kField,
         "mine/01-a.txt: holds 2 fields; a level file holds three: Novice, Expert and Master"},
    };
    for (const Case& c : cases) {
        Scratch s;
        s.write("01-a.txt", c.text);
        // An arbitrary value that must still be there after the refusal, so the reader's counter
        // has to be restored on the way out through an exception too.
        levelReaderLine = 41;
        EXPECT_EQ(refusal(s.pack()), c.message) << c.what;
        EXPECT_EQ(levelReaderLine, 41) << c.what << ": the game's line counter is kept";
    }
    Scratch s;
    EXPECT_EQ(refusal(s.pack()), s.pack() + ": the folder holds no level files (*.txt)");
    EXPECT_EQ(refusal(s.pack() + "/none"), s.pack() + "/none: there is no such level pack");
}

TEST(LevelPack, TheShippedLevelsReadAsAPackGiveTheShippedLevelSet) {
    const std::string shipped = std::string(GRUBLER_SOURCE_DIR) + "/assets/levels";
    const LevelPack pack = readLevelPack(shipped);
    std::string params;
    ASSERT_TRUE(readDataFile(std::string(GRUBLER_BUILD_DIR) + "/Params.dat", params));
    GameSpace fromPack, fromShipped;
    loadLevelPack(fromPack, params, pack);
    fromShipped.loadText(params);
    for (int skill = 0; skill < 3; ++skill) {
        ASSERT_EQ(fromPack.levels[skill].size(), fromShipped.levels[skill].size());
        // Each file gives one field to each of the three skills, so every skill has as many levels
        // as there are files. The sizes are asserted first because the loop indexes both sets.
        EXPECT_EQ(fromPack.levels[skill].size(), pack.files.size());
        for (size_t i = 0; i < pack.files.size(); ++i)
            EXPECT_EQ(fromPack.levels[skill][i]->lines, fromShipped.levels[skill][i]->lines);
    }
}

TEST(LevelPack, PacksAreFoundAndNamed) {
    Scratch s;
    s.write("01-a.txt", kLevel);
    // A folder without level files is not a pack, so only "mine" is found.
    fs::create_directories(s.dir / "empty");
    const std::vector<std::string> found = findLevelPacks(s.dir.string());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], s.pack());
    EXPECT_EQ(levelPackPath("mine", s.dir.string()), s.pack());
    // A bare name is looked up in the packs folder, while this one, already a path, comes back
    // unchanged.
    EXPECT_EQ(levelPackPath("./elsewhere", s.dir.string()), "./elsewhere");
    EXPECT_EQ(levelPacksFolder("/home/p/.local/share/grubler/"),
              "/home/p/.local/share/grubler/levels");
    EXPECT_EQ(levelPacksFolder(""), "");
}

}  // namespace
