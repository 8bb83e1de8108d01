// The options window over the game window: what it shows, boxes that change their setting at
// once, OK that keeps the changes (a new skill starts a new win), and every other way of
// closing it that puts the settings back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "engine/platform/HeadlessBackend.h"
#include "scores/TScoresTable.h"
#include "shell/DigitalScreen.h"
#include "shell/OWndSkillChange.h"
#include "shell/Options.h"
#include "shell/Settings.h"
#include "shell/SoundNotice.h"
#include "ui/OButton.h"
#include "ui/OCheckbox.h"
#include "ui/Otext.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

namespace {

namespace vk = platform::vk;

// The members are public because the tables of cases hold lambdas that reach them through an
// OptionsTest&, which a test's derived class could not do with protected ones.
class OptionsTest : public shelltest::GameTest {
  public:
    // Opens the options as the game does and remembers the window for the other helpers. The
    // engine lock covers only the call and is released before deliver(); the result is null, with
    // a failed expectation, if the options are not the top window.
    OOptionsWindow* openOptions() {
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->openOptions();
        }
        deliver();
        options = top<OOptionsWindow>();
        EXPECT_NE(options, nullptr);
        return options;
    }
    // Asks through the kept reference, so it can be called after the window has closed.
    bool optionsOpen() const { return isLiveWindow(options); }
    // A game under way to tell whether a new one started: points and a level further on.
    void playOn() {
        // One lock covers the key and the points, so no other holder of the engine lock can step
        // in between them.
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->keyDown(vk::Space, 0, 0);
        win->keyUp(vk::Space, 0, 0);
        // These 500 points are what the skill question must name, and what must still be there
        // when the game goes on.
        win->world.addScore(500);
    }
    // A new game has no points, waits to be started and shows the first level of the skill now
    // set. The skill is read at the time of the call, so after a refused change the field is
    // compared with the old skill's level.
    bool newGameStarted() const {
        return win->world.score == 0 && win->world.playState == OGameWindow::ready &&
               win->world.field &&
               win->world.field->lines == gameSpace->levels[gameValues.skill][0]->lines;
    }

    WindowRef<OOptionsWindow> options = nullptr;
};

// The caption drawn right of a box, if any.
std::string captionOf(OWindow* w, const OCheckbox* box) {
    // Nothing ties a caption to its box, so it is found by place: its left edge exactly 14 right
    // of the box's right edge, its top at most 2 above the box's top. For a box at y 46 that is a
    // text with y from 44 to 46.
    for (OGraph* g : w->objects()) {
        auto* t = dynamic_cast<OText*>(g);
        if (t && t->x == box->x + box->width + 14 && t->y >= box->y - 2 && t->y <= box->y)
            return t->getText();
    }
    // An empty text matches no expected caption, so a missing one fails the comparison in the
    // caller.
    return "";
}

TEST_F(OptionsTest, ShowsTheBoxesRadiosAndButtons) {
    openGame();
    // Set before the window opens, since the boxes are expected to show these values: Expert
    // ticked and AutoSave clear, where a fresh start has Novice and AutoSave on.
    gameValues.skill = 1;
    gameValues.autosave = false;
    openOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->logicalWidth(), 286);
    EXPECT_EQ(options->logicalHeight(), 422);
    EXPECT_TRUE(win->suspended());
    // The game window notes 3 while the options are open; the skill test below expects 0 again
    // once they are done.
    EXPECT_EQ(win->yesNoEventSource, 3);

    OButton* ok = options->okButton;
    OButton* cancel = options->cancelButton;
    OButton* blank = options->blankButton;
    EXPECT_GT(ok->width, 0);
    // The blank button fills the bottom right corner, OK stands to its left on the same bottom
    // edge, and Cancel sits on top of it, 10 in from the right.
    EXPECT_EQ(blank->x, 286 - blank->width);
    EXPECT_EQ(blank->y, 422 - blank->height);
    EXPECT_EQ(ok->x, 286 - blank->width - ok->width);
    EXPECT_EQ(ok->y, 422 - ok->height);
    EXPECT_EQ(cancel->x, 286 - cancel->width - 10);
    EXPECT_EQ(cancel->y, 422 - blank->height - cancel->height);
    EXPECT_EQ(options->focusControl(), static_cast<OControlInput*>(ok));

    const struct {
        OCheckbox* box;
        double x, y;
        const char* caption;
        int state;
    } boxes[] = {
        {options->soundBox, 22, 46, "Sound On", 1},
        {options->mixBox, 22, 118, "Mix sounds", 0},
        {options->autosaveBox, 22, 154, "AutoSave", 0},
        {options->skillRadios[0], 23, 263, "Novice", 0},
        {options->skillRadios[1], 23, 293, "Expert", 1},
        {options->skillRadios[2], 23, 323, "Master", 0},
    };
    for (const auto& b : boxes) {
        // Stops the test here, because the checks below read through the pointer.
        ASSERT_TRUE(b.box);
        EXPECT_EQ(b.box->x, b.x) << b.caption;
        EXPECT_EQ(b.box->y, b.y) << b.caption;
        EXPECT_GT(b.box->width, 0) << b.caption;
        EXPECT_EQ(captionOf(options, b.box), b.caption);
        EXPECT_EQ(b.box->getState(), b.state) << b.caption;
    }
}

TEST_F(OptionsTest, EscapeRestoresThreeToggledBoxes) {
    openGame();
    openOptions();
    // One click each turns the starting values round: sound on to off, mixing off to on, autosave
    // on to off.
    click(options, options->soundBox);
    click(options, options->mixBox);
    click(options, options->autosaveBox);
    EXPECT_FALSE(gameValues.soundOn) << "a box changes its setting at once";
    EXPECT_TRUE(gameValues.directSoundOn);
    EXPECT_FALSE(gameValues.autosave);
    EXPECT_EQ(options->soundBox->getState(), 0);
    EXPECT_EQ(options->autosaveBox->getState(), 0);

    tap(options, vk::Escape);
    EXPECT_FALSE(optionsOpen());
    EXPECT_TRUE(gameValues.soundOn);
    EXPECT_FALSE(gameValues.directSoundOn);
    EXPECT_TRUE(gameValues.autosave);
    // The game window has not been ticked since the close, so the answer is still waiting to be
    // read.
    EXPECT_EQ(win->answerWaiting(), TickCommand::Answer::kNo) << "the game is told: no";
}

TEST_F(OptionsTest, OnlyAKeptChangeOfSkillStartsANewGame) {
    // With yes the test clicks the question's first button, with no its second; notAsked means
    // that no question may appear at all.
    enum Asked { notAsked, yes, no };
    struct Case {
        const char* what;
        std::vector<int> radios;  // clicked in order
        std::function<void(OptionsTest&)> close;
        Asked asked;  // the question about the game under way, and how it is answered
        int skill;    // afterwards
        bool newGame;
    };
    // Shared by the cases that close with the OK button; the others bring their own way of
    // closing.
    auto ok = [](OptionsTest& t) { t.click(t.options, t.options->okButton); };
    const Case cases[] = {
        {"Master, OK, Yes", {2}, ok, yes, 2, true},
        {"Master, Enter, Yes",
         {2},
         [](OptionsTest& t) { t.tap(t.options, vk::Return); },
         yes,
         2,
         true},
        {"Master, OK, No: the old skill and the game go on", {2}, ok, no, 0, false},
        {"Master then Novice, OK", {2, 0}, ok, notAsked, 0, false},
        {"the ticked radio again, OK", {0}, ok, notAsked, 0, false},
        {"Master, Cancel",
         {2},
         [](OptionsTest& t) { t.click(t.options, t.options->cancelButton); },
         notAsked,
         0,
         false},
        {"Master, window manager's close",
         {2},
         [](OptionsTest& t) { t.closeByWindowManager(t.options); },
         notAsked,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case answered with yes leaves skill 2 behind, so the settings go back to their
        // defaults before the next game opens.
        gameValues = GameValues{};
        gameSpace->currentLevel = 0;
        data.hide("state.dat");  // each case starts as a first run, at Novice
        openGame();
        playOn();
        openOptions();
        for (int r : c.radios) {
            click(options, options->skillRadios[size_t(r)]);
            // The radios exclude each other: with {2, 0} the second click must tick Novice and
            // also clear Master.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(options->skillRadios[size_t(i)]->getState(), i == r ? 1 : 0);
            // The setting follows the click at once, before anything is confirmed; closing without
            // OK has to undo it.
            EXPECT_EQ(gameValues.skill, r);
        }
        c.close(*this);
        // Looked for straight after the close; the reference is null if no question is on top.
        WindowRef<OWndSkillChange> question = top<OWndSkillChange>();
        EXPECT_EQ(question != nullptr, c.asked != notAsked);
        if (question) {
            EXPECT_TRUE(optionsOpen()) << "asked inside the options, before they close";
            EXPECT_EQ(question->skillName, "Master");
            EXPECT_EQ(question->level, 1);
            EXPECT_EQ(question->points, 500) << "the question names what is lost";
            click(question, c.asked == yes ? question->firstButton : question->secondButton);
            EXPECT_FALSE(isLiveWindow(question));
            // The question has closed, but the options get a tick of their own to act on its
            // answer before they are expected to be gone.
            ticks(options, 1);
            deliver();
        }
        EXPECT_FALSE(optionsOpen());
        EXPECT_FALSE(win->suspended());
        // The game window needs a tick to act on how the options ended. Only then are the skill
        // and the field final: Master with yes gives skill 2 and no points, with no it gives skill
        // 0 and the 500 points.
        ticks(win, 1);
        EXPECT_EQ(gameValues.skill, c.skill);
        EXPECT_EQ(newGameStarted(), c.newGame);
        if (!c.newGame) {
            EXPECT_EQ(win->world.score, 500) << "the game goes on";
        }
        EXPECT_EQ(win->yesNoEventSource, 0);
        // The next case opens its own game window, so nothing of this one may stay open.
        closeAll();
    }
}

TEST_F(OptionsTest, ANewSkillBeforeTheGameIsUnderWayStartsWithoutAQuestion) {
    // Without a saved game and without playOn() there are no points to lose, which is why OK takes
    // Expert directly.
    data.hide("state.dat");
    openGame();
    openOptions();
    click(options, options->skillRadios[1]);
    click(options, options->okButton);
    EXPECT_EQ(top<OWndSkillChange>(), nullptr);
    EXPECT_FALSE(optionsOpen());
    ticks(win, 1);
    EXPECT_EQ(gameValues.skill, 1);
    EXPECT_TRUE(newGameStarted());
}

TEST_F(OptionsTest, MixedSoundThatCannotStartKeepsTheWindowOpen) {
    desk->setMixerAvailable(false);
    openGame();
    openOptions();
    // The unary plus turns each lambda into a plain function pointer; without it the two have
    // different types and the list cannot be deduced.
    for (auto confirm : {+[](OptionsTest& t) { t.click(t.options, t.options->okButton); },
                         +[](OptionsTest& t) { t.tap(t.options, vk::Return); }}) {
        // Each pass starts with the box clear: the click ticks it, the failed start clears it
        // again, and so the second pass can repeat the same steps with Enter.
        click(options, options->mixBox);
        EXPECT_TRUE(gameValues.directSoundOn);
        confirm(*this);
        EXPECT_TRUE(optionsOpen()) << "the player sees the box go off";
        EXPECT_FALSE(gameValues.directSoundOn);
        EXPECT_EQ(options->mixBox->getState(), 0);
    }
    // The box is off by now, so this time no mixer has to start.
    tap(options, vk::Return);
    EXPECT_FALSE(optionsOpen()) << "a second OK closes it";
    EXPECT_FALSE(gameValues.directSoundOn);
}

TEST_F(OptionsTest, MixedSoundStartsAndStopsOnOk) {
    desk->setMixerAvailable(true);
    openGame();
    // The test works from either starting value: if mixing was off, the first OK opens the mixer
    // and the second closes it, and the setting and the mixer must agree after both.
    const bool before = gameValues.directSoundOn;
    openOptions();
    click(options, options->mixBox);
    click(options, options->okButton);
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(gameValues.directSoundOn, !before);
    EXPECT_EQ(desk->sound().mixerOpen(), !before);
    openOptions();
    click(options, options->mixBox);
    click(options, options->okButton);
    EXPECT_EQ(gameValues.directSoundOn, before);
    EXPECT_EQ(desk->sound().mixerOpen(), before);
    desk->setMixerAvailable(false);
}

}  // namespace

namespace {

// The effects volume beside Sound On: steps of 10 between 0 and 100, heard at once, kept by
// OK and put back by Cancel.
TEST_F(OptionsTest, VolumeStepsByTenAndCancelPutsItBack) {
    openGame();
    // A known start for the steps counted below.
    Settings::current().volume = 100;
    openOptions();
    platform::HeadlessBackend* headless = desk;
    ASSERT_NE(headless, nullptr);
    auto shown = [&] { return std::string(options->volumeText->getText()); };
    EXPECT_EQ(shown(), "Volume 100 %");
    click(options, options->volumeUp);
    EXPECT_EQ(Settings::current().volume, 100) << "no louder than 100 %";
    // Three steps from 100 by way of 90 and 80 to 70.
    for (int i = 0; i < 3; ++i) click(options, options->volumeDown);
    EXPECT_EQ(Settings::current().volume, 70);
    EXPECT_EQ(headless->effectsVolume(), 70) << "the next sound is already quieter";
    EXPECT_EQ(shown(), "Volume 70 %");
    tap(options, vk::Escape);
    // Escape has to put back both the setting and the volume the backend already plays at.
    EXPECT_EQ(Settings::current().volume, 100);
    EXPECT_EQ(headless->effectsVolume(), 100);

    openOptions();
    // Twelve steps of 10 would lead from 100 to -20; the volume has to stop at 0.
    for (int i = 0; i < 12; ++i) click(options, options->volumeDown);
    EXPECT_EQ(shown(), "Volume 0 %");
    tap(options, vk::Return);
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(Settings::current().volume, 0);
    // The settings are shared by the tests of this process, so the full volume is put back.
    Settings::current().volume = 100;
}

// The speed steps between 100, 75 and 50 %; Cancel puts it back, OK plays on at it and
// remembers it.
TEST_F(OptionsTest, SpeedStepsByAQuarterAndOkPlaysOnAtIt) {
    openGame();
    // The destructor puts the full speed back however the test is left, so that later tests do not
    // run at half speed.
    const struct Restore {
        ~Restore() { Settings::current().speed = 100; }
    } restore;
    openOptions();
    auto shown = [&] { return std::string(options->speedText->getText()); };
    EXPECT_EQ(shown(), "Speed 100 %");
    click(options, options->speedUp);
    EXPECT_EQ(Settings::current().speed, 100) << "no faster than the full speed";
    click(options, options->speedDown);
    EXPECT_EQ(shown(), "Speed 75 %");
    tap(options, vk::Escape);
    EXPECT_EQ(Settings::current().speed, 100);
    EXPECT_EQ(win->pacePercent(), 100);

    openOptions();
    // Goes from 100 to 75 to 50; the third click finds the lowest step and changes nothing.
    for (int i = 0; i < 3; ++i) click(options, options->speedDown);
    EXPECT_EQ(shown(), "Speed 50 %") << "no slower than half";
    tap(options, vk::Return);
    EXPECT_FALSE(optionsOpen());
    EXPECT_EQ(Settings::current().speed, 50);
    // After OK the game window itself runs at the new pace, and its scores go to the table for
    // slowed games.
    EXPECT_EQ(win->pacePercent(), 50);
    EXPECT_EQ(win->scoreTablePath(), TScoresTable::slowPath());
}

// M switches Sound On at any moment of a game and says so on the screen for a moment.
TEST_F(OptionsTest, MuteKeySwitchesSoundOnAndSaysSo) {
    openGame();
    ASSERT_TRUE(gameValues.soundOn);
    tap(win, 'M');
    EXPECT_FALSE(gameValues.soundOn);
    // Has to hold before the next line, since front() of an empty list is undefined.
    ASSERT_TRUE(win->soundNotice->banner.shown());
    EXPECT_EQ(win->soundNotice->banner.lines().front().text, "Sound Off");
    EXPECT_EQ(win->world.playState, OGameWindow::ready) << "M starts no level";
    ticks(win, 2 * win->frameRate());
    EXPECT_FALSE(win->soundNotice->banner.shown()) << "the notice goes away by itself";

    // Held down, its repeats switch nothing.
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // Two presses without a release between them are a held key. Sound is off here, so the
        // first turns it on; if the repeat counted as well, it would be off again at the end.
        win->keyDown('M', 0, 0);
        win->keyDown('M', 0, 0);
        win->keyUp('M', 0, 0);
    }
    EXPECT_TRUE(gameValues.soundOn);
    EXPECT_EQ(win->soundNotice->banner.lines().front().text, "Sound On");
}

}  // namespace
