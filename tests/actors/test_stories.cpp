// Whole-level stories: a tiny level is built and played tick by tick through the hero's
// control operations, and what the hero, the monsters and the widgets do is checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/MutableMonster.h"
#include "actors/Scenario.h"
#include "actors/UnvulnerableMonster.h"
#include "actors/Widget.h"
#include "engine/OClip.h"
#include "engine/platform/Platform.h"
#include "support_level.h"
#include "world/Cell.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/Tile.h"

using fixture::Level;

namespace {

// Two floors of twelve cells, the hero at the left of the top floor.
const std::vector<std::string> kOpenFloor = {
    "M           ",
    "------------",
    "            ",
    "------------",
};

// Cells are 28 units wide and the first is centred at 8, so position 3 gives 92. The hero's clip
// starts 19 left of that, at 73, which is why the checks subtract 19 for him.
int cellX(int pos) {
    return 28 * pos + 8;
}

// True once no scenario is playing. heroState is no substitute: stopping sets a standing state at
// once while the last step still plays, so tests wait on this before they check where he rests.
bool idle(const Grubler* hero) {
    return hero->currentScenario == nullptr;
}

// Eleven ticks are chosen to release the key in the middle of a step. The position already names
// the cell he is heading for, so 3 must hold at the release, at rest and long after it.
TEST(HeroStory, WalksWhileTheKeyIsHeldAndStopsOnTheCellHeWasWalkingTo) {
    Level level(kOpenFloor);
    Grubler* hero = level.hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->clip.x, cellX(0) - 19);
    hero->moveRight();
    level.tick(11);  // two steps done, the third begun: his cell changes as a step starts
    EXPECT_EQ(hero->position, 3);
    EXPECT_EQ(hero->heroState, Grubler::kWalkRight);
    hero->stopRight();
    // The state changes with the key-up itself, before another tick. The clip reaches its resting
    // place later, hence the wait for idle before clip.x is compared.
    EXPECT_EQ(hero->heroState, Grubler::kStandRight);
    ASSERT_TRUE(level.tickUntil([&] { return idle(hero); }, 20));
    EXPECT_EQ(hero->position, 3);
    EXPECT_EQ(hero->clip.x, cellX(3) - 19);
    // Twenty further ticks would be enough for several steps, so an unchanged position shows that
    // no walk was left pending.
    level.tick(20);
    EXPECT_EQ(hero->position, 3);
}

// A tile with even one crack stops him on the cell before it: cracks at position 5 leave him on 4.
// With no cracks he goes on to 11, the last of the twelve cells. Each case builds its own level,
// so cracks do not carry over.
TEST(HeroStory, StopsBeforeACrackedTileOrTheEndOfTheFloor) {
    struct Case {
        const char* what;
        int cracks;  // knocks at full strength on the tile at position 5
        int stopsAt;
    } cases[] = {{"first crack", 1, 4}, {"second crack", 2, 4}, {"end of the floor", 0, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level(kOpenFloor);
        // Floors count from the bottom, so floor 1 is the hero's top floor here. One knock at 100
        // moves the tile on by one stage, so the number of knocks picks the stage.
        for (int i = 0; i < c.cracks; ++i) level.tile(1, 5)->knock(100);
        Grubler* hero = level.hero();
        hero->moveRight();
        // The key stays down: the game repeats the press every tick.
        for (int i = 0; i < 200 && hero->heroState != Grubler::kStandRight; ++i) {
            level.tick();
            hero->moveRight();
        }
        ASSERT_TRUE(level.tickUntil([&] { return idle(hero); }, 20));
        // A fresh press against the obstacle, after he has come to rest, must not get him past it
        // either. Without this the loop above would prove only that he paused there.
        hero->moveRight();
        level.tick(20);
        EXPECT_EQ(hero->position, c.stopsAt);
        EXPECT_EQ(hero->clip.x, cellX(c.stopsAt) - 19);
    }
}

// A press against the way he faces starts a turn, not a step. The position stays 5 through the
// turn and for one more tick, and becomes 4 when the step itself begins.
TEST(HeroStory, TurnsBeforeWalkingTheOtherWay) {
    Level level({"     M      ", "------------", "            ", "------------"});
    Grubler* hero = level.hero();
    hero->moveLeft();
    EXPECT_EQ(hero->heroState, Grubler::kTurnLeft);
    level.tick(2);
    EXPECT_EQ(hero->position, 5);
    // Frame 4 is also the one he shows standing left after a staircase, so the turn already shows
    // its final picture here.
    EXPECT_EQ(hero->clip.current, 4);
    hero->moveLeft();  // the key's repeat walks once the turn is over
    EXPECT_EQ(hero->heroState, Grubler::kWalkLeft);
    level.tick(1);
    EXPECT_EQ(hero->position, 5);
    level.tick(1);
    EXPECT_EQ(hero->position, 4);
}

// A key held down acts when a turn, a climbing step or a stand at a staircase end is over,
// without waiting for the keyboard's repeat: the game calls the hero only for the first press.
TEST(HeroStory, AHeldArrowWalksOnOnceTheTurnIsOver) {
    // Both directions run through the same checks, with side added to the start cell: from 5 the
    // first step leads to 4 or 6 and the second to 3 or 7.
    for (int side : {-1, +1}) {
        SCOPED_TRACE(side);
        Level level({"     M      ", "------------", "            ", "------------"});
        Grubler* hero = level.hero();
        if (side > 0) {  // face left first, so that right is the turn
            hero->moveLeft();
            hero->stopLeft();
            ASSERT_TRUE(level.tickUntil([&] { return idle(hero); }, 10));
        }
        const int key = side > 0 ? platform::vk::Right : platform::vk::Left;
        // The set stands for the keys that are physically down. Together with the single press
        // below it lets him walk on after the turn; no second press is sent.
        level.services.held.insert(key);
        side > 0 ? hero->moveRight() : hero->moveLeft();
        EXPECT_EQ(hero->heroState, side > 0 ? Grubler::kTurnRight : Grubler::kTurnLeft);
        level.tick(2);  // the turn takes two ticks at story pace
        EXPECT_EQ(hero->position, 5);
        level.tick(2);  // the third ends it, the fourth begins the step
        EXPECT_EQ(hero->position, 5 + side) << "he walks as the turn ends";
        EXPECT_EQ(hero->heroState, side > 0 ? Grubler::kWalkRight : Grubler::kWalkLeft);
        level.tick(5);
        EXPECT_EQ(hero->position, 5 + 2 * side) << "and goes on while the key is held";

        // The key has to leave the set before the key-up is passed on, as a key still listed there
        // counts as held and could start another step.
        level.services.held.clear();
        side > 0 ? hero->stopRight() : hero->stopLeft();
        ASSERT_TRUE(level.tickUntil([&] { return idle(hero); }, 20));
        const int stoppedAt = hero->position;
        level.tick(20);
        EXPECT_EQ(hero->position, stoppedAt) << "releasing stops him as before";
    }
}

TEST(HeroStory, DigOrFillPressedDuringATurnHappensWhenItEnds) {
    // Each case names the key, whether it is let go during the turn, and the state expected when
    // the stroke lands. A tapped key expects standing, because the one stroke owed does not turn
    // into continued work.
    struct Case {
        const char* what;
        int key;
        bool released;  // let go before the turn is over: one stroke
        uint8_t working;
    } cases[] = {
        {"dig held", 'D', false, Grubler::kDigLeft},
        {"Ctrl tapped", platform::vk::Control, true, Grubler::kStandLeft},
        {"fill held", platform::vk::Space, false, Grubler::kFillLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level({"     M      ", "------------", "            ", "------------"});
        Grubler* hero = level.hero();
        Tile* tile = level.tile(1, 4);
        // Filling needs something to fill, so the tile gets a crack first. On an intact tile the
        // wait for a change further down would have nothing to detect.
        if (c.working == Grubler::kFillLeft) tile->knock(100);
        // A stroke may show as gathered strength or as a new stage, so both are noted before the
        // turn and a change in either counts as the stroke.
        const int stroked = tile->strokeTotal, stage = tile->holeState;
        level.services.held = {platform::vk::Left, c.key};
        hero->moveLeft();
        // A turn takes three ticks, so one tick puts the dig or fill press well inside it.
        level.tick();
        c.key == platform::vk::Space ? hero->startFill() : hero->startDig();
        if (c.released) {
            level.services.held.erase(c.key);
            c.key == platform::vk::Space ? hero->stopFill() : hero->stopDig();
        }
        ASSERT_TRUE(level.tickUntil([&] { return hero->heroState != Grubler::kTurnLeft; }, 10));
        // The left arrow is held as well, so at the end of the turn walking and working compete.
        // Still being on 5 shows that the work goes first.
        EXPECT_EQ(hero->position, 5) << "no step before the work";
        ASSERT_TRUE(level.tickUntil(
            [&] { return tile->strokeTotal != stroked || tile->holeState != stage; }, 20))
            << "a stroke reaches the tile he turned to";
        EXPECT_EQ(hero->heroState, c.working);
    }
}

// One climbUp call has to carry him up the whole staircase, with the held key supplying the rest.
// The five step sounds show that he took the rungs one after another and did not jump to the top.
TEST(HeroStory, AHeldUpClimbsRungAfterRungAndAHeldArrowStepsOffThePole) {
    Level level({"            ", "---v--------", "   M        ", "---^--------"});
    Grubler* hero = level.hero();
    level.services.held.insert(platform::vk::Up);
    hero->climbUp();  // the only key-down the game passes on
    ASSERT_TRUE(level.tickUntil([&] { return hero->heroState == Grubler::kArrived; }, 60));
    EXPECT_EQ(level.soundCount("grublerStepUp"), 5);
    EXPECT_EQ(hero->floor, 1);

    // Assigning the set, where other tests insert, also drops Up, so at the top the right arrow is
    // the only key down.
    level.services.held = {platform::vk::Right};
    hero->moveRight();
    EXPECT_EQ(hero->heroState, Grubler::kStandRight) << "the press steps off the pole";
    // Stepping off changes his state but not his cell. The move to cell 4 comes from the held key
    // in the ticks that follow.
    EXPECT_EQ(hero->position, 3);
    ASSERT_TRUE(level.tickUntil([&] { return hero->position == 4; }, 10))
        << "the held key walks on as soon as he has stepped off";
    EXPECT_EQ(hero->heroState, Grubler::kWalkRight);
}

// The way down mirrors the climb: a single press, the key kept in the held set, and one floor
// lower at the end. The foot has its own sound, expected once.
TEST(HeroStory, AHeldDownClimbsDownToTheFoot) {
    Level level({"   M        ", "---v--------", "            ", "---^--------"});
    Grubler* hero = level.hero();
    level.services.held.insert(platform::vk::Down);
    hero->climbDown();
    ASSERT_TRUE(level.tickUntil([&] { return hero->heroState == Grubler::kArrived; }, 60));
    EXPECT_EQ(hero->floor, 0);
    EXPECT_EQ(level.soundCount("grublerStairsBottom"), 1);
}

// Counts the strokes that reach the tile: each one changes its stage or its gathered strength.
TEST(HeroStory, DigsAHoleInThreeStrokesAtFullStrengthAndNineAtZero) {
    // Strength sets how much a stroke achieves. The hole takes three strokes at 100, six at 50 and
    // nine at 0, so a hero without strength still digs, at a third of the pace. The left-facing
    // case checks that direction does not alter the count.
    struct Case {
        int strength;
        bool facingLeft;
        int strokes;
    } cases[] = {{100, false, 3}, {0, false, 9}, {100, true, 3}, {50, false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        Level level({"    M       ", "------------", "            ", "------------"});
        level.services.strength = c.strength;
        Grubler* hero = level.hero();
        // He starts out facing right, so digging left needs a turn first. Press and release
        // together give the turn without a step, which keeps him on 4 and makes cell 3 the target.
        if (c.facingLeft) {
            hero->moveLeft();
            hero->stopLeft();
            ASSERT_TRUE(level.tickUntil([&] { return idle(hero); }, 10));
        }
        const int target = c.facingLeft ? 3 : 5;
        Tile* tile = level.tile(1, target);
        hero->startDig();
        int strokes = 0;
        int lastStage = tile->holeState, lastTotal = tile->strokeTotal;
        for (int i = 0; i < 200 && tile->holeState != Tile::kHoleOpen; ++i) {
            level.tick();
            // Comparing with the tick before catches a stroke that adds strength as well as one
            // that finishes a stage. A tick counts for one stroke at most.
            if (tile->holeState != lastStage || tile->strokeTotal != lastTotal) ++strokes;
            lastStage = tile->holeState;
            lastTotal = tile->strokeTotal;
        }
        EXPECT_EQ(tile->holeState, Tile::kHoleOpen);
        EXPECT_EQ(strokes, c.strokes);
        hero->stopDig();
        ASSERT_TRUE(level.tickUntil([&] { return idle(hero); }, 10));
        EXPECT_EQ(hero->heroState, c.facingLeft ? Grubler::kStandLeft : Grubler::kStandRight);
        EXPECT_EQ(hero->position, 4);
    }
}

// The dig state is set at once, but the stroke waits until he has arrived. After two ticks he is
// on his way from 0 to 1, so the hole must open in tile 2, next to the cell he reaches, and not in
// tile 1.
TEST(HeroStory, DiggingWhileWalkingFinishesTheStepFirst) {
    Level level(kOpenFloor);
    Grubler* hero = level.hero();
    hero->moveRight();
    level.tick(2);
    hero->startDig();
    EXPECT_EQ(hero->heroState, Grubler::kDigRight);
    ASSERT_TRUE(level.tickUntil([&] { return level.holeState(1, 2) == Tile::kHoleOpen; }, 40));
    EXPECT_EQ(hero->position, 1);
    EXPECT_EQ(hero->clip.x, cellX(1) - 19);
}

TEST(HeroStory, StaircaseKeysDoNothingWhileBusyOrAwayFromAStaircase) {
    // Each case starts one kind of activity through a captureless lambda, which converts to the
    // plain function pointer, and names the state that both staircase keys must leave untouched.
    struct Case {
        const char* what;
        void (*begin)(Grubler*);
        uint8_t state;
    } cases[] = {
        {"standing on plain floor", [](Grubler*) {}, Grubler::kStandRight},
        {"digging", [](Grubler* h) { h->startDig(); }, Grubler::kDigRight},
        {"filling", [](Grubler* h) { h->startFill(); }, Grubler::kFillRight},
        {"turning", [](Grubler* h) { h->moveLeft(); }, Grubler::kTurnLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // He is placed at the foot of the staircase and then walks one cell off it. The cases thus
        // run right beside a staircase, where a loose position check would let him climb.
        Level level({"            ", "--v---------", "  M         ", "--^---------"});
        Grubler* hero = level.hero();
        hero->moveRight();
        hero->stopRight();
        level.tickUntil([&] { return idle(hero); }, 20);
        ASSERT_EQ(hero->position, 3);
        c.begin(hero);
        // One tick puts the activity under way before the keys arrive. Turning is begun with a
        // left press because he faces right after his walk.
        level.tick();
        hero->climbUp();
        hero->climbDown();
        EXPECT_EQ(hero->heroState, c.state);
        EXPECT_EQ(hero->floor, 0);
    }
}

// The opened tile drops him from floor 2, and the gap in the map below it at the same position
// takes him through floor 1 as well, so he lands on floor 0 in one uninterrupted fall.
TEST(HeroStory, FallsThroughAHoleTwoFloorsAndStandsUpFacingTheWayHeWent) {
    Level level({
        " M          ",
        "------------",
        "            ",
        "---- -------",
        "            ",
        "------------",
    });
    level.tile(2, 4)->openHole();
    Grubler* hero = level.hero();
    hero->moveRight();
    ASSERT_TRUE(level.tickUntil([&] { return hero->heroState == Grubler::kFallRight; }, 40));
    EXPECT_EQ(hero->position, 4);
    EXPECT_EQ(hero->floor, 0);                  // his cell is the landing one while he still falls
    EXPECT_EQ(hero->scenarioQueue.size(), 3u);  // the step's end, two falls, the stand-up
    // The sound belongs to the landing: it is absent when the fall begins and heard once at the
    // end, although he passes two floors.
    EXPECT_EQ(level.soundCount("grublerFall"), 0);
    ASSERT_TRUE(level.tickUntil([&] { return hero->heroState == Grubler::kStandRight; }, 40));
    EXPECT_EQ(level.soundCount("grublerFall"), 1);
    EXPECT_EQ(level.soundCount("grublerOath"), 1);
    // Floors are 114 apart and y grows downwards. The lowest of three floors gives 342 + 4 - 51 =
    // 295 for a standing hero.
    EXPECT_EQ(hero->clip.y, 114 * 3 + 4 - 51);
    EXPECT_EQ(hero->clip.x, cellX(4) - 19);
    EXPECT_EQ(hero->clip.z, 600);
    level.tick(20);
    EXPECT_EQ(hero->floor, 0);
    EXPECT_EQ(hero->position, 4);
}

TEST(HeroStory, ClimbsAStaircaseOfSpanOneInFourStepsAndComesDownAgain) {
    Level level({"            ", "---v--------", "   M        ", "---^--------"});
    Grubler* hero = level.hero();
    // The height at the foot is kept to measure the climb against: the top must be 114 less, one
    // floor, and the descent must bring back exactly this value.
    const double footY = hero->clip.y;
    int pressesInClimb = 0;
    hero->climbUp();
    EXPECT_EQ(hero->heroState, Grubler::kClimbUp);
    while (hero->heroState == Grubler::kClimbUp && pressesInClimb < 50) {
        level.tick();
        // While a step is playing no press is sent, so the count holds just those presses that
        // could move him on. The press that began the climb is not included.
        if (!idle(hero)) continue;
        hero->climbUp();  // a key-down that finds no step playing
        ++pressesInClimb;
    }
    EXPECT_EQ(pressesInClimb, 5);
    EXPECT_EQ(level.soundCount("grublerStepUp"), 5);
    EXPECT_EQ(level.soundCount("grublerStairsTop"), 1);
    EXPECT_EQ(hero->heroState, Grubler::kArrived);
    EXPECT_EQ(hero->floor, 1);
    EXPECT_EQ(hero->position, 3);
    EXPECT_EQ(hero->clip.current, 21);
    EXPECT_EQ(hero->clip.y, footY - 114);

    hero->climbDown();
    EXPECT_EQ(hero->heroState, Grubler::kClimbDown);
    EXPECT_EQ(hero->floor, 0);  // his cell is the foot from the first step down
    // On the way down the press comes after each tick, even in the middle of a step. Such extra
    // presses must neither skip rungs nor repeat the sound at the foot.
    for (int i = 0; i < 50 && hero->heroState == Grubler::kClimbDown; ++i) {
        level.tick();
        hero->climbDown();
    }
    EXPECT_EQ(hero->heroState, Grubler::kArrived);
    EXPECT_EQ(hero->clip.y, footY);
    EXPECT_EQ(level.soundCount("grublerStairsBottom"), 1);
    hero->moveLeft();  // after a staircase end a press only turns him
    EXPECT_EQ(hero->heroState, Grubler::kStandLeft);
    EXPECT_EQ(hero->clip.current, 4);
}

// The widgets lie on cells 1, 3, 5, 7 and 9, so walking to 9 touches them in that order. With no
// monster in the level, taking the diamond is all that is left to end it.
TEST(HeroStory, CollectsWidgetsAndTheLastStarWinsTheLevel) {
    Level level({"Ms c h h d  ", "------------", "            ", "------------"});
    level.services.strength = 90;
    Grubler* hero = level.hero();
    ASSERT_EQ(level.widgetCount(), 5u);
    hero->moveRight();
    ASSERT_TRUE(level.tickUntil([&] { return hero->position == 9; }, 200));
    hero->stopRight();
    level.tickUntil([&] { return idle(hero); }, 20);
    // Sandwich 5, cup 7, one heart 100 (the second finds three lives), diamond 50.
    EXPECT_EQ(level.services.score, 5 + 7 + 100 + 50);
    // Strength is capped. Starting at 90, the cup alone, worth 30 to a weak hero, would pass 100,
    // yet 100 is what remains.
    EXPECT_EQ(level.services.strength, 100);
    EXPECT_EQ(level.services.livesLeft, 3);
    ASSERT_EQ(level.widgetCount(), 1u);  // the heart that was not needed
    // An unneeded heart is not used up: it stays registered both in its cell and in the field's
    // list, and the two must name the same object.
    EXPECT_EQ(level.field->cellAt(1, 7)->widgetHere, level.field->widgets[0]);
    EXPECT_EQ(level.field->reserveWidgets.size(), 2u);  // sandwich and cup may come back
    EXPECT_EQ(level.services.commands, std::vector<int>{2});
}

TEST(HeroStory, TakesAGhostByTouch) {
    Level level(kOpenFloor);
    Grubler* hero = level.hero();
    // The ghost is put on the hero's own cell, so the first tick already brings the touch. It must
    // disappear, add 25 to the score and 10 to the strength, and leave him alive.
    auto* ghost = new Ghost(1, 0);
    level.field->ghosts.push_back(ghost);
    ghost->init(level.field->depthBase(1));
    level.services.strength = 50;
    level.tick();
    EXPECT_EQ(level.ghostCount(), 0u);
    EXPECT_EQ(level.services.score, 25);
    EXPECT_EQ(level.services.strength, 60);
    EXPECT_FALSE(hero->dead);
}

TEST(MonsterStory, CatchesTheHeroWhoPlaysTheDeathOfItsKind) {
    // The kinds differ in how the hero's death looks: kinds 1 and 4 make his clip translucent,
    // while 7 leaves it opaque.
    struct Case {
        const char* monster;
        bool fades;
    } cases[] = {{"1", true}, {"4", true}, {"7", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monster);
        Level level({"M   " + std::string(c.monster) + "       ", "------------", "            ",
                     "------------"});
        Grubler* hero = level.hero();
        ASSERT_TRUE(level.tickUntil([&] { return hero->dead; }, 200));
        EXPECT_EQ(level.soundCount("grublerDeath"), 1);
        // Being caught is a matter of centres: 14 is half a cell width of 28, so the two need not
        // stand on the same point.
        EXPECT_LE(std::abs(level.monster()->centreX - hero->centreX), 14);
        // A lower z is drawn nearer to the viewer.
        EXPECT_LT(hero->clip.z, level.monster()->clip.z) << "his death shows in front";
        ASSERT_TRUE(level.tickUntil([&] { return level.services.livesLost == 1; }, 20));
        EXPECT_EQ(hero->clip.translucency > 0, c.fades);
        // The remaining route is copied as it stands once the life is lost. If the monster went on
        // hunting, thirty more ticks would use up or replace the route and the comparison would
        // fail.
        const auto decided = level.monster()->route.remaining();
        level.tick(30);  // no new hunt while the hero is dead
        EXPECT_EQ(level.monster()->route.remaining(), decided);
        EXPECT_EQ(level.services.livesLost, 1);
    }
}

// The monster walks left from cell 8 towards the hero and drops into the hole at 4. While it
// hangs, floor and holeFloor differ, and the cell of the hole refers back to it; climbing out has
// to undo all of this.
TEST(MonsterStory, HangsInAnOpenHoleAndClimbsOutAfterFiveSeconds) {
    Level level({"M       1   ", "------------", "            ", "------------"});
    level.tile(1, 4)->openHole();
    Monster* monster = level.monster();
    ASSERT_TRUE(level.tickUntil([&] { return monster->monsterState == Monster::kHangLeft; }, 100));
    EXPECT_EQ(monster->position, 4);
    EXPECT_EQ(monster->floor, 0);  // the floor it would land on
    EXPECT_EQ(monster->holeFloor, 1);
    EXPECT_EQ(level.field->cellAt(1, 4)->hangingMonster, monster);
    // A hanging monster is drawn 53 below its standing height: 125 here, against 72 once it is
    // out.
    EXPECT_EQ(monster->clip.y, 114 * 1 + 4 - 46 + 53);
    // At 50 ticks a second, five seconds are 250 ticks. One tick short of that it must still hang.
    level.tick(5 * 50 - 1);
    EXPECT_EQ(monster->monsterState, Monster::kHangLeft);
    ASSERT_TRUE(level.tickUntil([&] { return monster->monsterState == Monster::kStandLeft; }, 10));
    EXPECT_EQ(monster->floor, 1);
    // The hole closes when the monster leaves it, without any fill stroke.
    EXPECT_EQ(level.holeState(1, 4), Tile::kIntact);
    EXPECT_EQ(level.soundCount("monsterOutHole"), 1);
    EXPECT_EQ(level.field->cellAt(1, 4)->hangingMonster, nullptr);
    EXPECT_EQ(monster->clip.y, 114 * 1 + 4 - 46);
}

// The hero digs a hole beside him on the top floor, the monster walks into it, and he fills
// it three times. Below the hole the floors are open down to the bottom one.
std::vector<std::string> holeAbove(int floorsBelow, char monster) {
    std::vector<std::string> lines = {"  M        " + std::string(1, monster), "------------"};
    for (int i = 1; i < floorsBelow; ++i) {
        lines.push_back("            ");
        lines.push_back("--- --------");
    }
    lines.push_back("            ");
    lines.push_back("------------");
    return lines;
}

TEST(MonsterStory, FilledThreeTimesItFallsAndDiesOrSurvivesByItsThreshold) {
    // A fall kills when it covers at least killThreshold floors. Kind 3 survives two floors and
    // dies from three. A dwarf that survives loses one from its threshold for each floor fallen:
    // kind 6 starts at 3 and is left with 1 after two floors. thresholdAfter is compared for
    // survivors alone.
    struct Case {
        char monster;
        int floors;  // the fall
        bool dies;
        int score;
        int thresholdAfter;
    } cases[] = {
        {'1', 1, true, 10, 1}, {'2', 1, false, 0, 2}, {'2', 2, true, 20, 2},
        {'3', 2, false, 0, 3}, {'3', 3, true, 30, 3}, {'4', 1, true, 20, 1},
        {'5', 1, false, 0, 1}, {'5', 2, true, 40, 2},  // the dwarf that needs two floors
        {'6', 1, false, 0, 2}, {'6', 2, false, 0, 1}, {'7', 3, false, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.monster) + " falling " + std::to_string(c.floors));
        Level level(holeAbove(c.floors, c.monster));
        const int top = c.floors;
        Grubler* hero = level.hero();
        Monster* monster = level.monster();
        hero->startDig();
        ASSERT_TRUE(level.tickUntil([&] { return level.holeState(top, 3) == 3; }, 40));
        hero->stopDig();
        ASSERT_TRUE(
            level.tickUntil([&] { return monster->monsterState == Monster::kHangLeft; }, 200));
        // While hanging, its floor is already the one where the fall would end: 0, however many
        // open floors lie between.
        EXPECT_EQ(monster->floor, 0);
        hero->startFill();
        ASSERT_TRUE(
            level.tickUntil([&] { return monster->monsterState == Monster::kFallLeft; }, 40));
        hero->stopFill();
        // The third stroke restores the tile and sends the monster down in the same move, so the
        // hole's cell must have let go of it by now.
        EXPECT_EQ(level.holeState(top, 3), Tile::kIntact);
        EXPECT_EQ(monster->fillStrokes, 3);
        EXPECT_EQ(level.field->cellAt(top, 3)->hangingMonster, nullptr);
        // After a death the checks read the level's counts, score and sounds and leave the monster
        // pointer alone. The two landing sounds exclude each other.
        if (c.dies) {
            ASSERT_TRUE(level.tickUntil([&] { return level.monsterCount() == 0; }, 40));
            EXPECT_EQ(level.services.score, c.score);
            EXPECT_EQ(level.soundCount("monsterFallDie"), 1);
            EXPECT_EQ(level.soundCount("monsterFall"), 0);
            EXPECT_EQ(level.services.commands, std::vector<int>{2});  // nothing mortal left
        } else {
            ASSERT_TRUE(
                level.tickUntil([&] { return monster->monsterState == Monster::kStandLeft; }, 40));
            EXPECT_EQ(monster->floor, 0);
            // The bottom floor's row is top + 1, so a fall of one floor ends at 228 + 4 - 46 =
            // 186.
            EXPECT_EQ(monster->clip.y, 114 * (top + 1) + 4 - 46);
            EXPECT_EQ(monster->killThreshold, c.thresholdAfter);
            EXPECT_EQ(level.soundCount("monsterFall"), 1);
            EXPECT_EQ(level.monsterCount(), 1u);
            EXPECT_EQ(level.services.score, 0);
            EXPECT_TRUE(level.services.commands.empty());
        }
        EXPECT_FALSE(hero->dead);
    }
}

// The hero stands beyond a crack at 4, and the monster comes from 7. It has to turn on 5, the last
// whole cell before the crack, and still be on the far side thirty ticks later.
TEST(MonsterStory, TurnsBackFromACrackedTileOnItsWayToTheHero) {
    Level level({"M      1    ", "------------", "            ", "------------"});
    level.tile(1, 4)->knock(100);
    Monster* monster = level.monster();
    ASSERT_TRUE(level.tickUntil([&] { return monster->monsterState == Monster::kWalkRight; }, 60));
    EXPECT_EQ(monster->position, 5);
    level.tick(30);
    EXPECT_GT(monster->position, 5);
    EXPECT_FALSE(level.hero()->dead);
}

// With no staircase there is no route up to the hero, so the monster walks its floor from end to
// end. 400 ticks suffice to reach both cell 0 and cell 11.
TEST(MonsterStory, PacesItsFloorWhileTheHeroIsOutOfReach) {
    Level level({"M           ", "------------", "    1       ", "------------"});
    Monster* monster = level.monster();
    int lowest = monster->position, highest = monster->position;
    for (int i = 0; i < 400; ++i) {
        level.tick();
        lowest = std::min(lowest, monster->position);
        highest = std::max(highest, monster->position);
        ASSERT_EQ(monster->floor, 0);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 11);
}

// A hole with a monster in it carries the next one. The second wait is limited to 100 ticks, less
// than the 250 of hanging, so the first is still in the hole when the other passes cell 4.
TEST(MonsterStory, ASecondMonsterWalksOverOneHangingInAHole) {
    Level level({"M      1  1 ", "------------", "            ", "------------"});
    level.tile(1, 4)->openHole();
    Monster* first = level.monster(0);
    Monster* second = level.monster(1);
    ASSERT_TRUE(level.tickUntil([&] { return first->monsterState == Monster::kHangLeft; }, 100));
    ASSERT_TRUE(level.tickUntil([&] { return second->position < 4; }, 100));
    EXPECT_EQ(second->floor, 1);
    EXPECT_EQ(first->monsterState, Monster::kHangLeft);
}

TEST(DwarfStory, ChangesColourWithFallsAndGhosts) {
    // A red dwarf that survives a fall of one floor turns yellow as it stands up.
    Level level({"  M        6", "------------", "            ", "------------"});
    Grubler* hero = level.hero();
    auto* dwarf = static_cast<MutableMonster*>(level.monster());
    EXPECT_EQ(dwarf->clip.script, scriptByName("MutableMonster3"));
    hero->startDig();
    ASSERT_TRUE(level.tickUntil([&] { return level.holeState(1, 3) == Tile::kHoleOpen; }, 40));
    hero->stopDig();
    ASSERT_TRUE(level.tickUntil([&] { return dwarf->monsterState == Monster::kHangLeft; }, 200));
    hero->startFill();
    ASSERT_TRUE(level.tickUntil([&] { return dwarf->monsterState == Monster::kFallLeft; }, 40));
    hero->stopFill();
    // The threshold goes from 3 to 2 as the fall ends, before the standing state is reached.
    // Waiting on it stops the test at the very moment of the colour change.
    ASSERT_TRUE(level.tickUntil([&] { return dwarf->killThreshold == 2; }, 40));
    EXPECT_EQ(dwarf->monsterState, Monster::kFallLeft);  // its stand-up has just begun
    EXPECT_EQ(dwarf->clip.script, scriptByName("MutableMonster2"));
    ASSERT_TRUE(level.tickUntil([&] { return dwarf->monsterState == Monster::kStandLeft; }, 10));
    EXPECT_EQ(dwarf->floor, 0);
    // The change of colour swaps the clip's script, and the dwarf's scenarios must still point to
    // its own clip afterwards, or they would animate something else.
    for (auto& s : dwarf->ownedScenarios) EXPECT_EQ(s.clip, &dwarf->clip);

    // A yellow dwarf absorbs a ghost and turns red; a red one passes ghosts by.
    const double x = dwarf->clip.x;
    level.field->addGhost(dwarf);
    level.tick();
    EXPECT_EQ(level.ghostCount(), 0u);
    EXPECT_EQ(dwarf->killThreshold, 3);
    EXPECT_EQ(dwarf->clip.script, scriptByName("MutableMonster3"));
    // The swap must not throw the dwarf off its place. The margin of 6 leaves room for a little
    // walking within the tick.
    EXPECT_NEAR(dwarf->clip.x, x, 6);
    // At threshold 3 the dwarf takes no more: the second ghost stays in the level and the
    // threshold does not rise to 4.
    level.field->addGhost(dwarf);
    level.tick();
    EXPECT_EQ(level.ghostCount(), 1u);
    EXPECT_EQ(dwarf->killThreshold, 3);
}

// A green dwarf has threshold 1, so a fall of one floor kills it. The ghost has to appear on floor
// 0, where the fall ended, and not on floor 1, where the hole was.
TEST(DwarfStory, AGreenDwarfKilledLeavesAGhostOnTheFloorItFellTo) {
    Level level({"  M        4", "------------", "            ", "------------"});
    Grubler* hero = level.hero();
    Monster* dwarf = level.monster();
    hero->startDig();
    ASSERT_TRUE(level.tickUntil([&] { return level.holeState(1, 3) == Tile::kHoleOpen; }, 40));
    hero->stopDig();
    ASSERT_TRUE(level.tickUntil([&] { return dwarf->monsterState == Monster::kHangLeft; }, 200));
    hero->startFill();
    ASSERT_TRUE(level.tickUntil([&] { return level.monsterCount() == 0; }, 80));
    hero->stopFill();
    ASSERT_EQ(level.ghostCount(), 1u);
    EXPECT_EQ(level.ghost()->floor, 0);
    EXPECT_EQ(level.services.score, 20);
    // The ghost floats about its floor and never leaves it.
    level.tick(300);
    ASSERT_EQ(level.ghostCount(), 1u);
    EXPECT_EQ(level.ghost()->floor, 0);
    // The height stays that of the bottom floor, 228 + 4 - 55 = 177, however far the ghost has
    // drifted sideways.
    EXPECT_EQ(level.ghost()->clip.y, 114 * 2 + 4 - 55);
}

// The fire monster's way to the hero below leads left past a cracked tile to a staircase.
TEST(FireMonsterStory, PlansAroundACrackedTileItMetUntilTheHoleIsRestored) {
    // The fire monster starts on cell 6, four cells from either staircase, at 2 and at 10. The
    // hero below on cell 1 makes the left one the shorter way, so its first plan leads over the
    // tile at 4.
    Level level({
        "      7      ",
        "--v-------v--",
        " M           ",
        "--^-------^--",
    });
    auto* fire = static_cast<UnvulnerableMonster*>(level.monster());
    Tile* cracked = level.tile(1, 4);
    cracked->knock(100);
    ASSERT_EQ(cracked->holeState, Tile::kFirstCrack);
    level.tick();
    EXPECT_EQ(fire->monsterState, Monster::kWalkLeft);
    // The crack does not enter the first plan. The tile joins stopSet when the monster stands
    // before it on 5, and plans made after that go round it.
    ASSERT_TRUE(level.tickUntil([&] { return !fire->stopSet.empty(); }, 40));
    EXPECT_EQ(fire->position, 5);
    EXPECT_EQ(fire->stopSet.count(cracked), 1u);
    level.tick();
    EXPECT_EQ(fire->monsterState, Monster::kWalkRight);  // round by the far staircase
    // One fill at full strength takes back the single crack. That alone must remove the tile from
    // stopSet, without a tick in between.
    cracked->fill(100);                                  // the hole closes
    EXPECT_TRUE(fire->stopSet.empty());
    // Planning is called directly, so the new route can be read before the monster moves. Left
    // comes first again now that the tile is whole.
    fire->decide();
    // This has to stop the test if it fails, because front() on an empty route is undefined.
    ASSERT_FALSE(fire->route.remaining().empty());
    EXPECT_EQ(fire->route.remaining().front(), Route::kLeft);
}

// Two conditions must both hold before the level ends, and they are met here one at a time: first
// the monster dies, then the star on cell 0 is taken.
TEST(LevelStory, EndsWhenTheLastMortalMonsterDiesAndTheLastStarIsTaken) {
    Level level({"d M        1", "------------", "            ", "------------"});
    Grubler* hero = level.hero();
    Monster* monster = level.monster();
    hero->startDig();
    ASSERT_TRUE(level.tickUntil([&] { return level.holeState(1, 3) == Tile::kHoleOpen; }, 40));
    hero->stopDig();
    ASSERT_TRUE(level.tickUntil([&] { return monster->monsterState == Monster::kHangLeft; }, 200));
    hero->startFill();
    ASSERT_TRUE(level.tickUntil([&] { return level.monsterCount() == 0; }, 80));
    hero->stopFill();
    // The pause gives an early end time to show itself; the command list must still be empty after
    // it.
    level.tick(20);
    EXPECT_TRUE(level.services.commands.empty());  // a star is still lying there
    // After digging to the right he has to turn first. The short press does that, and the next one
    // walks him from 2 to the star.
    hero->moveLeft();
    hero->stopLeft();
    level.tickUntil([&] { return idle(hero); }, 10);
    hero->moveLeft();
    ASSERT_TRUE(level.tickUntil([&] { return hero->position == 0; }, 40));
    EXPECT_EQ(level.services.commands, std::vector<int>{2});
}

// Kind 7 survives even a fall of three floors, so waiting for its death would keep the level open.
// Taking the star on cell 1 must end it with the monster still there.
TEST(LevelStory, AFireMonsterDoesNotHoldUpTheEnd) {
    Level level({"Md          ", "------------", "7           ", "------------"});
    level.hero()->moveRight();
    ASSERT_TRUE(level.tickUntil([&] { return level.hero()->position == 1; }, 10));
    EXPECT_EQ(level.services.commands, std::vector<int>{2});
}

}  // namespace
