// The levels and parameters the game ships with, played by the actors: every level of every
// skill starts, and a hero pressing keys at random among its monsters breaks nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "support_level.h"
#include "tests/support/TinyWorld.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/WorldRandom.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parameters followed by every level file in name order, as the content build joins them.
std::string shippedText() {
    const fs::path assets = fs::path(GRUBLER_SOURCE_DIR) / "assets";
    std::string text = readText(assets / "params.txt");
    std::vector<fs::path> levels;
    for (const auto& entry : fs::directory_iterator(assets / "levels"))
        if (entry.path().extension() == ".txt") levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());
    for (const fs::path& level : levels) text += readText(level);
    return text;
}

TEST(ShippedLevels, EveryLevelStartsAndSurvivesAHeroPressingKeysAtRandom) {
    const fs::path data = GRUBLER_BUILD_DIR;
    if (!fs::exists(data / "CLP" / "Grubler.clp")) GTEST_SKIP() << "the game's clips are not built";
    setDataDirectory(data.string());
    while (clipLoadPosition() < kClipCount) loadNextClip();

    GameSpace space;
    ASSERT_NO_THROW(space.loadText(shippedText()));
    gameSpace = &space;
    fixture::Services services;
    setGameServices(&services);
    gameValues.ticksPerSecond = globalParameterStore().getInt("Game:fps");
    worldRandom().seed(11);
    int played = 0;
    for (int skill = 0; skill < 3; ++skill) {
        services.skillLevel = skill;
        for (GameField* field : space.levels[skill]) {
            SCOPED_TRACE("skill " + std::to_string(skill) + ", level " +
                         std::to_string(field->levelNumber));
            ASSERT_NO_THROW({
                field->build();
                field->start();
                tinyworld::playWithRandomKeys(*field, 1500, 7);
                field->clear();
            });
            ++played;
        }
    }
    EXPECT_GT(played, 0);
    setGameServices(nullptr);
    gameSpace = nullptr;
}

}  // namespace
