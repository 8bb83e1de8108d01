// The game's world stepped without any window: the shipped parameters and the first two
// levels, a command per tick, and what the rules make of them (play state, level timer,
// strength, lives, points, the level won, GAME OVER, a new game) reported as events.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/Diamond.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "engine/DataPath.h"
#include "tests/support/TinyWorld.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/World.h"

namespace {

// Drives one World tick by tick and checks its public state and the events it reports. The fixture
// reads parameters and two levels as text, installs the world and starts a game, which then waits;
// a test calls playKey() to set it going, feeds step() one TickCommand per tick and collects the
// results with takeEvents(). A won level or a lost life leaves a pending command that a later step
// runs. The global level set and the installed services point into the fixture, so TearDown
// detaches them before its members go.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Plain clips of every name the levels use, loaded once for the whole run.
void loadClips() {
    static const bool loaded = tinyworld::loadBlockClips("grubler_world_step");
    ASSERT_TRUE(loaded);
}

using Kind = WorldEvent::Kind;

// Sounds are left out by default and the order is kept, so a test can compare the exact list of
// rule events.
std::vector<Kind> kinds(const std::vector<WorldEvent>& events, bool withSounds = false) {
    std::vector<Kind> out;
    for (const WorldEvent& e : events)
        if (withSounds || e.kind != Kind::sound) out.push_back(e.kind);
    return out;
}

class WorldStep : public ::testing::Test {
  protected:
    void SetUp() override {
        loadClips();
        const std::string root = GRUBLER_SOURCE_DIR;
        space.loadText(fileText(root + "/assets/params.txt") +
                       fileText(root + "/assets/levels/01-first-dig.txt") +
                       fileText(root + "/assets/levels/02-two-poles.txt"));
        // The level set and the installed world are put in place before newGame(), which builds
        // the field and reports its first events at once.
        gameSpace = &space;
        world.install();
        world.tickRate = 50;
        world.strengthInitial = 100;
        // A bottle of 90 units that runs dry in 200 seconds: one unit every 111 ticks.
        world.strength = Strength(90, 100, 200, 50);
        world.newGame();
        ASSERT_NE(world.field, nullptr);
        // Taking the events also empties the queue, so a test sees just what it causes itself.
        ASSERT_EQ(kinds(world.takeEvents()),
                  (std::vector<Kind>{Kind::levelStarted, Kind::gameStarted}));
    }
    void TearDown() override {
        // The level goes while the world is still installed, and the global pointer is dropped
        // before `space` is destroyed with the fixture.
        world.clearLevel();
        world.uninstall();
        gameSpace = nullptr;
    }
    // `n` ticks with the same command.
    void steps(int n, const TickCommand& command = {}) {
        for (int i = 0; i < n; ++i) world.step(command);
    }
    // Clears the level of what stands between the hero and its end: its mortal monsters
    // and its stars.
    void winLevel() {
        GameField& field = *world.field;
        // Runs from the back, so an erased entry shifts none of those still to be visited: three
        // monsters give 2, 1, 0, and an empty list gives no pass. Taking away the last obstacle
        // wins the level within the call, without a step.
        for (size_t i = field.monsters.size(); i-- > 0;)
            if (field.monsters[i]->isMortal()) field.removeMonster(field.monsters[i]);
        for (size_t i = field.widgets.size(); i-- > 0;)
            if (dynamic_cast<Diamond*>(field.widgets[i])) field.removeWidget(field.widgets[i]);
    }

    GameSpace space;
    World world;
};

TEST_F(WorldStep, AWaitingGameStandsStillUntilAGameKeyAndPauseFreezesIt) {
    // The level timer counts ticks, 50 to a second; the same rate makes the 100 ticks below 2000
    // ms on clock().
    const int full = 50 * World::kLevelSeconds;
    steps(100);
    EXPECT_EQ(world.playState, World::ready);
    EXPECT_EQ(world.levelTimer, full) << "the clock of the level waits with it";
    EXPECT_EQ(world.ticks, 100u) << "the world's own clock never waits";
    EXPECT_EQ(world.clock(), 2000u);

    EXPECT_TRUE(world.playKey());
    steps(30);
    EXPECT_EQ(world.playState, World::playing);
    EXPECT_EQ(world.levelTimer, full - 30);

    TickCommand pause;
    pause.request = TickCommand::Request::kPause;
    world.step(pause);
    EXPECT_EQ(world.playState, World::paused);
    steps(40);
    EXPECT_EQ(world.levelTimer, full - 30) << "nothing runs while paused";
    // The tick that paused took nothing off the timer, but the tick that resumes already counts:
    // 30 before the pause and 1 here make 31.
    world.step(pause);
    EXPECT_EQ(world.playState, World::playing) << "pause again plays on";
    EXPECT_EQ(world.levelTimer, full - 31);
}

TEST_F(WorldStep, StrengthFallsOneUnitPerCountdownWhilePlaying) {
    const int units = world.strength.current;
    const int unitTicks = world.strength.unitTicks;
    // Integer division: 10000 / 90 gives 111, so 110 ticks leave the strength alone and the 111th
    // takes a unit.
    ASSERT_EQ(unitTicks, 50 * 200 / 90);
    world.playKey();
    steps(unitTicks - 1);
    EXPECT_EQ(world.strength.current, units);
    steps(1);
    EXPECT_EQ(world.strength.current, units - 1);
    steps(unitTicks);
    EXPECT_EQ(world.strength.current, units - 2);
    EXPECT_EQ(world.strengthPercent(), (units - 2) * 100 / 90);
}

TEST_F(WorldStep, TheHeroTakesTheCommandsIntentsAndAsksWhatIsHeld) {
    world.playKey();
    ASSERT_NE(heroObject, nullptr);
    TickCommand walk;
    // `pressed` marks the tick a key goes down, `held` that it is down; the first tick of a walk
    // carries both. intentHeld() follows the held bits of the latest step, so `letGo`, which has
    // none, clears it.
    walk.pressed = walk.held = TickCommand::kWalkRight;
    const uint8_t standing = heroObject->heroState;
    world.step(walk);
    EXPECT_TRUE(world.intentHeld(TickCommand::kWalkRight));
    EXPECT_FALSE(world.intentHeld(TickCommand::kDig));
    EXPECT_NE(heroObject->heroState, standing) << "pressed: the hero sets off to the right";
    TickCommand letGo;
    letGo.released = TickCommand::kWalkRight;
    world.step(letGo);
    EXPECT_FALSE(world.intentHeld(TickCommand::kWalkRight));
    EXPECT_NE(heroObject->heroState, Grubler::kWalkRight) << "let go of: he stops";
}

TEST_F(WorldStep, ALostLifeGoesBackToTheLevelsPointsAndRestartsItASecondLater) {
    world.playKey();
    // The score starts at 0, so 50 points against a mark of 40 show that a lost life puts the
    // score back to the mark.
    world.levelStartScore = 40;
    world.addScore(50);
    steps(10);
    world.lifeLost();  // as the hero's death calls it once played out
    EXPECT_EQ(world.score, 40);
    EXPECT_EQ(world.livesLeft, 2);
    EXPECT_EQ(world.levelTimer, 0) << "no time bonus for a lost life";
    // The command that follows a won level serves here too: a lost life leaves the current level
    // alone, so the same one is built again.
    EXPECT_EQ(world.pendingCommand, GameServices::nextLevelCommand);
    EXPECT_EQ(kinds(world.takeEvents()), std::vector<Kind>{Kind::lifeLost});

    // Fifty waiting ticks make the one second; the 51st runs the command, which is why other tests
    // step 51 times.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(world.step({}), World::Ran::commandWaits) << "the world is frozen, tick " << i;
    EXPECT_EQ(world.step({}), World::Ran::commandRan);
    EXPECT_EQ(world.pendingCommand, GameServices::noCommand);
    EXPECT_EQ(world.playState, World::ready);
    EXPECT_EQ(world.level, 0) << "the same level again";
    EXPECT_EQ(world.levelTimer, 50 * World::kLevelSeconds);
    EXPECT_EQ(world.score, 40);
    EXPECT_EQ(kinds(world.takeEvents()), std::vector<Kind>{Kind::levelStarted});
}

TEST_F(WorldStep, TheLastLifeLostEndsTheGameAndOffersTheNameEntry) {
    world.playKey();
    // With one life left this loss is the last, so lifeLost() schedules the end of the game
    // instead of a restart.
    world.setLives(1);
    world.levelStartScore = 120;
    world.addScore(30);
    world.lifeLost();
    EXPECT_EQ(world.pendingCommand, GameServices::finishGameCommand);
    world.takeEvents();
    steps(51);
    EXPECT_EQ(world.playState, World::gameOver);
    const std::vector<WorldEvent> events = world.takeEvents();
    ASSERT_EQ(kinds(events), std::vector<Kind>{Kind::gameOver});
    // The reported score is the mark of 120, not the 30 just added: the last life falls back to it
    // like an earlier one.
    EXPECT_EQ(events[0].score, 120);
    EXPECT_TRUE(events[0].offerEntry);
    EXPECT_EQ(world.levelStartScore, 0);
    steps(20);
    EXPECT_EQ(world.playState, World::gameOver) << "nothing plays after GAME OVER";
    EXPECT_FALSE(world.playKey());
}

TEST_F(WorldStep, AWonLevelLeadsToTheNextWithItsTimeBonus) {
    world.playKey();
    world.addScore(100);
    world.levelTimer = 50 * 41;  // 41 seconds left: 20 points
    world.strength.setPercent(30);
    winLevel();
    EXPECT_EQ(world.pendingCommand, GameServices::nextLevelCommand);
    EXPECT_EQ(space.currentLevel, 1) << "the level set moves on at once";
    std::vector<WorldEvent> events = world.takeEvents();
    EXPECT_EQ(kinds(events), std::vector<Kind>{Kind::levelWon});
    EXPECT_NE(std::find_if(events.begin(), events.end(),
                           [](const WorldEvent& e) { return e.name == "endLevel"; }),
              events.end())
        << "the sound is an event too";
    EXPECT_EQ(world.level, 0) << "the counter stays until the next level starts";
    steps(51);
    EXPECT_EQ(world.level, 1);
    ASSERT_NE(world.field, nullptr);
    EXPECT_EQ(world.field->lines, space.levels[0][1]->lines)
        << "a level of its own, built from the second";
    EXPECT_EQ(world.playState, World::ready);
    EXPECT_EQ(world.score, 120);
    // The score carried over becomes the new mark, which a life lost on this level would fall back
    // to.
    EXPECT_EQ(world.levelStartScore, 120);
    EXPECT_EQ(world.strengthPercent(), 100) << "the next level starts at least as strong";
}

TEST_F(WorldStep, ANewGameIsAskedForWhenOneIsUnderWayAndStartsOnYes) {
    world.playKey();
    world.addScore(70);
    // Score and lives are moved off their starting values, so the reset to 0 and 3 after the yes
    // can be seen.
    world.setLives(2);
    TickCommand again;
    again.request = TickCommand::Request::kNewGame;
    world.step(again);
    EXPECT_EQ(kinds(world.takeEvents()), std::vector<Kind>{Kind::askNewGame});
    EXPECT_EQ(world.score, 70) << "nothing is thrown away before the answer";
    TickCommand no;
    no.answer = TickCommand::Answer::kNo;
    world.step(no);
    EXPECT_EQ(world.score, 70);
    EXPECT_EQ(world.playState, World::playing);
    TickCommand yes;
    yes.answer = TickCommand::Answer::kYes;
    world.step(yes);
    EXPECT_EQ(world.score, 0);
    EXPECT_EQ(world.livesLeft, 3);
    EXPECT_EQ(world.playState, World::ready);
    EXPECT_EQ(kinds(world.takeEvents()),
              (std::vector<Kind>{Kind::levelStarted, Kind::gameStarted}));
    world.step(again);
    EXPECT_EQ(kinds(world.takeEvents()), (std::vector<Kind>{Kind::levelStarted, Kind::gameStarted}))
        << "a fresh game is not asked about";
}

TEST_F(WorldStep, ACopyTakesTheStateAndGivesItBackWhileTheClockGoesOn) {
    world.playKey();
    world.addScore(30);
    steps(200);
    const World saved = world;
    EXPECT_EQ(gameServices(), &world) << "a copy is not installed";
    // Drawn from a temporary copy, because next() advances the generator and `saved` must keep its
    // state for resumeFrom().
    const uint32_t draw = World(saved).random.next();

    world.addScore(500);
    world.setLives(1);
    world.strength.setPercent(10);
    world.random.next();
    steps(300);
    // Score, lives, strength, level timer and random state return to tick 200, while the clock
    // keeps its 200 + 300 ticks.
    world.resumeFrom(saved);
    EXPECT_EQ(world.score, 30);
    EXPECT_EQ(world.livesLeft, 3);
    EXPECT_EQ(world.strength, saved.strength);
    EXPECT_EQ(world.levelTimer, saved.levelTimer);
    EXPECT_EQ(world.ticks, 500u) << "the clock is not taken back";
    EXPECT_EQ(world.random.next(), draw) << "the chance goes on where it was";
}

}  // namespace
