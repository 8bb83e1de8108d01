// The level set: the parameters file's level section, its groups of three, its
// line numbers, and what happens when a level is won.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "tests/support/ScratchFolder.h"
#include "tests/world/WorldTestSupport.h"
#include "world/GameSpace.h"

namespace {

// Loads parameter texts built in memory into a GameSpace and checks how the fields are dealt out
// over its three lists, how faults surface and what completeLevel() asks for. The texts that load
// are kStore followed by field() blocks; kStore has no line feed after its brace, so each case
// decides what comes next. The reader's line counter, the data directory and the working directory
// outlive a test, so the tests that depend on them set them first.
const std::string kStore =
    "// the game's tunables\n"
    "{\n"
    "  Game = { fps = 50 widgetAppearTime = 10 }\n"
    "}";

// A field of two floors, four lines and its closing line.
std::string field(char widget = 'd') {
    // The pieces around `widget` leave ten characters between the colons, as many as the three
    // lines below hold.
    return std::string(":  M    ") + widget +
           "  :\n:----------:\n:          :\n:----------:\n:::\n";
}

std::vector<size_t> sizes(const GameSpace& space) {
    return {space.levels[0].size(), space.levels[1].size(), space.levels[2].size()};
}

struct SectionCase {
    const char* what;
    std::string text;
    std::vector<size_t> sizes;
};

TEST(LevelSet, TheLevelSectionAndItsEnd) {
    // Fields go to the skills in turn: the four of the first case land in lists 0, 1, 2 and 0
    // again, giving {2, 1, 1}. A section that ends early is no error, so those cases expect
    // smaller counts and no exception.
    const SectionCase cases[] = {
        {"four fields make two levels of the first skill",
         kStore + "\n:::\n" + field() + ":::\n" + field() + ":::\n" + field() + ":::\n" + field(),
         {2, 1, 1}},
        {"comments before, between and after",
         kStore + "\n// level 1\n:::\n" + field() + "//\n:::\n" + field() + "// end\n",
         {1, 1, 0}},
        {"an empty line ends the section", kStore + "\n\n:::\n" + field(), {0, 0, 0}},
        {"a single slash ends the section",
         kStore + "\n:::\n" + field() + "/\n:::\n" + field(),
         {1, 0, 0}},
        {"a comment after the closing brace", kStore + " // levels\n:::\n" + field(), {1, 0, 0}},
        {"a carriage return before the line feed leaves an empty first line",
         kStore + "\r\n:::\n" + field(),
         {0, 0, 0}},
    };
    for (const SectionCase& c : cases) {
        GameSpace space;
        space.loadText(c.text);
        EXPECT_EQ(sizes(space), c.sizes) << c.what;
    }
}

TEST(LevelSet, FieldsGoByThreesWithTheirLevelNumbers) {
    GameSpace space;
    std::string text = kStore + "\n";
    for (int i = 0; i < 4; ++i) text += ":::\n" + field();
    space.loadText(text);
    ASSERT_EQ(sizes(space), (std::vector<size_t>{2, 1, 1}));
    EXPECT_EQ(space.levels[0][0]->levelNumber, 1);
    EXPECT_EQ(space.levels[1][0]->levelNumber, 1);
    EXPECT_EQ(space.levels[2][0]->levelNumber, 1);
    EXPECT_EQ(space.levels[0][1]->levelNumber, 2);
    EXPECT_EQ(globalParameterStore().getInt("Game:fps"), 50);
}

TEST(LevelSet, ErrorsCountTheLinesOfTheLevelSection) {
    // Line 1 opens the first field, lines 2 to 5 hold it, line 6 closes it, line
    // 7 opens the second, whose first line (8) is too short.
    levelReaderLine = 0;
    // The counter lives outside GameSpace and was set to 0 by hand, so earlier loads cannot shift
    // the expected 8.
    GameSpace space;
    try {
        space.loadText(kStore + "\n:::\n" + field() + ":::\n:short:\n");
        FAIL() << "the short line was accepted";
    } catch (const GameFieldException& e) {
        EXPECT_EQ(e.message(), "Line 8 - Too short line");
    }
    // What was read before the fault stays.
    EXPECT_EQ(space.levels[0].size(), 1u);
}

TEST(LevelSet, TheParameterStoreFaultIsPassedOn) {
    GameSpace space;
    EXPECT_THROW(space.loadText("{ Game = 5 broken }\n"), GameFieldException);
}

TEST(LevelSet, TheFileIsFoundInTheDataDirectoryFromAnyWorkingDirectory) {
    // Declared first and so destroyed last, after the working directory has moved back out of it.
    const testsupport::ScratchFolder scratch("grubler_world_levelset");
    const std::filesystem::path& dir = scratch;
    std::filesystem::create_directories(dir / "elsewhere");
    writeDataFile((dir / "Params.dat").string(), kStore + "\n:::\n" + field());
    setDataDirectory(dir.string() + "/");
    const auto oldCwd = std::filesystem::current_path();
    // This folder holds no Params.dat, so a lookup relative to the working directory would fail.
    std::filesystem::current_path(dir / "elsewhere");
    {
        GameSpace space;
        space.load("Params.dat");
        EXPECT_EQ(sizes(space), (std::vector<size_t>{1, 0, 0}));
        GameSpace missing;
        try {
            missing.load("Nothing.dat");
            FAIL() << "a missing file loaded";
        } catch (const GameFieldException& e) {
            EXPECT_EQ(e.message(), "Parameters file read error: '" + dir.string() +
                                       "/Nothing.dat' does not exist");
        }
    }
    // The working directory belongs to the process; left as it is, later tests would resolve
    // relative paths inside the scratch folder.
    std::filesystem::current_path(oldCwd);
    setDataDirectory("");
}

TEST(LevelSet, WinningALevelSchedulesTheNextOrTheEnd) {
    FakeServices services;
    SoundLog log;
    GameSpace space;
    std::string text = kStore + "\n";
    for (int i = 0; i < 9; ++i) text += ":::\n" + field();
    space.loadText(text);
    ASSERT_EQ(space.levels[0].size(), 3u);
    // Nine fields make three levels per skill. The first two wins move currentLevel to 1 and 2,
    // which still name a level; the third moves it to 3, the size of the list, so the end command
    // and its sound come instead.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "endLevel"}, {1, "endLevel"}, {2, "endGame"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        space.completeLevel();
        EXPECT_EQ(space.currentLevel, static_cast<int>(i + 1));
        ASSERT_EQ(services.commands.size(), i + 1);
        EXPECT_EQ(services.commands.back(), std::make_pair(expected[i].first, 100));
        EXPECT_EQ(log.take(), std::vector<std::string>{expected[i].second});
    }
}

}  // namespace
