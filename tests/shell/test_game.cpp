// The game window's flow on the headless desktop with the shipped data: waiting for a game
// key, pausing, the frozen second after a won level or a lost life, the time bonus, GAME
// OVER, new games, and resuming a saved game at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "GameFixture.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "engine/Entry.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OWindowSetup.h"
#include "shell/DigitalScreen.h"
#include "shell/ForceScreen.h"
#include "shell/Game.h"
#include "shell/LivesScreen.h"
#include "shell/PlayNotices.h"
#include "shell/SavedGame.h"
#include "shell/Settings.h"
#include "ui/Otext.h"
#include "ui/Sound.h"
#include "ui/Wndyesno.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

namespace {

using platform::vk::Control;
using platform::vk::F2;
using platform::vk::Pause;
using platform::vk::Right;
using platform::vk::Space;

// Drives one game window by direct calls: open() starts it, ticks() and key() feed it time and
// keys, and close() destroys it, which writes state.dat, so a later open() acts as the next run of
// the program. The world moves by the ticks a test asks for, which is why the tests can count in
// exact ticks. Calls into the window take the engine lock; it is recursive, so a helper may be
// called by code that holds it already.
class GameWindowTest : public shelltest::GameTest {
  protected:
    OGameWindow* open() {
        opened = openGame();
        return win;
    }
    // Closes it: the game is saved as the program would on its way out.
    void close() {
        // The WindowRef tells whether the window is still there, so closing one that has already
        // gone does nothing. Clearing win means that a test has to open() again before it touches
        // the window.
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        if (OGameWindow* w = opened) w->destroy();
        win = nullptr;
    }
    WindowRef<OGameWindow> opened;  // the game window open() made, while it is open
    // Game ticks, one frame period apart, whether or not a dialog is open over the game.
    void ticks(int n) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        for (int i = 0; i < n; ++i) {
            // At 50 frames a second this is 1000 / 50 = 20 ms, so ticks(51) moves the clock on by
            // 1020 ms. The tick is called directly and not through the desktop's messages.
            now += 1000 / win->frameRate();
            win->tick(now);
        }
    }
    void key(int code) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // Pressed and released with no tick between, so the key can start or pause play but is not
        // held while the world runs. A test that needs a held key calls keyDown itself.
        win->keyDown(code, 0, 0);
        win->keyUp(code, 0, 0);
    }
    SavedGame savedFile() {
        SavedGame g;
        // An EXPECT because an ASSERT returns without a value and so cannot stand in a function
        // that returns one. After a failed load the test goes on with whatever g holds.
        EXPECT_TRUE(g.load(data.file("state.dat")));
        return g;
    }
    void writeSaved(const std::string& payload) { writeDataFile(data.file("state.dat"), payload); }
    // Answers the question that F2 opened with a key (Return for OK, Escape for Cancel).
    void answerQuestion(int code) { tapInto(desk->windows().back(), code); }
};

// The player's slower speed stretches the time between the game's ticks: at 50 % a second
// of the clock brings half the ticks, while the world still counts 50 ticks a second of its
// own time and a level's time bonus the same number of ticks.
TEST_F(GameWindowTest, ASlowerSpeedRunsFewerTicksInASecondAndTheSameWorld) {
    // Set before open(), since the window takes its speed from the settings when it opens.
    Settings::current().speed = 50;
    // The settings are shared by the whole test program. A destructor puts the speed back even
    // when the test leaves early.
    const struct Restore {
        ~Restore() { Settings::current().speed = 100; }
    } restore;
    // Ticked by the tick passes of the headless clock, as the desktop's ticker ticks it.
    startTickThread();
    open();
    EXPECT_EQ(win->pacePercent(), 50) << "the game opens at the player's speed";
    EXPECT_EQ(win->frameRate(), 50);
    EXPECT_EQ(win->world.levelTimer, 50 * 180);
    struct Case {
        int speed;
        uint32_t ticks;
    };
    // At 75 % a second would bring 37.5 ticks, so 37 is expected and the tolerance of one accepts
    // 36 to 38. At 50 % it is 25 ticks.
    for (const Case c : {Case{100, 50}, Case{75, 37}, Case{50, 25}}) {
        SCOPED_TRACE(c.speed);
        uint32_t before = 0, clipBefore = 0;
        {
            // The new speed and both starting values are handled under one hold of the lock, so
            // that no tick run under it falls between them. The lock is let go again before the
            // desktop is pumped.
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->setSpeed(c.speed);
            before = win->world.ticks;
            clipBefore = win->clipClock();
        }
        desk->pump(1000);
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        const uint32_t ran = win->world.ticks - before;
        EXPECT_NEAR(ran, c.ticks, 1);
        // The clip clock counts milliseconds of the world's time, 20 a tick at any speed. At 50 %
        // about 25 ticks move it on by some 500 ms while the real clock moves by 1000.
        EXPECT_EQ(win->clipClock() - clipBefore, ran * 20)
            << "each tick is a fiftieth of a second of the world's time";
        EXPECT_EQ(win->frameRate(), 50);
    }
}

TEST_F(GameWindowTest, OpensReadyAtTheFirstLevelWithTheHud) {
    open();
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
    EXPECT_EQ(win->logicalWidth(), 800);
    // The time limit below follows from this rate: 50 ticks times 180 seconds is 9000 ticks.
    // Levels are counted from 0 in gameSpace and from 1 on the counter, hence 0 and then 1.
    EXPECT_EQ(win->frameRate(), 50);
    EXPECT_EQ(gameValues.ticksPerSecond, 50);
    EXPECT_EQ(gameServices(), &win->world);
    EXPECT_EQ(gameSpace->currentLevel, 0);
    EXPECT_EQ(win->levelCounter->value, 1);
    EXPECT_EQ(win->scoreCounter->value, 0);
    EXPECT_EQ(win->world.livesLeft, 3);
    EXPECT_EQ(win->world.strengthPercent(), 100);
    EXPECT_EQ(win->world.levelTimer, 50 * 180);
    EXPECT_EQ(win->dragArea().bottom, 20);
    ASSERT_NE(heroObject, nullptr);
    EXPECT_TRUE(gameValues.autosave) << "a first run saves its game";
}

TEST_F(GameWindowTest, CountersShowSixScoreDigitsAndTwoLevelDigitsInsideTheWindow) {
    open();
    auto shown = [](const DigitalScreen& counter) {
        std::string digits;
        for (OClip* d : counter.digits) {
            // A digit is a clip whose current frame is the figure it shows, so frame 7 becomes the
            // character '7'. The frames must therefore stand in the order 0 to 9.
            digits += static_cast<char>('0' + d->current);
            EXPECT_LE(d->absX + d->width, 800);
            EXPECT_LE(d->absY + d->height, 600);
        }
        return digits;
    };
    EXPECT_EQ(shown(*win->levelCounter), "01");
    // The counter shows the world's points once the HUD is brought up to date.
    win->world.addScore(10120);
    win->refreshHud();
    EXPECT_EQ(shown(*win->scoreCounter), "010120") << "no wrap at ten thousand";
    // Adds 989879 to the 10120 already there, which gives the largest number that six digits can
    // show.
    win->world.addScore(999999 - 10120);
    win->refreshHud();
    EXPECT_EQ(shown(*win->scoreCounter), "999999");
    win->levelCounter->show(12);
    EXPECT_EQ(shown(*win->levelCounter), "12");
}

TEST_F(GameWindowTest, NothingMovesUntilAGameKeyStartsPlay) {
    open();
    int start = heroObject->position;
    ticks(60);
    EXPECT_EQ(win->world.levelTimer, 50 * 180);
    // Neither key is a game key, so the level must go on waiting after both.
    key('A');
    key(platform::vk::F1);
    EXPECT_EQ(win->world.playState, OGameWindow::ready);

    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // Held down without a release: key() would let go before the first tick, and the hero
        // would not walk through the 60 ticks below.
        win->keyDown(Right, 0, 0);
    }
    EXPECT_EQ(win->world.playState, OGameWindow::playing) << "the same key also walks";
    ticks(60);
    EXPECT_GT(heroObject->position, start);
    // The 60 ticks before the key left the timer at 9000 and the 60 after it count, so 8940
    // remain.
    EXPECT_EQ(win->world.levelTimer, 50 * 180 - 60);
}

TEST_F(GameWindowTest, PauseKeyAndFocusLossFreezeTheGame) {
    open();
    key(Space);
    ASSERT_EQ(win->world.playState, OGameWindow::playing);
    key(Pause);
    EXPECT_EQ(win->world.playState, OGameWindow::paused);
    // The timer stands for the whole world here: 30 ticks go by while paused and it must not lose
    // one.
    int timer = win->world.levelTimer;
    ticks(30);
    EXPECT_EQ(win->world.levelTimer, timer);
    key('A');
    EXPECT_EQ(win->world.playState, OGameWindow::paused) << "only a game key resumes";
    key(Control);
    EXPECT_EQ(win->world.playState, OGameWindow::playing);

    // The message goes straight to the window's handler, so the pause has to be there as soon as
    // the call returns, with no pump and no tick.
    platform::Message lost;
    lost.type = platform::MessageType::FocusLost;
    lost.window = win->windowId();
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->handleMessage(lost);
    }
    EXPECT_EQ(win->world.playState, OGameWindow::paused);
}

// The lines of the play area's notice, joined by " / "; empty when none shows.
std::string notice(const OGameWindow* win) {
    std::string text;
    for (const Banner::Line& line : win->notices->banner.lines())
        text += (text.empty() ? "" : " / ") + line.text;
    // A banner that is shown without any line gives "(plate)", so a test that expects no notice
    // fails on a bare plate too instead of taking it for an empty play area.
    return win->notices->banner.shown() && text.empty() ? "(plate)" : text;
}

TEST_F(GameWindowTest, PauseEscapeAndPToggleThePauseAndItsOverlay) {
    // The dash is the single byte 0x97, the em dash of Windows code page 1252. The comparison is
    // made byte by byte, so the same dash in UTF-8 would not match.
    const std::string pausedText = "Paused \x97 press an arrow key to go on";
    open();
    EXPECT_EQ(notice(win), "Level 1 / Press an arrow key to start") << "the level waits";
    key(Space);
    EXPECT_EQ(notice(win), "") << "the hint goes with the first key";
    // The casts give the braced list one element type. 'P' is a char, and a list of mixed types
    // would not compile in a range for.
    for (int code : {int(Pause), int('P'), int(platform::vk::Escape)}) {
        SCOPED_TRACE(code);
        key(code);
        EXPECT_EQ(win->world.playState, OGameWindow::paused);
        EXPECT_EQ(notice(win), pausedText);
        ticks(5);
        EXPECT_EQ(notice(win), pausedText) << "it stays while paused";
        // The key that paused the game also resumes it, although Pause, P and Escape are not game
        // keys; 'A' in the test above does neither.
        key(code);
        EXPECT_EQ(win->world.playState, OGameWindow::playing) << "the same key goes on";
        EXPECT_EQ(notice(win), "");
    }
    platform::Message lost;
    lost.type = platform::MessageType::FocusLost;
    lost.window = win->windowId();
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->handleMessage(lost);
    }
    EXPECT_EQ(notice(win), pausedText) << "losing the focus shows it as well";
    key(Right);
    EXPECT_EQ(win->world.playState, OGameWindow::playing);
    EXPECT_EQ(notice(win), "");
}

TEST_F(GameWindowTest, AWonLevelCountsItsTimeBonusUpBeforeTheNextLevelWaits) {
    open();
    key(Space);
    // Half the whole seconds left, rounded down: 2050 ticks are 41 seconds, and 41 / 2 gives 20.
    win->world.levelTimer = 50 * 41;  // 41 seconds left: 20 points
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        gameSpace->completeLevel();
    }
    ticks(1);
    // rfind with a start of 0 looks at the beginning of the text alone, so this asks whether the
    // notice starts so. The number after the plus sign is still climbing and is left out.
    EXPECT_EQ(notice(win).rfind("Level complete / Time bonus: +", 0), 0u) << notice(win);
    int last = win->notices->bonusShown();
    // With the tick above these make 49. The next level comes with the 51st tick, so the full
    // bonus has to be on show before that, and the ticks(2) further down reaches the change.
    for (int i = 0; i < 48; ++i) {
        ticks(1);
        EXPECT_GE(win->notices->bonusShown(), last) << "it only counts up";
        last = win->notices->bonusShown();
    }
    EXPECT_EQ(notice(win), "Level complete / Time bonus: +20") << "full before the second ends";
    EXPECT_EQ(win->world.score, 0) << "the points come with the next level";
    ticks(2);
    EXPECT_EQ(win->world.score, 20);
    EXPECT_EQ(notice(win), "Level 2 / Press an arrow key to start");
}

TEST_F(GameWindowTest, EachGroupOfSixLevelsHasItsOwnBackgroundAndANewGameGoesBackToTheFirst) {
    open();
    ASSERT_NE(win->background, nullptr);
    EXPECT_EQ(win->backdropGroup, 0);
    // Level by level from the sixth to the last: the background changes with the 7th, 13th,
    // 19th, 25th and 31st level and only there.
    const int levels = static_cast<int>(gameSpace->levels[gameValues.skill].size());
    // The loop goes up to index 35, the 36th level. An ASSERT stops the test here if the skill has
    // fewer, before a level is asked for that does not exist.
    ASSERT_GE(levels, 36);
    for (int level = 5; level < 36; ++level) {
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            // nextLevel() shows the level that currentLevel already names and does not count it up
            // itself. So index 5, the sixth level, must stay in group 5 / 6 = 0, and index 6 must
            // bring group 1.
            gameSpace->currentLevel = level;
            win->nextLevel();
        }
        EXPECT_EQ(win->backdropGroup, level / 6) << "level " << level + 1;
        ASSERT_NE(win->background, nullptr);
        EXPECT_EQ(win->background->window, win) << "shown in the game window";
        // A larger z lies further back, so the background's must stay above that of whatever is
        // drawn over it.
        EXPECT_DOUBLE_EQ(win->background->z, 1000.0) << "behind everything";
    }
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->newGame();
    }
    EXPECT_EQ(win->backdropGroup, 0);
}

TEST_F(GameWindowTest, TheSkillBeingPlayedShowsBesideTheLevel) {
    open();
    ASSERT_TRUE(win->notices->skillShown());
    // Wrapped in a string so that the letters are compared and not the addresses of two C strings.
    EXPECT_EQ(std::string(win->notices->skillShown()->getText()), "Novice");
    const OText* skill = win->notices->skillShown();
    EXPECT_GT(skill->x, 718) << "right of the level's digits";
    EXPECT_LT(skill->x + skill->width, 800);
    // The choice alone changes nothing on show; the new game takes it up. The text is then asked
    // for afresh, since the pointer above belongs to the game before.
    gameValues.skill = 2;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->newGame();
    }
    EXPECT_EQ(std::string(win->notices->skillShown()->getText()), "Master");
}

TEST_F(GameWindowTest, TheLevelsNoticeStandsBelowTheLowestFloor) {
    open();
    const OBitmap* plate = win->notices->banner.plateSprite();
    ASSERT_NE(plate, nullptr);
    // Floor 0 is the lowest, and y grows downwards, so a larger y stands lower on the screen. The
    // plate has to fit between that floor and the panel, which begins at y = 500.
    EXPECT_GE(plate->absY, win->world.field->cellY(0) + 20) << "below the lowest walkway";
    EXPECT_LE(plate->absY + plate->height, 500) << "above the panel";
}

TEST_F(GameWindowTest, APoleTheHeroCanClimbIsMarkedWhileHeStandsAtIt) {
    open();
    ASSERT_TRUE(heroObject);
    GameField* field = win->world.field;
    // A cell of the hero's floor at the foot of a pole, and one with none.
    int pole = -1, plain = -1;
    for (int p = 0; p < field->floorLength; ++p) {
        const Cell* c = field->cellAt(heroObject->floor, p);
        if (!c) continue;
        if (c->hasUpStaircase() || c->hasDownStaircase()) {
            if (pole < 0) pole = p;
        } else if (plain < 0) {
            plain = p;
        }
    }
    ASSERT_GE(pole, 0) << "the first level has a pole on the hero's floor";
    const Cell* at = field->cellAt(heroObject->floor, pole);
    const int keep = heroObject->position;
    // The hero is put there without a tick, so the notices must go by his position when
    // followHero() is called and not by his having walked.
    heroObject->position = pole;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        EXPECT_TRUE(win->notices->followHero());
    }
    const PoleMark& mark = win->notices->poleMark;
    // A cell with poles both ways is checked by its upward mark. The pointer is read again after
    // he has moved away, so the test counts on a mark being hidden, not deleted.
    const OClip* shown = at->hasUpStaircase() ? mark.upMark() : mark.downMark();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->visible);
    EXPECT_EQ(shown->x, field->cellX(pole)) << "at the pole";
    if (at->hasUpStaircase()) {
        EXPECT_LT(shown->y + shown->height, field->cellY(heroObject->floor) - 50)
            << "over his head";
    }
    heroObject->position = plain;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        EXPECT_TRUE(win->notices->followHero());
    }
    EXPECT_FALSE(shown->visible) << "away from the pole nothing is marked";
    heroObject->position = keep;
}

TEST_F(GameWindowTest, TheMonsterThatCaughtTheHeroIsMarkedWhileHeDies) {
    open();
    ASSERT_TRUE(heroObject);
    ASSERT_FALSE(win->world.field->monsters.empty());
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->notices->followHero();
    }
    const CatchMark& mark = win->notices->catchMark;
    // The mark may not have been made yet or may be there unseen; either counts as nothing marked.
    EXPECT_TRUE(!mark.mark() || !mark.mark()->visible) << "nothing marked while he lives";
    // Caught: the mark stands over the nearest monster.
    const Monster* nearest = nullptr;
    // -1 stands for no monster measured yet, so the first one is taken whatever its distance.
    // Squared distances give the same order as real ones without a root, and of two equally near
    // monsters the earlier in the list is kept.
    long best = -1;
    for (const Monster* m : win->world.field->monsters) {
        const long dx = m->centreX - heroObject->centreX, dy = m->centreY - heroObject->centreY;
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = m;
        }
    }
    // Only the flag is set, with no life lost and no command scheduled, so the mark is tested
    // apart from the frozen second. It is cleared below to show that the mark goes with it.
    heroObject->dead = true;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        EXPECT_TRUE(win->notices->followHero());
    }
    ASSERT_TRUE(mark.mark());
    EXPECT_TRUE(mark.mark()->visible);
    EXPECT_EQ(mark.marked(), nearest);
    EXPECT_NEAR(mark.mark()->x + mark.mark()->width / 2, nearest->centreX, 1);
    EXPECT_LT(mark.mark()->y, nearest->clip.y) << "over the monster";
    heroObject->dead = false;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        EXPECT_TRUE(win->notices->followHero());
    }
    EXPECT_FALSE(mark.mark()->visible);
}

TEST_F(GameWindowTest, NoNoticeShowsWhileADialogStandsOverTheGame) {
    open();
    key(Space);
    key(Pause);
    ASSERT_EQ(win->world.playState, OGameWindow::paused);
    // Taken while the pause notice is up, so that the same sprite can be seen to vanish under the
    // question. Afterwards the banner is asked for its plate again, in case it has made a new one.
    const OBitmap* plate = win->notices->banner.plateSprite();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->visible);
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->openQuitQuestion();
    }
    deliver();
    WindowRef<OWndQuit> question = top<OWndQuit>();
    ASSERT_TRUE(question);
    EXPECT_FALSE(plate->visible) << "the pause notice is not left behind the question";
    tap(question, platform::vk::Escape);
    deliver();
    EXPECT_FALSE(isLiveWindow(question));
    EXPECT_TRUE(win->notices->banner.plateSprite()->visible) << "and it is back after";
}

TEST_F(GameWindowTest, GameOverStandsCentredWithTheFinalScoreAndHowToPlayAgain) {
    open();
    key(Space);
    // The middle of the first lives figure, as presented.
    const OClip* figure = win->livesDisplay->figures[0];
    const int fx = wholePixels(figure->absX + figure->width / 2);
    const int fy = wholePixels(figure->absY + figure->height / 2);
    // The presented picture is stored row by row, 800 pixels to a row. It is read anew at every
    // call, so the value before the game ends can be compared with the one after F2.
    auto presented = [&] { return desk->window(win->windowId())->screen[size_t(fy * 800 + fx)]; };
    const uint32_t shown = presented();
    win->world.setLives(1);
    // Losing a life puts the score back to what it was at the level's start. Both are set alike so
    // that 10120 is still the final score.
    win->world.levelStartScore = win->world.score = 10120;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->world.lifeLost();
    }
    ticks(10);
    EXPECT_EQ(notice(win), "") << "no banner while a life is lost";
    // The 10 ticks above and these 41 make 51, the tick on which the delayed command runs and the
    // game ends.
    ticks(41);
    ASSERT_EQ(win->world.playState, OGameWindow::gameOver);
    EXPECT_EQ(notice(win), "Final score: 10120 / F2: new game");
    const OText* text = win->gameOverText;
    EXPECT_NEAR(text->absX + text->width / 2, 400, 1);
    EXPECT_GE(text->font.height, 40) << "larger than the counters' captions";
    const OBitmap* plate = win->notices->banner.plateSprite();
    ASSERT_NE(plate, nullptr);
    // The smaller z is nearer the player: with an equal or larger one the plate could cover the
    // words.
    EXPECT_LT(text->absZ, plate->absZ) << "drawn on the plate";
    EXPECT_GE(text->absY, plate->absY);
    EXPECT_LE(text->absY + text->height, plate->absY + plate->height);
    key(F2);
    EXPECT_EQ(win->world.playState, OGameWindow::ready) << "at GAME OVER F2 starts at once";
    EXPECT_EQ(win->world.livesLeft, 3);
    EXPECT_EQ(win->livesDisplay->lives, 3) << "the new game's lives are shown at once";
    for (const OClip* f : win->livesDisplay->figures) EXPECT_TRUE(f->visible);
    // No tick runs between F2 and this reading, so the new game has to put its own lives into the
    // presented picture at once.
    EXPECT_EQ(presented(), shown) << "and are in the picture";
    EXPECT_EQ(notice(win), "Level 1 / Press an arrow key to start");
}

TEST_F(GameWindowTest, StrengthDropsOneUnitPerUnitTicks) {
    open();
    key(Space);
    int before = win->world.strength.current;
    int unit = win->world.strength.unitTicks;
    // With a unit of one tick the ticks(unit - 1) below would run nothing and prove nothing. With
    // a unit of 10, nine ticks leave the strength alone and the tenth takes one off.
    ASSERT_GT(unit, 1);
    ticks(unit - 1);
    EXPECT_EQ(win->world.strength.current, before);
    ticks(1);
    EXPECT_EQ(win->world.strength.current, before - 1);
    EXPECT_EQ(win->strengthMeter->shown, before - 1) << "and the meter shows it";
    ticks(unit);
    EXPECT_EQ(win->world.strength.current, before - 2);
}

TEST_F(GameWindowTest, WonLevelFreezesOneSecondThenGivesTheTimeBonus) {
    struct Case {
        int timerTicks;
        // A point for each full 100 ticks left, which is two seconds: 2045 gives 20, 150 gives 1,
        // and 51 and 50 give 0. The strength left plays no part in it.
        int bonus;
        int strength;  // per cent left when the level is won; the next one starts full
    } cases[] = {{2045, 20, 35}, {50, 0, 100}, {51, 0, 0}, {150, 1, 99}, {0, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timerTicks);
        // Closing the window in the case before saved a game, which open() would resume. With the
        // file gone and the level set back, each case starts as a first run on level one.
        std::filesystem::remove(data.file("state.dat"));
        gameSpace->currentLevel = 0;
        open();
        key(Space);
        win->world.score = 300;
        win->world.addScore(0);
        win->world.levelTimer = c.timerTicks;
        int heroPosition = heroObject->position;
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->world.strength.setPercent(c.strength);
            gameSpace->completeLevel();
        }
        EXPECT_EQ(win->world.pendingCommand, OGameWindow::nextLevelCommand);
        // Pressed during the frozen second, when it must neither move the hero nor hurry the next
        // level on.
        key(Right);
        // The command is scheduled with a second's delay and runs on the tick after it: after 50
        // ticks it still waits, and the 51st carries it out.
        ticks(50);
        EXPECT_EQ(win->world.pendingCommand, OGameWindow::nextLevelCommand) << "a whole second";
        EXPECT_EQ(heroObject->position, heroPosition) << "the world stands still";
        EXPECT_EQ(win->world.levelTimer, c.timerTicks);
        ticks(1);
        EXPECT_EQ(win->world.pendingCommand, OGameWindow::noCommand);
        EXPECT_EQ(win->world.score, 300 + c.bonus);
        EXPECT_EQ(win->scoreCounter->value, 300 + c.bonus);
        EXPECT_EQ(win->world.levelStartScore, 300 + c.bonus);
        EXPECT_EQ(gameSpace->currentLevel, 1);
        EXPECT_EQ(win->levelCounter->value, 2);
        EXPECT_EQ(win->world.playState, OGameWindow::ready);
        EXPECT_EQ(win->world.levelTimer, 50 * 180);
        EXPECT_EQ(win->world.strengthPercent(), 100)
            << "the strength is topped up for the next level";
        close();
    }
}

TEST_F(GameWindowTest, LosingTheLastLifeRestoresTheLevelStartScoreAndEndsTheGame) {
    open();
    key(Space);
    win->world.setLives(1);
    win->world.levelStartScore = 100;
    win->world.score = 160;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->world.lifeLost();
        win->refreshHud();
    }
    // The points won in the failed level, 160 - 100 = 60, are gone as soon as the life is lost,
    // before the frozen second has passed.
    EXPECT_EQ(win->world.score, 100);
    EXPECT_EQ(win->scoreCounter->value, 100);
    EXPECT_EQ(win->world.livesLeft, 0);
    ticks(50);
    EXPECT_EQ(win->livesDisplay->lives, 0) << "the display shows the lives from the next tick";
    EXPECT_NE(win->world.playState, OGameWindow::gameOver);
    ticks(1);
    EXPECT_EQ(win->world.playState, OGameWindow::gameOver);
    // The text object outlives the game: it is put into the window at the end of a game and taken
    // out by the new one, so its window tells whether it shows.
    EXPECT_EQ(win->gameOverText->window, win);
    EXPECT_STREQ(win->gameOverText->getText(), "GAME OVER");
    EXPECT_TRUE(win->nameEntryPending) << "a game that ends with points asks for a name";
    // Cleared although the score of the ended game still shows, so that a game saved now begins
    // again from nothing.
    EXPECT_EQ(win->world.levelStartScore, 0);
    EXPECT_EQ(heroObject, nullptr);

    key(Space);
    EXPECT_EQ(win->world.playState, OGameWindow::gameOver) << "no play after GAME OVER";
    key(F2);
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
    EXPECT_EQ(win->gameOverText->window, nullptr);
    EXPECT_EQ(win->world.score, 0);
    EXPECT_EQ(win->world.livesLeft, 3);
    EXPECT_EQ(gameSpace->currentLevel, 0);
    EXPECT_EQ(win->world.levelTimer, 50 * 180) << "the new game's first level has its full time";
    EXPECT_NE(heroObject, nullptr);
}

TEST_F(GameWindowTest, LosingALifeWithLivesLeftReplaysTheLevelWithoutBonus) {
    open();
    gameSpace->currentLevel = 0;
    key(Space);
    win->world.levelStartScore = 40;
    win->world.score = 90;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->world.lifeLost();
    }
    ticks(51);
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
    EXPECT_EQ(win->world.livesLeft, 2);
    // The level had its full 9000 ticks left, worth 90 points had it been won. Exactly 40 shows
    // that the 50 points gained were dropped and that no time bonus was added.
    EXPECT_EQ(win->world.score, 40);
    EXPECT_EQ(gameSpace->currentLevel, 0);
    EXPECT_EQ(win->world.levelTimer, 50 * 180);
    EXPECT_FALSE(win->nameEntryPending);
}

TEST_F(GameWindowTest, OnlyOneCommandMayWaitAndKeysWaitForIt) {
    open();
    key(Space);
    win->world.scheduleCommand(OGameWindow::nextLevelCommand, 100);
    try {
        // The waiting command must not be replaced, as the game would then lose the step it had
        // promised. The exception's text is compared letter by letter, so it has to change here
        // and in the program together.
        win->world.scheduleCommand(OGameWindow::finishGameCommand, 100);
        ADD_FAILURE() << "a second command was taken";
    } catch (const GameFieldException& e) {
        EXPECT_EQ(e.message(), "Previous pendind Command is not executed yet");
    }
    key(F2);
    EXPECT_EQ(win->world.pendingCommand, OGameWindow::nextLevelCommand) << "F2 waits as well";

    // Written straight into the field, since scheduleCommand() would refuse it while another
    // waits. With no delay left the very next tick tries to run it; the exception leaves through
    // ticks(), whose guard gives the lock back.
    win->world.pendingCommand = 7;
    win->world.commandDelay = 0;
    try {
        ticks(1);
        ADD_FAILURE() << "an unknown command ran";
    } catch (const GameFieldException& e) {
        EXPECT_EQ(e.message(), "Unknown pendind Command");
    }
}

TEST_F(GameWindowTest, F2AsksBeforeThrowingAGameAwayAndCancelKeepsIt) {
    open();
    key(Space);
    win->world.levelStartScore = 300;
    win->world.score = 340;
    const size_t windowsBefore = desk->windows().size();
    key(F2);
    deliver();
    ASSERT_EQ(desk->windows().size(), windowsBefore + 1) << "a question opens";
    EXPECT_TRUE(win->suspended()) << "the game stands still under it";
    EXPECT_EQ(win->world.playState, OGameWindow::paused);
    // The banner keeps its lines while a dialog stands over the game and merely hides its plate.
    // notice() reads the lines, so it still finds them here.
    EXPECT_EQ(notice(win), "Paused \x97 press an arrow key to go on");

    answerQuestion(platform::vk::Escape);
    EXPECT_EQ(desk->windows().size(), windowsBefore);
    EXPECT_FALSE(win->suspended());
    // The answer is taken up by this tick, not by the key that closed the question. Without it the
    // checks below would pass before Cancel had been acted on.
    ticks(1);
    EXPECT_EQ(win->world.score, 340) << "Cancel keeps the game";
    EXPECT_EQ(win->world.playState, OGameWindow::paused);
    EXPECT_NE(heroObject, nullptr);

    key(F2);
    deliver();
    answerQuestion(platform::vk::Return);
    ticks(1);
    EXPECT_EQ(win->world.score, 0) << "OK starts the new game";
    EXPECT_EQ(win->world.playState, OGameWindow::ready);

    // The new game has no points and is still waiting for its first key, so F2 starts another at
    // once and the number of windows stays the same.
    key(F2);  // nothing to lose yet: no question
    deliver();
    EXPECT_EQ(desk->windows().size(), windowsBefore);
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
}

// The closed question's answer waits for the next tick and comes in its command, so a
// command that brings it from elsewhere (a replay) is acted on the same way.
TEST_F(GameWindowTest, TheAnswerToAQuestionComesWithTheNextTicksCommand) {
    open();
    key(Space);
    win->world.score = 340;
    key(F2);
    deliver();
    // Records which question the coming answer belongs to. It goes back to noDialog once the tick
    // has acted on the answer.
    EXPECT_EQ(win->yesNoEventSource, OGameWindow::newGameQuestion);
    answerQuestion(platform::vk::Return);
    EXPECT_EQ(win->answerWaiting(), TickCommand::Answer::kYes);
    EXPECT_EQ(win->world.score, 340) << "nothing happens before the tick";
    ticks(1);
    EXPECT_EQ(win->world.score, 0);
    EXPECT_EQ(win->answerWaiting(), TickCommand::Answer::kNone);
    EXPECT_EQ(win->yesNoEventSource, OGameWindow::noDialog);

    key(Space);
    win->world.score = 120;
    // Stands for an open question without any dialog on the desktop, so that the answer can come
    // from nowhere but the command given to step().
    win->yesNoEventSource = OGameWindow::newGameQuestion;
    TickCommand command;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->step(command);
        EXPECT_EQ(win->world.score, 120) << "no answer in the command: the question waits";
        EXPECT_EQ(win->yesNoEventSource, OGameWindow::newGameQuestion);
        // The same command is stepped a second time with the answer filled in, so the answer alone
        // makes the difference between the two results.
        command.answer = TickCommand::Answer::kYes;
        win->step(command);
    }
    EXPECT_EQ(win->world.score, 0);
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
}

TEST_F(GameWindowTest, NewGameDuringPlayForgetsTheOldGame) {
    open();
    key(Space);
    gameSpace->currentLevel = 0;
    win->world.levelStartScore = 500;
    win->world.score = 650;
    win->world.setLives(2);
    // Odd values are set for the level's points, score, lives and time, so that one carried over
    // into the new game would show.
    win->world.levelTimer = 77;
    key(F2);
    deliver();
    answerQuestion(platform::vk::Return);
    ticks(1);
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
    EXPECT_EQ(win->world.score, 0);
    EXPECT_EQ(win->world.levelStartScore, 0);
    EXPECT_EQ(win->world.livesLeft, 3);
    EXPECT_EQ(win->world.levelTimer, 50 * 180);
    EXPECT_EQ(win->world.strengthPercent(), 100);
}

// --- The saved game across two runs ------------------------------------------------------

TEST_F(GameWindowTest, QuittingSavesWhereTheNextRunResumes) {
    struct Case {
        const char* what;
        int level, startScore, score, lives;
        bool gameOver;
        // What the file must hold. The points gained within a level are not kept: with 700 at its
        // start and 910 now, 700 is saved. A game left in its first level or after GAME OVER is
        // saved as a new one with three lives.
        SavedGame want;
    };
    auto saved = [](int level, int score, int lives) {
        SavedGame g;
        g.levelIndex = level;
        g.levelStartScore = score;
        g.lives = lives;
        return g;
    };
    Case cases[] = {
        {"during the first level", 0, 0, 35, 1, false, saved(0, 0, 3)},
        {"in the middle of a later level", 3, 700, 910, 2, false, saved(3, 700, 2)},
        {"after GAME OVER", 4, 0, 480, 0, true, saved(0, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on this resumes the game that the case before saved, so the values
        // a case depends on are set after the window has opened.
        open();
        gameValues.autosave = true;
        gameSpace->currentLevel = c.level;
        win->world.levelStartScore = c.startScore;
        win->world.score = c.score;
        win->world.setLives(c.lives);
        if (c.gameOver) win->finishGame();
        close();
        SavedGame file = savedFile();
        EXPECT_EQ(file.levelIndex, c.want.levelIndex);
        EXPECT_EQ(file.levelStartScore, c.want.levelStartScore);
        EXPECT_EQ(file.lives, c.want.lives);
        EXPECT_EQ(file.autosave, 1);

        // Default values stand for a newly started program, so settings read further down cannot
        // be left over in memory from the run before.
        gameValues = GameValues{};
        open();
        EXPECT_EQ(gameSpace->currentLevel, c.want.levelIndex);
        EXPECT_EQ(win->levelCounter->value, c.want.levelIndex + 1);
        EXPECT_EQ(win->world.score, c.want.levelStartScore);
        EXPECT_EQ(win->world.levelStartScore, c.want.levelStartScore);
        EXPECT_EQ(win->scoreCounter->value, c.want.levelStartScore);
        EXPECT_EQ(win->world.livesLeft, c.want.lives);
        EXPECT_EQ(win->world.playState, OGameWindow::ready);
        EXPECT_EQ(win->world.strengthPercent(), 100);
        EXPECT_TRUE(gameValues.autosave);
        close();
    }
}

TEST_F(GameWindowTest, SettingsSurviveOnlyWithAutosave) {
    open();
    gameValues.autosave = true;
    gameValues.skill = 1;
    gameValues.soundOn = false;
    close();
    gameValues = GameValues{};
    open();
    EXPECT_EQ(gameValues.skill, 1);
    EXPECT_FALSE(gameValues.soundOn);
    // Switched off just before closing: the skill and the sound setting saved by the first run
    // must not come back either.
    gameValues.autosave = false;
    gameSpace->currentLevel = 2;
    close();

    gameValues = GameValues{};
    // gameSpace outlives the window, so the level chosen above would still be in it at the next
    // opening. It is put back by hand, as a new run would begin.
    gameSpace->currentLevel = 0;
    open();
    // A run without a state.dat turns autosave on, so finding it off shows that the last closing
    // left a file behind that the new run has read.
    EXPECT_FALSE(gameValues.autosave);
    EXPECT_EQ(gameValues.skill, 0);
    EXPECT_TRUE(gameValues.soundOn);
    EXPECT_EQ(gameSpace->currentLevel, 0);
}

TEST_F(GameWindowTest, ForeignSavedGamesStartSafely) {
    // In a payload the first field is the skill, the fifth the level, the sixth the points and the
    // seventh the lives. A skill or level that does not exist throws the whole position away,
    // skill included, and starts a new game. Bad points or lives are replaced by 0 or 3 on their
    // own: in the fifth case level 4 stays while -20 becomes 0 and 9 lives become 3.
    struct Case {
        const char* payload;
        int skill, level, score, lives;
        bool autosave;
    } cases[] = {
        {"7\t1\t0\t1\t3\t500\t2\t", 0, 0, 0, 3, true},         // no such skill
        {"1\t1\t0\t1\t99\t500\t2\t", 0, 0, 0, 3, true},        // no such level
        {"2\t1\t0\t1\t-1\t500\t2\t", 0, 0, 0, 3, true},        // negative level
        {"2\t1\t0\t1\t5\t500\t0\t", 2, 5, 500, 3, true},       // no lives left
        {"1\t1\t0\t1\t4\t-20\t9\t", 1, 4, 0, 3, true},         // more lives, negative score
        {"1\t1\t0\t1\t4\t2147483647\t2\t", 1, 4, 0, 2, true},  // a score no game reaches
        {"1\t", 1, 0, 0, 3, true},                             // a short file
        {"", 0, 0, 0, 3, false},                               // empty: no saved game
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // Written before open(), which reads it, and over the file that closing the case before
        // left behind.
        writeSaved(c.payload);
        gameValues = GameValues{};
        open();
        EXPECT_EQ(gameValues.skill, c.skill);
        EXPECT_EQ(gameSpace->currentLevel, c.level);
        EXPECT_EQ(win->world.score, c.score);
        EXPECT_EQ(win->world.livesLeft, c.lives);
        EXPECT_EQ(gameValues.autosave, c.autosave);
        EXPECT_NE(heroObject, nullptr) << "a level is being shown";
        close();
    }
}

}  // namespace

namespace {

TEST_F(GameWindowTest, TheWorldsSoundsAreHeardWithTheTicksThatMadeThem) {
    open();
    std::vector<std::string> heard;
    setSoundListener([&](const std::string& name, bool) { heard.push_back(name); });
    // Declared after heard and so destroyed before it: the listener, which holds a reference to
    // the list, is taken off while the list still exists.
    struct Quiet {
        ~Quiet() { setSoundListener({}); }
    } quiet;
    key(Right);  // the game starts, and the hero turns or steps
    ticks(30);
    // Drops the sounds of the start and the first steps, so that what is heard from here on
    // belongs to the digging key.
    heard.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // Held through the 120 ticks below and released after them, because a key let go at once
        // would be up again before the world's first tick.
        win->keyDown('D', 0, 0);
    }
    EXPECT_TRUE(heard.empty()) << "a key makes no sound before the world has run";
    ticks(120);
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->keyUp('D', 0, 0);
    }
    std::string all;
    for (const std::string& n : heard) all += n + " ";
    EXPECT_NE(all.find("knock"), std::string::npos) << "heard: " << all;
}

}  // namespace
