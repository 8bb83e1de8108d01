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

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/Widget.h"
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
            services.commands.clear();
            services.livesLost = 0;
            ASSERT_NO_THROW({
                field->build();
                field->start();
            });
            // A level begins with something to win: a mortal monster or a star.
            const auto leftToWin = [&] {
                int left = 0;
                for (const Monster* m : field->monsters) left += m->isMortal() ? 1 : 0;
                for (const Widget* w : field->widgets) left += w->mustCollect() ? 1 : 0;
                return left;
            };
            EXPECT_GT(leftToWin(), 0);
            EXPECT_TRUE(services.commands.empty());
            ASSERT_NE(heroObject, nullptr);
            EXPECT_FALSE(heroObject->dead);
            ASSERT_NO_THROW(tinyworld::playWithRandomKeys(*field, 1500, 7));
            // How it ended agrees with the world: a level that says it is won has nothing
            // left to win and says so once; a hero caught costs exactly one life.
            const size_t ends = services.commands.size();
            EXPECT_LE(ends, 1u);
            if (ends == 1) {
                EXPECT_EQ(leftToWin(), 0);
            }
            if (leftToWin() == 0) {
                EXPECT_EQ(ends, 1u);
            }
            EXPECT_EQ(services.livesLost, heroObject && heroObject->dead ? 1 : 0);
            EXPECT_GE(services.score, 0);
            ASSERT_NO_THROW(field->clear());
            EXPECT_TRUE(field->monsters.empty());
            EXPECT_TRUE(field->widgets.empty());
            ++played;
        }
    }
    EXPECT_GT(played, 0);
    setGameServices(nullptr);
    gameSpace = nullptr;
}

}  // namespace
