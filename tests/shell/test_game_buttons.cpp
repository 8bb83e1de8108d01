// The game window's nine buttons, its quit question and its help page on the headless
// desktop with the shipped data, driven by pointer and keys as the player would: what each
// button does, how the quit question ends the game or lets it go on, F1 and the help page,
// and the web link with and without an address.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "actors/Grubler.h"
#include "engine/Entry.h"
#include "engine/OClip.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "scores/Wndscores.h"
#include "shell/DigitalScreen.h"
#include "shell/Game.h"
#include "shell/OWndHelp.h"
#include "shell/Options.h"
#include "shell/SavedGame.h"
#include "ui/OButton.h"
#include "ui/OWndMessage.h"
#include "ui/Otext.h"
#include "ui/WebLinks.h"
#include "ui/Wndyesno.h"
#include "world/GameSpace.h"

namespace {

namespace vk = platform::vk;
using Id = GameButtons::Id;

// The helpers send input the way a player's would arrive: pointer clicks to the game's own
// buttons, keys to whichever window is in front. They rest on the base fixture's `win`, `desk` and
// message delivery, so a test calls open() before any of them.
class GameButtonsTest : public shelltest::GameTest {
  public:
    void SetUp() override {
        GameTest::SetUp();
        now = 200000;
    }

    OGameWindow* open() {
        openGame();
        deliver();
        return win;
    }
    // Game ticks, one frame period apart (the tick thread skips a suspended window), and
    // what they sent on its way.
    void ticks(int n) {
        // The base version takes the window as well. The qualified name is needed because this
        // ticks() hides the base's overloads.
        GameTest::ticks(win, n);
        deliver();
    }
    // The window that takes the player's input now: the open dialog, else the game.
    platform::WindowId front() const {
        // The first listed window that is not the game counts as the front one, which is enough
        // while a test has one dialog open at a time.
        for (OWindow* w : windowList())
            if (w != win) return w->windowId();
        return win->windowId();
    }
    void clickButton(Id id) { click(win, win->buttons[id]); }
    using GameTest::tap;
    // The target is looked up on each call, so the same tap() reaches a dialog while it is open
    // and the game once it has closed.
    void tap(int code) { tapInto(front(), code); }
    // Finds the first window that is a T or derives from it, and gives null when there is none, so
    // tests use it to prove both that a dialog opened and that it went away.
    template <class T>
    T* dialogOpen() const {
        for (OWindow* w : windowList())
            if (auto* d = dynamic_cast<T*>(w)) return d;
        return nullptr;
    }
    // Right is a game key and so starts a ready level; ten ticks then get the game under way. A
    // failed ASSERT returns from this helper only, which is also why it has to return void.
    void play() {
        tap(vk::Right);
        ASSERT_EQ(win->world.playState, OGameWindow::playing);
        ticks(10);
    }

    // Taken just before a click, so that a check can tell what the click added from what the
    // desktop had recorded already.
    size_t boxesBefore = 0, urlsBefore = 0;
};

TEST_F(GameButtonsTest, NineButtonsSitAtTheirPlacesInTheirOrder) {
    open();
    ASSERT_EQ(win->controls().size(), size_t(GameButtons::count));
    // A button's Id doubles as its index in controls(), so a new button has to go into the enum
    // and the window's list at the same place.
    for (int i = 0; i < GameButtons::count; ++i)
        EXPECT_EQ(win->controls()[size_t(i)], static_cast<OControlInput*>(win->buttons[Id(i)]))
            << i;
    OButton* close = win->buttons[GameButtons::close];
    OButton* down = win->buttons[GameButtons::down];
    OButton* help = win->buttons[GameButtons::help];
    EXPECT_EQ(close->width, 22) << "drawn from its clip";
    // The three top buttons are laid out from the right edge inwards with gaps of 2: close, 22
    // wide, lands at 800 - 22 - 2 = 776, down ends at 774, and help ends 2 before down.
    EXPECT_EQ(close->x, 800 - close->width - 2);
    EXPECT_EQ(down->x, close->x - 2 - down->width);
    EXPECT_EQ(help->x, down->x - 2 - help->width);
    for (OButton* b : {close, down, help}) EXPECT_EQ(b->y, 0);
    // These six have fixed coordinates, unlike the top three, whose places follow from their
    // widths.
    struct Place {
        Id id;
        int x, y;
    } places[] = {{GameButtons::newTop, 9, 3},      {GameButtons::newBottom, 59, 506},
                  {GameButtons::scores, 176, 506},  {GameButtons::blank, 59, 547},
                  {GameButtons::options, 110, 547}, {GameButtons::moreGames, 192, 547}};
    for (const Place& p : places) {
        EXPECT_EQ(win->buttons[p.id]->x, p.x) << p.id;
        EXPECT_EQ(win->buttons[p.id]->y, p.y) << p.id;
    }
    for (int i = 0; i < GameButtons::count; ++i) {
        OButton* b = win->buttons[Id(i)];
        EXPECT_FALSE(b->focusable) << i;
        EXPECT_EQ(b->hoverSound, i == GameButtons::blank ? "" : "over") << i;
        EXPECT_EQ(b->clickSound, i == GameButtons::blank ? "" : "over") << i;
    }
}

// Each button gets its own game, in play with 300 points. The check runs straight after the click
// with no tick between, so it sees the click's direct effect and not what a later tick makes of an
// answer.
TEST_F(GameButtonsTest, EveryButtonDoesWhatItSays) {
    struct Case {
        Id id;
        std::function<void(GameButtonsTest&)> check;
    } cases[] = {
        {GameButtons::help,
         [](GameButtonsTest& t) {
             EXPECT_NE(t.dialogOpen<OWndHelp>(), nullptr);
             // yesNoEventSource tells which dialog's answer the game is waiting for. The cases
             // here show 1 for the quit question, 3 for Options, 5 for help and 0 for none.
             EXPECT_EQ(t.win->yesNoEventSource, 5);
             EXPECT_TRUE(t.win->suspended());
         }},
        {GameButtons::down,
         [](GameButtonsTest& t) {
             EXPECT_EQ(t.win->world.playState, OGameWindow::paused);
             EXPECT_TRUE(t.desk->window(t.win->windowId())->minimized);
         }},
        {GameButtons::close,
         [](GameButtonsTest& t) {
             EXPECT_NE(t.dialogOpen<OWndQuit>(), nullptr);
             EXPECT_EQ(t.win->yesNoEventSource, 1);
         }},
        {GameButtons::newTop,
         [](GameButtonsTest& t) {
             EXPECT_EQ(t.win->world.playState, OGameWindow::ready);
             EXPECT_EQ(t.win->world.score, 0);
             EXPECT_EQ(gameSpace->currentLevel, 0);
         }},
        {GameButtons::newBottom,
         [](GameButtonsTest& t) {
             EXPECT_EQ(t.win->world.playState, OGameWindow::ready);
             EXPECT_EQ(t.win->world.score, 0);
         }},
        {GameButtons::blank,
         [](GameButtonsTest& t) {
             // The blank button must leave the game alone: still playing, with the 300 points that
             // the two new-game buttons set back to 0.
             EXPECT_EQ(t.win->world.playState, OGameWindow::playing);
             EXPECT_EQ(t.win->world.score, 300);
         }},
        {GameButtons::options,
         [](GameButtonsTest& t) {
             EXPECT_NE(t.dialogOpen<OOptionsWindow>(), nullptr);
             EXPECT_EQ(t.win->yesNoEventSource, 3);
         }},
        {GameButtons::scores,
         [](GameButtonsTest& t) {
             EXPECT_NE(t.dialogOpen<OWndScores>(), nullptr);
             EXPECT_EQ(t.win->yesNoEventSource, 0) << "the score window has no answer";
         }},
        {GameButtons::moreGames,
         [](GameButtonsTest& t) {
             // With no site set, the click is answered by a window of the game's own, so neither
             // the desktop's box count nor its list of opened addresses may grow.
             EXPECT_EQ(t.desk->messageBoxes().size(), t.boxesBefore) << "no desktop box";
             auto* message = t.dialogOpen<OWndMessage>();
             ASSERT_NE(message, nullptr) << "a message in the game's look";
             const std::string said = message->text;
             EXPECT_NE(said.find("More Games"), std::string::npos) << said;
             EXPECT_EQ(said.find('\n'), std::string::npos) << "one line";
             EXPECT_EQ(t.desk->openedUrls().size(), t.urlsBefore) << "nothing opens";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // These globals and the state file outlive a window, so they are reset before every pass;
        // otherwise one button's case could start from what the last one left. Removing a file
        // that does not exist is no error.
        gameValues = GameValues{};
        gameSpace->currentLevel = 0;
        std::filesystem::remove(data.file("state.dat"));
        open();
        play();
        win->world.score = 300;
        boxesBefore = desk->messageBoxes().size();
        urlsBefore = desk->openedUrls().size();
        clickButton(c.id);
        c.check(*this);
        EXPECT_EQ(win->controls().size(), size_t(GameButtons::count));
        // Ends this pass's game so that the next open() starts afresh. The framework calls
        // TearDown once more after the test body, so it has to bear being run twice, and SetUp is
        // not repeated between passes.
        TearDown();
    }
}

TEST_F(GameButtonsTest, ButtonsDoNothingDuringTheSecondAfterAWonLevel) {
    open();
    play();
    {
        // The level is completed by a direct call instead of through a window message, so the test
        // takes the engine lock itself. The block releases it before the clicks.
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        gameSpace->completeLevel();
    }
    // Makes sure the wait has really begun. No ticks are run after this, so the command is still
    // pending when both buttons are clicked.
    ASSERT_NE(win->world.pendingCommand, OGameWindow::noCommand);
    clickButton(GameButtons::newTop);
    clickButton(GameButtons::close);
    // Completing the level has moved the index from 0 to 1; a new game would have put it back to
    // 0.
    EXPECT_EQ(gameSpace->currentLevel, 1) << "no new game";
    EXPECT_EQ(dialogOpen<OWndQuit>(), nullptr);
}

TEST_F(GameButtonsTest, MoreGamesOpensTheConfiguredSite) {
    setWebSites("https://games.example.org/", "");
    open();
    clickButton(GameButtons::moreGames);
    ASSERT_FALSE(desk->openedUrls().empty());
    // The page name and its query are appended to the configured address, which already ends in a
    // slash.
    EXPECT_EQ(desk->openedUrls().back(), "https://games.example.org/games.html?r=grb");
}

TEST_F(GameButtonsTest, CancellingTheQuitQuestionLeavesTheGamePausedWhereItWas) {
    open();
    play();
    // Position and timer are noted before the question opens and compared after it is cancelled,
    // to show that neither the dialog nor the ticks behind it moved the game on.
    const int position = heroObject->position;
    const int timer = win->world.levelTimer;
    const WindowRef<OGameWindow> game = win;
    clickButton(GameButtons::close);
    OWndQuit* q = dialogOpen<OWndQuit>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(win->world.playState, OGameWindow::paused) << "the question took the focus";
    ticks(50);
    EXPECT_EQ(win->world.levelTimer, timer) << "the game stands still behind the question";
    click(q, q->secondButton);
    EXPECT_EQ(dialogOpen<OWndQuit>(), nullptr);
    // Clicking Cancel closes the dialog at once, but the game takes the answer up in a tick, so
    // yesNoEventSource is checked only after some have passed.
    ticks(5);
    // Checked before anything below reads through `win`, since a wrongly accepted answer would
    // have closed the window.
    ASSERT_TRUE(isLiveWindow(game));
    EXPECT_EQ(win->yesNoEventSource, 0);
    EXPECT_EQ(win->world.playState, OGameWindow::paused);
    EXPECT_EQ(heroObject->position, position);
    EXPECT_EQ(win->world.levelTimer, timer);
    EXPECT_TRUE(quitCodes.empty());
    tap(vk::Left);
    EXPECT_EQ(win->world.playState, OGameWindow::playing) << "a game key plays on";
}

TEST_F(GameButtonsTest, AQuitQuestionClosedByTheWindowManagerIsACancel) {
    open();
    play();
    const WindowRef<OGameWindow> game = win;
    clickButton(GameButtons::close);
    OWndQuit* q = dialogOpen<OWndQuit>();
    ASSERT_NE(q, nullptr);
    // The close request goes to the dialog, not the game, and takes effect when its message is
    // delivered. The answer then waits in the game window as kNo until a tick takes it and leaves
    // kNone.
    desk->requestClose(q->windowId());
    deliver();
    EXPECT_EQ(win->answerWaiting(), TickCommand::Answer::kNo) << "for the next tick's command";
    ticks(5);
    EXPECT_TRUE(isLiveWindow(game));
    EXPECT_TRUE(quitCodes.empty());
    EXPECT_EQ(win->answerWaiting(), TickCommand::Answer::kNone) << "taken by the tick";
}

TEST_F(GameButtonsTest, OkInTheQuitQuestionSavesAndEndsWithZero) {
    // Level 1 and two lives are set here so that the saved file can be checked for exactly these
    // values at the end.
    gameSpace->currentLevel = 1;
    open();
    win->world.livesLeft = 2;
    win->setMainWindow(true);
    const WindowRef<OGameWindow> game = win;
    play();
    clickButton(GameButtons::close);
    tap(vk::Return);  // OK has the focus
    EXPECT_EQ(dialogOpen<OWndQuit>(), nullptr);
    // Return closes only the question; the game window itself goes in the tick that acts on the
    // answer.
    ticks(1);
    EXPECT_FALSE(isLiveWindow(game)) << "the game window closed";
    // The window is gone, so the fixture's pointer is cleared before TearDown can use it.
    win = nullptr;
    EXPECT_EQ(quitCodes, std::vector<int>{0});
    SavedGame saved;
    ASSERT_TRUE(saved.load(data.file("state.dat")));
    EXPECT_EQ(saved.levelIndex, 1);
    EXPECT_EQ(saved.lives, 2);
}

// Three ways to leave the page must end alike: closing it does not resume play by itself, and the
// next arrow key does. Return works as Play because that button has the focus.
TEST_F(GameButtonsTest, F1PausesWithTheHelpPageAndAnArrowPlaysOnAfterIt) {
    struct Case {
        const char* name;
        std::function<void(GameButtonsTest&, OWndHelp*)> close;
    } cases[] = {
        {"Play", [](GameButtonsTest& t, OWndHelp* h) { t.click(h, h->secondButton); }},
        {"Escape", [](GameButtonsTest& t, OWndHelp*) { t.tap(vk::Escape); }},
        {"Enter on Play", [](GameButtonsTest& t, OWndHelp*) { t.tap(vk::Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameValues = GameValues{};
        gameSpace->currentLevel = 0;
        open();
        play();
        tap(vk::F1);
        OWndHelp* help = dialogOpen<OWndHelp>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(win->world.playState, OGameWindow::paused);
        c.close(*this, help);
        EXPECT_EQ(dialogOpen<OWndHelp>(), nullptr);
        ticks(5);
        EXPECT_EQ(win->yesNoEventSource, 0);
        EXPECT_EQ(win->world.playState, OGameWindow::paused) << "still paused after the page";
        tap(vk::Up);
        EXPECT_EQ(win->world.playState, OGameWindow::playing);
        TearDown();
    }
}

TEST_F(GameButtonsTest, F1OpensTheHelpPageInEveryState) {
    open();
    // The playing state is left out because F1 turns it into paused, as the test above shows;
    // these three must come back unchanged.
    for (OGameWindow::PlayState state :
         {OGameWindow::ready, OGameWindow::gameOver, OGameWindow::paused}) {
        SCOPED_TRACE(int(state));
        win->world.playState = state;
        tap(vk::F1);
        ASSERT_NE(dialogOpen<OWndHelp>(), nullptr);
        tap(vk::Escape);
        // Lets the game take the page's answer before the next round opens the page again.
        ticks(1);
        EXPECT_EQ(win->world.playState, state);
    }
}

TEST_F(GameButtonsTest, TheHelpPageShowsItsPicturesAndText) {
    open();
    tap(vk::F1);
    OWndHelp* help = dialogOpen<OWndHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->logicalWidth(), 780);
    EXPECT_EQ(help->logicalHeight(), 580);
    OButton* playButton = help->secondButton;
    // Play sits in the bottom right corner, 10 from the right edge and 1 from the bottom of the
    // 780 by 580 page.
    EXPECT_EQ(playButton->x, 780 - playButton->width - 10);
    EXPECT_EQ(playButton->y, 580 - playButton->height - 1);
    EXPECT_EQ(help->focusControl(), static_cast<OControlInput*>(playButton));

    // Pictures and words are collected in the page's object order, and the checks below index by
    // that order, so adding or moving an object on the page shifts them.
    std::vector<OClip*> clips;
    std::string text;
    std::vector<OText*> words;
    for (OGraph* g : help->objects()) {
        // The second page, with the keys, is another test's.
        if (std::find(help->pages[1].begin(), help->pages[1].end(), g) != help->pages[1].end())
            continue;
        if (auto* t = dynamic_cast<OText*>(g)) {
            text += t->getText();
            words.push_back(t);
        } else if (auto* c = dynamic_cast<OClip*>(g)) {
            clips.push_back(c);
        }
    }
    ASSERT_EQ(clips.size(), 14u) << "the heading and thirteen pictures";
    EXPECT_NEAR(clips[0]->x, (780 - clips[0]->width) / 2, 0.5);
    EXPECT_EQ(clips[0]->y, 4);
    // Place and frame of each picture in object order. The heading's plaque is clips[0], so
    // stills[0], at 365, 35 with frame 22, is compared with clips[1].
    struct Still {
        int x, y, frame;
    } stills[] = {{365, 35, 22}, {-15, 265, 0}, {30, 265, 31}, {75, 265, 37}, {-15, 328, 0},
                  {30, 328, 1},  {75, 328, 0},  {690, 360, 9}, {25, 400, 29}, {440, 473, 0},
                  {500, 455, 0}, {565, 475, 0}, {600, 475, 0}};
    for (size_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        OClip* c = clips[i + 1];
        EXPECT_EQ(c->x, stills[i].x);
        EXPECT_EQ(c->y, stills[i].y);
        EXPECT_EQ(c->current, stills[i].frame);
        EXPECT_TRUE(c->stopped) << "a still picture";
    }
    // Each text object holds a small piece with its trailing space, so only the joined text
    // contains whole sentences. Spacing counts, including the double space before "A green".
    for (const char* part :
         {"Go through all the levels burying monsters ", "completely digged, a monster",
          "Please use the Arrow Keys to move the grubler.", "Heart - gets an extra life.",
          "Simple monster - the slowest and least smart of them all.  A green",
          "Star - all stars on a level must be collected for the level to be completed. "})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The heading's words are written on its plaque, in its middle, before the paragraphs.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words.front()->getText(), std::string("How to play"));
    EXPECT_NEAR(words.front()->x + words.front()->width / 2, clips[0]->x + clips[0]->width / 2, 1);
    EXPECT_NEAR(words.front()->y + words.front()->height / 2, clips[0]->y + 14, 1);
    EXPECT_GT(words.front()->outline, 0) << "with the plaques' dark edge";
    // The heading is dropped from both the text and the list, so that words.front() is now the
    // first word of the paragraphs, at the column's top left corner.
    text.erase(0, std::string(words.front()->getText()).size());
    words.erase(words.begin());
    EXPECT_EQ(words.front()->x, 10);
    EXPECT_EQ(words.front()->y, 32);
    // Matches a whole piece, trailing space included, and gives the first one in page order or
    // null, so each use is preceded by an ASSERT.
    auto wordAt = [&](const std::string& w) -> OText* {
        for (OText* t : words)
            if (t->getText() == w) return t;
        return nullptr;
    };
    ASSERT_TRUE(wordAt("Simple "));
    EXPECT_EQ(wordAt("Simple ")->x, 160);
    ASSERT_TRUE(wordAt("Ghost "));
    EXPECT_EQ(wordAt("Ghost ")->x, 320);
    ASSERT_TRUE(wordAt("Sandwich "));
    EXPECT_EQ(wordAt("Sandwich ")->x, 200);
    OText* heading = wordAt("Monsters ");
    ASSERT_TRUE(heading);
    // The text column runs from 10 to 770, which puts its middle at 390; the word's centre may be
    // up to 8 off.
    EXPECT_NEAR(heading->x + heading->width / 2, 10 + (770 - 10) / 2.0, 8) << "centred";
    for (OText* t : words) EXPECT_EQ(t->font.colour, 0u);
    // The last word must end above the page's lower edge, so longer text that runs off the page
    // fails here.
    EXPECT_LT(words.back()->y + words.back()->height, 580);
}

TEST_F(GameButtonsTest, AnUnknownDialogSourceEndsTheProgramThroughTheFailureBox) {
    open();
    clickButton(GameButtons::close);
    // Changed while the question is already open, so that its answer is credited to a source the
    // game does not know.
    win->yesNoEventSource = OGameWindow::YesNoSource(4);  // no dialog has this number
    tap(vk::Escape);  // the question answered: its answer comes to the unknown source
    // The failure arises in the tick that takes the answer. Its text can be read right after the
    // pass, while the exit code is looked for only once the queued messages have been delivered.
    tickPass();
    EXPECT_EQ(tickFailure(), "Unknown yesNoEventSource");
    deliver();
    EXPECT_EQ(quitCodes, std::vector<int>{exitFailure});
}

}  // namespace
