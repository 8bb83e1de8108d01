// The demo: a level that waits twenty seconds for its first key plays its stored winning game
// by itself, and a key (or the demo's own end) puts the player's game back as it was, with
// nothing of the demo kept or saved.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameFixture.h"
#include "actors/Grubler.h"
#include "shell/DigitalScreen.h"
#include "shell/Game.h"
#include "shell/SavedGame.h"
#include "world/GameSpace.h"

namespace {

class DemoTest : public shelltest::GameTest {
  protected:
    // A game saved at `levelIndex` of Novice with 50 points and two lives, then opened.
    void openSavedAt(int levelIndex) {
        SavedGame g;
        g.skill = 0;
        g.setPosition(levelIndex, 50, 2, false);
        g.save(data.file("state.dat"));
        savedBytes = bytes();
        openGame();
        ASSERT_EQ(gameSpace->currentLevel, levelIndex);
        ASSERT_EQ(win->world.score, 50);
        ASSERT_EQ(win->world.livesLeft, 2);
    }
    std::string bytes() const {
        std::ifstream in(data.file("state.dat"), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The player's game as it was before the demo: same level, fresh and waiting, the same
    // points, lives and strength, and state.dat as it was.
    void expectPlayersGameBack(int levelIndex) {
        EXPECT_FALSE(win->demo.running());
        EXPECT_EQ(win->world.playState, OGameWindow::ready);
        EXPECT_EQ(gameSpace->currentLevel, levelIndex);
        EXPECT_EQ(win->levelCounter->value, levelIndex + 1);
        EXPECT_EQ(win->world.score, 50);
        EXPECT_EQ(win->scoreCounter->value, 50);
        EXPECT_EQ(win->world.levelStartScore, 50);
        EXPECT_EQ(win->world.livesLeft, 2);
        EXPECT_EQ(win->world.strengthPercent(), 100);
        EXPECT_EQ(win->world.levelTimer, 50 * 180);
        EXPECT_EQ(win->world.pendingCommand, GameServices::noCommand);
        EXPECT_EQ(bytes(), savedBytes);
    }
    int idleTicks() const { return Demo::idleSeconds * win->frameRate(); }

    std::string savedBytes;
};

TEST_F(DemoTest, StartsAfterTwentySecondsOfWaitingAndAKeyGivesTheLevelBack) {
    openSavedAt(2);
    const int heroStart = heroObject->position;
    ticks(win, idleTicks() - 5);
    EXPECT_FALSE(win->demo.running()) << "not before twenty seconds";
    ticks(win, 10);
    ASSERT_TRUE(win->demo.running());
    ticks(win, 300);
    EXPECT_EQ(win->world.playState, OGameWindow::playing) << "the stored game plays";
    EXPECT_NE(heroObject->position, heroStart) << "the hero walks by himself";
    EXPECT_EQ(win->world.livesLeft, 3) << "the demo plays with its own lives";

    tap(win, 'A');
    expectPlayersGameBack(2);
    EXPECT_EQ(heroObject->position, heroStart) << "the level is built afresh";

    // The key that ended the demo starts the wait again, and the player's arrow key plays.
    ticks(win, idleTicks() - 5);
    EXPECT_FALSE(win->demo.running());
    tap(win, platform::vk::Right);
    EXPECT_EQ(win->world.playState, OGameWindow::playing);
    ticks(win, idleTicks() + 5);
    EXPECT_FALSE(win->demo.running()) << "no demo while the player plays";
}

TEST_F(DemoTest, PlaysItsLevelToTheWinAndGivesTheLevelBackAtItsEnd) {
    openSavedAt(2);
    ticks(win, idleTicks() + 1);
    ASSERT_TRUE(win->demo.running());
    bool won = false;
    for (int i = 0; i < 5000 && win->demo.running(); ++i) {
        ticks(win, 1);
        if (gameSpace->currentLevel == 3) won = true;
    }
    EXPECT_TRUE(won) << "the stored game wins its level";
    expectPlayersGameBack(2);
}

TEST_F(DemoTest, AClickEndsTheDemoAndAFieldWithoutAStoredGameShowsNone) {
    openSavedAt(2);
    ticks(win, idleTicks() + 1);
    ASSERT_TRUE(win->demo.running());
    clickAt(win->windowId(), 400, 300);
    expectPlayersGameBack(2);

    // A window closed during a demo saves the player's game, not the demo's.
    ticks(win, idleTicks() + 1);
    ASSERT_TRUE(win->demo.running());
    ticks(win, 200);
    closeAll();
    SavedGame back;
    ASSERT_TRUE(back.load(data.file("state.dat")));
    EXPECT_EQ(back.levelIndex, 2);
    EXPECT_EQ(back.levelStartScore, 50);
    EXPECT_EQ(back.lives, 2);

    openSavedAt(3);
    ticks(win, 3 * idleTicks());
    EXPECT_FALSE(win->demo.running());
    expectPlayersGameBack(3);
}

}  // namespace
