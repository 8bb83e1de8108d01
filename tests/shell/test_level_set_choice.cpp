// The level set in play: a pack loaded in place of the game's own levels with its saves in its
// own folder, a pack that does not read falling back to the game's own levels with its message,
// and a recording played only on the levels it was made on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "shell/HeadlessReplay.h"
#include "shell/LevelSetChoice.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, named by the process id so that test processes running side by
// side do not share it. The game data inside are links to the built files, next to a pack of two
// levels.
class LevelSetChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("grubler_choice_" + std::to_string(::getpid()));
        // A run that ended before its TearDown may have left a folder with the same process id.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "pack");
        for (const auto& entry : fs::directory_iterator(GRUBLER_BUILD_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "CLP" || name == "Params.dat" || entry.path().extension() == ".wav")
                fs::create_symlink(entry.path(), dir / "data" / name);
        }
        setDataDirectory((dir / "data").string() + "/");
        fs::copy(fs::path(GRUBLER_SOURCE_DIR) / "assets/levels/04-yellow.txt", dir / "pack");
        // Copied under a new name: 05 comes after 04-yellow.txt and makes this the pack's second
        // level, where 01 would have come first.
        fs::copy(fs::path(GRUBLER_SOURCE_DIR) / "assets/levels/01-first-dig.txt",
                 dir / "pack" / "05-first-dig.txt");
    }
    // The chosen pack, its message and the data directory outlive the fixture, so they are put
    // back before the folder they point into is removed.
    void TearDown() override {
        chooseLevelPack("");
        levelPackProblem().clear();
        setDataDirectory("");
        fs::remove_all(dir);
    }
    std::string pack() const { return (dir / "pack").string(); }
    fs::path dir;
};

TEST_F(LevelSetChoiceTest, APackPlaysInPlaceOfTheGamesLevelsAndSavesInItsFolder) {
    // Read before a pack is chosen, as the folder to compare with once the pack is given up.
    const std::string shippedSaves = saveDirectory();
    chooseLevelPack(pack());
    GameSpace space;
    loadChosenLevels(space);
    EXPECT_EQ(levelPackProblem(), "");
    ASSERT_NE(playedLevelPack(), nullptr);
    // One level for each of the pack's two files; the check for more than 2 below therefore tells
    // the game's own levels from the pack's.
    ASSERT_EQ(space.levels[0].size(), 2u);
    EXPECT_EQ(savedFilePath("state.dat"), pack() + "/state.dat");

    // Chosen again, the game's own levels come back, and their saves with them.
    chooseLevelPack("");
    loadChosenLevels(space);
    EXPECT_EQ(playedLevelPack(), nullptr);
    EXPECT_EQ(saveDirectory(), shippedSaves);
    EXPECT_GT(space.levels[0].size(), 2u);
}

TEST_F(LevelSetChoiceTest, APackThatDoesNotReadLeavesTheGamesOwnLevelsAndItsMessage) {
    const std::string shippedSaves = saveDirectory();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // levels are loaded.
    std::ofstream(dir / "pack" / "06-broken.txt") << ":::\n:  M :\n";
    chooseLevelPack(pack());
    GameSpace space;
    loadChosenLevels(space);
    EXPECT_EQ(levelPackProblem(), "pack/06-broken.txt, line 2: Line 2 - Too short line");
    EXPECT_EQ(playedLevelPack(), nullptr);
    // The failed load also clears the choice itself, not only the pack in play.
    EXPECT_EQ(chosenLevelPack(), "");
    EXPECT_EQ(saveDirectory(), shippedSaves);
    EXPECT_GT(space.levels[0].size(), 2u);
}

TEST_F(LevelSetChoiceTest, ARecordingPlaysOnlyOnTheLevelsItWasMadeOn) {
    Recording game;
    std::string error;
    ASSERT_TRUE(game.read(
        std::string(GRUBLER_SOURCE_DIR) + "/assets/solutions/01-first-dig-novice.txt", error))
        << error;
    game.level = 2;  // the first dig is the pack's second level
    const LevelPack levels = readLevelPack(pack());
    // The hash is taken from the pack as it is now; the recording keeps it when the pack's file is
    // changed further down.
    game.packHash = levels.hash;
    game.packName = levels.title;

    chooseLevelPack(pack());
    HeadlessReplayResult result = playRecordingHeadless(game);
    ASSERT_TRUE(result.ran) << result.error;
    EXPECT_TRUE(result.outcome.won);

    chooseLevelPack("");
    result = playRecordingHeadless(game);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.error,
              "The recording was made on the level pack \"pack\"; play it with --levels and that "
              "pack");

    // One more line changes the hash while the pack's name stays the same, so the refusal is about
    // changed levels and not about another pack.
    std::ofstream(dir / "pack" / "05-first-dig.txt", std::ios::app) << "// changed\n";
    chooseLevelPack(pack());
    result = playRecordingHeadless(game);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.error,
              "The levels of the pack \"pack\" have changed since the recording was made");
}

}  // namespace
