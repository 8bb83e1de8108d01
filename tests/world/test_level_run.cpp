// The running level: where start shows the cells, staircases and actors, and the return of
// a taken cup or sandwich when the hero is weak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "actors/Cup.h"
#include "actors/Diamond.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"
#include "tests/support/TinyWorld.h"
#include "tests/world/WorldTestSupport.h"
#include "world/ClipLibrary.h"
#include "world/Staircase.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"
#include "world/WorldRandom.h"

namespace {

// The shipped parameters and plain clips, loaded once for the whole run.
void loadGameData() {
    static bool loaded = [] {
        if (!tinyworld::loadBlockClips("grubler_world_run")) return false;
        std::ifstream in(std::string(GRUBLER_SOURCE_DIR) + "/assets/params.txt");
        newGlobalParameterStore().load(in);
        return true;
    }();
    ASSERT_TRUE(loaded);
}

class LevelRun : public ::testing::Test {
  protected:
    void SetUp() override {
        loadGameData();
        worldRandom().seed(1);
    }
    void TearDown() override {
        if (field) field->clear();
    }
    FakeServices services;
    SoundLog sounds;  // keeps the sounds of the actors quiet and recorded
    std::unique_ptr<GameField> field;
};

TEST_F(LevelRun, StartShowsEveryCellStaircaseAndActorInItsPlace) {
    field = parsedField({
        "         ",  // floor 3
        "-----v---",  //
        "   1     ",  // floor 2
        "vv-v- ---",  //
        "  d      ",  // floor 1
        "^ v^  ---",  //
        " M       ",  // floor 0
        "-^^--^---",
    });
    field->build();
    field->start();
    EXPECT_EQ(currentField, field.get());
    for (int f = 0; f < 4; ++f)
        for (int p = 0; p < 9; ++p) {
            Cell* cell = field->cellAt(f, p);
            if (!cell->makeSprite()) {
                EXPECT_FALSE(cell->sprite.exists());
                continue;
            }
            ASSERT_TRUE(cell->sprite.exists()) << f << "," << p;
            EXPECT_EQ(cell->sprite.x, 28 * p + 8);
            EXPECT_EQ(cell->sprite.y, 114 * (4 - f) + 4);
            // The rightmost cell lies in front, each one further left one step behind.
            EXPECT_EQ(cell->sprite.z, 200 * (4 - f) + 50 + (8 - p));
        }
    // A staircase foot on the bottom floor shows its second frame, elsewhere its first.
    EXPECT_EQ(field->cellAt(0, 1)->sprite.current, 1);
    EXPECT_EQ(field->cellAt(1, 0)->sprite.current, 0);

    struct StairCase {
        int floor, pos;
        const char* clip;
        int footFloor;
    };
    for (const StairCase& s :
         {StairCase{2, 0, "Staircase1", 1}, StairCase{2, 1, "Staircase2", 0},
          StairCase{1, 2, "Staircase1", 0}, StairCase{3, 5, "Staircase3", 0}}) {
        auto* top = dynamic_cast<TileWithDownStaircase*>(field->cellAt(s.floor, s.pos));
        ASSERT_NE(top, nullptr);
        const ClipState& stairs = top->staircase->sprite;
        ASSERT_TRUE(stairs.exists());
        EXPECT_EQ(stairs.script, scriptByName(s.clip)) << s.floor << "," << s.pos;
        const double width1 = clipByName("Staircase1")->width;
        EXPECT_EQ(stairs.x, int((top->sprite.width() - width1) * 0.5 + top->sprite.x - 1));
        EXPECT_EQ(stairs.y, int(top->sprite.y + top->sprite.height()));
        EXPECT_EQ(stairs.z, (4 - s.footFloor) * 200 + 45);
    }

    ASSERT_NE(heroObject, nullptr);
    EXPECT_EQ(heroObject->clip.z, 4 * 200 - 1);
    ASSERT_EQ(field->monsters.size(), 1u);
    EXPECT_EQ(field->monsters[0]->clip.z, 2 * 200 - 1);
    ASSERT_EQ(field->widgets.size(), 1u);
    EXPECT_EQ(field->widgets[0]->clip.z, 3 * 200 + 40);
    EXPECT_EQ(field->cellAt(1, 2)->widgetHere, field->widgets[0]);
}

TEST_F(LevelRun, ATakenCupComesBackOnlyWhileTheHeroIsWeak) {
    field = parsedField({"M  c d    ", "----------", "          ", "----------"});
    field->build();
    field->start();
    const int period = globalParameterStore().getInt("Game:widgetAppearTime") *
                       globalParameterStore().getInt("Game:fps");
    ASSERT_GT(period, 0);
    Widget* cup = field->widgets[0];
    ASSERT_NE(dynamic_cast<Cup*>(cup), nullptr);
    Widget* star = field->widgets[1];

    // Taken some time after the start: the periods still count from the start.
    uint32_t now = 0;
    for (int i = 0; i < period / 2; ++i) field->tick(now += 20);
    cup->use();
    EXPECT_EQ(field->reserveWidgets, std::vector<Widget*>{cup});
    EXPECT_EQ(field->cellAt(1, 3)->widgetHere, nullptr);

    services.strength = 45;
    for (int i = period / 2; i < period; ++i) field->tick(now += 20);
    EXPECT_EQ(field->widgets, std::vector<Widget*>{star}) << "strong enough: no cup";

    services.strength = 44;
    for (int i = 0; i < period - 1; ++i) field->tick(now += 20);
    EXPECT_EQ(field->widgets.size(), 1u) << "not before the next expiry";
    field->tick(now += 20);
    EXPECT_EQ(field->widgets, (std::vector<Widget*>{star, cup}));
    EXPECT_TRUE(field->reserveWidgets.empty());
    EXPECT_EQ(field->cellAt(1, 3)->widgetHere, cup);
    EXPECT_EQ(cup->clip.z, 1 * 200 + 40);

    // A star that is taken never comes back.
    star->use();
    EXPECT_TRUE(field->reserveWidgets.empty());
    EXPECT_EQ(field->widgets, std::vector<Widget*>{cup});
}

}  // namespace
