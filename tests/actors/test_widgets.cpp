// Widgets on a running level: idle animations, the reserve, and the ghost's wandering.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "actors/Cup.h"
#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Scenario.h"
#include "engine/OClip.h"
#include "support_level.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/Tile.h"
#include "world/WorldRandom.h"

using fixture::Level;

namespace {

TEST(CupStory, SteamsAfterEveryPauseOfItsRelaxTime) {
    Level level({" c         M", "------------", "            ", "------------"});
    auto* cup = static_cast<Cup*>(level.field->widgets.at(0));
    EXPECT_EQ(cup->relaxTicks, 200 * 50 / 100);
    level.tick(99);
    EXPECT_EQ(cup->currentScenario, nullptr);
    level.tick();
    EXPECT_EQ(cup->currentScenario, cup->animation);
    ASSERT_TRUE(level.tickUntil([&] { return cup->currentScenario == nullptr; }, 10));
    level.tick(99);
    EXPECT_EQ(cup->currentScenario, nullptr);
    level.tick();
    EXPECT_EQ(cup->currentScenario, cup->animation);
}

TEST(CupStory, ATakenCupComesBackWhenTheHeroIsWeak) {
    Level level({"Mc          ", "------------", "            ", "------------"});
    Grubler* hero = level.hero();
    level.services.strength = 10;
    hero->moveRight();
    level.tick();
    hero->stopRight();
    EXPECT_EQ(level.services.strength, 40);
    EXPECT_EQ(level.services.score, 7);
    ASSERT_EQ(level.field->reserveWidgets.size(), 1u);
    Widget* cup = level.field->reserveWidgets[0];
    // The reappearance test runs every two seconds from the start of the level.
    ASSERT_TRUE(level.tickUntil([&] { return level.widgetCount() == 1; }, 100));
    EXPECT_EQ(level.field->cellAt(1, 1)->widgetHere, cup);
    ASSERT_TRUE(cup->clip.exists());
    EXPECT_EQ(cup->clip.x, 28 * 1 + 8 - 20);
    // Off and back on: taken again.
    hero->moveRight();
    hero->stopRight();
    level.tickUntil([&] { return hero->currentScenario == nullptr; }, 20);
    hero->moveLeft();
    hero->stopLeft();
    level.tickUntil([&] { return hero->currentScenario == nullptr; }, 20);
    hero->moveLeft();
    level.tickUntil([&] { return hero->position == 1; }, 20);
    hero->stopLeft();
    EXPECT_EQ(level.services.score, 14);
    EXPECT_EQ(level.widgetCount(), 0u);
}

TEST(GhostStory, NeverEntersAnUnfinishedHoleNorLeavesTheFloor) {
    Level level({"M           ", "------------", "            ", "------------"});
    level.tile(1, 4)->knock(100);
    level.tile(1, 6)->knock(100);
    auto* ghost = new Ghost(1, 5);
    level.field->ghosts.push_back(ghost);
    ghost->init(level.field->depthBase(1));
    const double x = ghost->clip.x;
    for (int i = 0; i < 500; ++i) {
        level.tick();
        ASSERT_EQ(ghost->position, 5);
    }
    EXPECT_EQ(ghost->clip.x, x);
    EXPECT_EQ(level.ghostCount(), 1u);
}

// The positions a free ghost takes over a few hundred ticks, the world seeded with `seed`
// and the C library's generator with `cSeed`.
std::vector<int> ghostWalk(uint32_t seed, unsigned cSeed) {
    Level level({"M                      ", "-----------------------", "                       ",
                 "-----------------------"});
    auto* ghost = new Ghost(1, 11);
    level.field->ghosts.push_back(ghost);
    ghost->init(level.field->depthBase(1));
    worldRandom().seed(seed);
    std::srand(cSeed);
    std::vector<int> walk;
    for (int i = 0; i < 400 && level.ghostCount() == 1; ++i) {
        level.tick();
        walk.push_back(ghost->position);
    }
    return walk;
}

TEST(GhostStory, WandersByTheWorldsSeedAlone) {
    const std::vector<int> walk = ghostWalk(3, 1);
    // The C library's hidden state plays no part; another world seed walks another way.
    EXPECT_EQ(ghostWalk(3, 99), walk);
    EXPECT_NE(ghostWalk(4, 1), walk);
    // It does wander: more than one cell is visited.
    EXPECT_NE(*std::min_element(walk.begin(), walk.end()),
              *std::max_element(walk.begin(), walk.end()));
}

}  // namespace
