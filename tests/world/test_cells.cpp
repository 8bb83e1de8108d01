// Cells: what movement may do on each kind, and the dig and fill rule of a
// breakable tile.
#include <gtest/gtest.h>

#include "actors/SimpleMonster.h"
#include "tests/world/WorldTestSupport.h"
#include "world/EmptyCell.h"
#include "world/Tile.h"
#include "world/TileUnvulnerable.h"
#include "world/TileWithDownStaircase.h"
#include "world/TileWithUpStaircase.h"

namespace {

using Sounds = std::vector<std::string>;

// A monster that only remembers what the tiles told it.
class ListeningMonster : public SimpleMonster {
  public:
    ListeningMonster() : SimpleMonster(1, 0, 1) {}
    // Both overrides only record and do not call the base class, so the notifications cannot
    // change the monster during a test.
    void filledWhileHanging(int strength) override { fills.push_back(strength); }
    void onTileRestored(Cell* tile) override { restored.push_back(tile); }
    std::vector<int> fills;
    std::vector<Cell*> restored;
};

// One step of a rule case; the strength is handed to knock or fill unchanged.
struct Stroke {
    char kind;  // 'k' knock, 'f' fill
    int strength;
};

// A case puts a new tile into startState, plays the strokes in order and compares what is left.
// States count the damage: 0 is intact, 1 and 2 are cracks, 3 is an open hole.
struct RuleCase {
    const char* what;
    int startState;
    std::vector<Stroke> strokes;
    Sounds sounds;
    int endState;
    int endTotal;
    int restoredCount;  // tileRestored notifications
};

// The expected totals fit 34 plus the strength for each knock. At strength 0 that makes 34, 68,
// 102, so the third stroke reaches the next stage and the total returns to 0. A knock of 90 makes
// 124 and also moves one stage; the 24 left over is lost, so a following knock of 10 ends at 44. A
// fill goes back one stage whatever its strength.
const RuleCase kRules[] = {
    {"full strength opens a hole in three strokes",
     0,
     {{'k', 100}, {'k', 100}, {'k', 100}},
     {"knockCrack", "knockCrack", "knockBreak"},
     3,
     0,
     0},
    {"no strength takes three strokes a stage",
     0,
     {{'k', 0}, {'k', 0}, {'k', 0}},
     {"knock", "knock", "knockCrack"},
     1,
     0,
     0},
    {"nine strokes at no strength",
     0,
     {{'k', 0}, {'k', 0}, {'k', 0}, {'k', 0}, {'k', 0}, {'k', 0}, {'k', 0}, {'k', 0}, {'k', 0}},
     {"knock", "knock", "knockCrack", "knock", "knock", "knockCrack", "knock", "knock",
      "knockBreak"},
     3,
     0,
     0},
    {"the excess over a stage is dropped",
     0,
     {{'k', 90}, {'k', 10}},
     {"knockCrack", "knock"},
     1,
     44,
     0},
    {"an open hole takes knocks silently", 3, {{'k', 0}, {'k', 0}, {'k', 100}}, {}, 3, 0, 0},
    {"three fills close an open hole",
     3,
     {{'f', 50}, {'f', 50}, {'f', 50}},
     {"repair", "repair", "repair"},
     0,
     0,
     1},
    {"filling an intact tile changes nothing", 0, {{'f', 100}}, {"repair"}, 0, 0, 0},
    {"fills leave the stroke total alone",
     0,
     {{'k', 20}, {'f', 20}},
     {"knock", "repair"},
     0,
     54,
     0},
};

TEST(Cells, DigAndFillRule) {
    SoundLog log;
    FakeServices services;
    GameField field;
    // The tile reports a closed hole to the monsters of the current field, so the field must be
    // set and hold the monster before any stroke.
    currentField = &field;
    for (const RuleCase& c : kRules) {
        // A new tile for each case starts with a stroke total of 0.
        Tile tile(1, 0);
        tile.holeState = static_cast<uint8_t>(c.startState);
        auto* monster = new ListeningMonster;
        field.monsters.push_back(monster);
        for (const Stroke& s : c.strokes) {
            if (s.kind == 'k')
                tile.knock(s.strength);
            else
                tile.fill(s.strength);
        }
        // take() also empties the log, so the next case starts without these sounds.
        EXPECT_EQ(log.take(), c.sounds) << c.what;
        EXPECT_EQ(tile.holeState, c.endState) << c.what;
        EXPECT_EQ(tile.strokeTotal, c.endTotal) << c.what;
        EXPECT_EQ(monster->restored.size(), static_cast<size_t>(c.restoredCount)) << c.what;
        // The list holds plain pointers, so it is emptied before the monster is deleted.
        field.monsters.clear();
        delete monster;
    }
    // The field is local to this test, and the global pointer must not outlive it.
    currentField = nullptr;
}

TEST(Cells, AHangingMonsterIsToldOfEveryFillAfterTheHoleChanges) {
    SoundLog log;
    GameField field;
    currentField = &field;
    auto* monster = new ListeningMonster;
    field.monsters.push_back(monster);
    Tile tile(2, 4);
    tile.holeState = Tile::kHoleOpen;
    // The monster is reachable in two ways: the tile tells its hanging monster of each fill, and
    // the field's list is used for the restored notice.
    tile.hangingMonster = monster;
    EXPECT_TRUE(tile.isPassable());
    EXPECT_TRUE(tile.canFallThrough());
    tile.fill(70);
    tile.fill(60);
    // Two fills bring the hole from 3 back to 1, which is still a crack, so nothing is reported as
    // restored yet.
    EXPECT_TRUE(monster->restored.empty());
    tile.fill(50);
    EXPECT_EQ(tile.holeState, Tile::kIntact);
    EXPECT_EQ(monster->fills, (std::vector<int>{70, 60, 50}));
    ASSERT_EQ(monster->restored.size(), 1u);
    EXPECT_EQ(monster->restored[0], &tile);

    // undoHole goes from the second crack to intact in one step. It sends the restored notice too
    // but makes no sound, which is why the log holds just the three repairs.
    tile.holeState = Tile::kSecondCrack;
    tile.undoHole();
    EXPECT_EQ(tile.holeState, Tile::kIntact);
    EXPECT_EQ(monster->restored.size(), 2u);
    EXPECT_TRUE(log.take() == Sounds({"repair", "repair", "repair"}));
    // Tile and field both drop their pointers before the monster is deleted.
    tile.hangingMonster = nullptr;
    field.monsters.clear();
    delete monster;
    currentField = nullptr;
}

TEST(Cells, WhatEachKindLetsActorsDo) {
    struct Expect {
        const char* what;
        Cell* cell;
        bool passable, falls, up, down;
        Sounds knockSounds;
    };
    EmptyCell empty(1, 0);
    Tile intact(1, 1), cracked(1, 2), cracked2(1, 3), open(1, 4);
    cracked.holeState = Tile::kFirstCrack;
    cracked2.holeState = Tile::kSecondCrack;
    open.holeState = Tile::kHoleOpen;
    TileUnvulnerable bottom(0, 0);
    TileWithUpStaircase foot(0, 1);
    TileWithDownStaircase top(1, 1);
    // The link is needed in both directions, because each end looks up the other's floor through
    // its own partner.
    foot.partner = &top;
    top.partner = &foot;
    const Expect kinds[] = {
        {"empty", &empty, true, true, false, false, {}},
        {"intact tile", &intact, true, false, false, false, {"knock"}},
        {"first crack", &cracked, false, false, false, false, {"knock"}},
        {"second crack", &cracked2, false, false, false, false, {"knock"}},
        {"open hole", &open, true, true, false, false, {}},
        {"unbreakable", &bottom, true, false, false, false, {"knockUnv"}},
        {"staircase foot", &foot, true, false, true, false, {"knockUnv"}},
        {"staircase top", &top, true, false, false, true, {"knockUnv"}},
    };
    SoundLog log;
    for (const Expect& k : kinds) {
        EXPECT_EQ(k.cell->isPassable(), k.passable) << k.what;
        EXPECT_EQ(k.cell->canFallThrough(), k.falls) << k.what;
        EXPECT_EQ(k.cell->hasUpStaircase(), k.up) << k.what;
        EXPECT_EQ(k.cell->hasDownStaircase(), k.down) << k.what;
        // The questions come before the knock because a knock can change the tile. At strength 0 a
        // single stroke adds 34, too little for a stage, so even the cracked tiles give the plain
        // "knock".
        k.cell->knock(0);
        EXPECT_EQ(log.take(), k.knockSounds) << k.what;
        // Breakable tiles are left out here; the rule table covers their fills.
        if (!dynamic_cast<Tile*>(k.cell)) {
            k.cell->fill(100);
            EXPECT_EQ(log.take(), Sounds{"repair"}) << k.what;
        }
    }
    // The floor is the first constructor argument: the foot on floor 0 answers 1, the top on floor
    // 1 answers 0, and a cell without a staircase answers -1.
    EXPECT_EQ(foot.otherEndFloor(), 1);
    EXPECT_EQ(top.otherEndFloor(), 0);
    EXPECT_EQ(intact.otherEndFloor(), -1);
    EXPECT_EQ(foot.partnerCell(), &top);
    EXPECT_EQ(bottom.partnerCell(), nullptr);
    // A cracked tile bars the way even with a monster about; one hanging in it
    // does not.
    ListeningMonster monster;
    cracked.hangingMonster = &monster;
    EXPECT_TRUE(cracked.isPassable());
    // The monster is declared after the tile and so is destroyed first; the tile must not keep
    // pointing at it.
    cracked.hangingMonster = nullptr;
}

TEST(Cells, SoundOffSilencesTheTiles) {
    SoundLog log;
    // This has to follow the SoundLog, whose constructor switches sound on.
    gameValues.soundOn = false;
    Tile tile(1, 0);
    tile.knock(100);
    // The knock opens the first crack and the fill closes it again, so the tile ends intact.
    tile.fill(100);
    // The setting is global, so it is switched back on for the tests that run later.
    gameValues.soundOn = true;
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(tile.holeState, Tile::kIntact);
}

}  // namespace
