// Buttons and check boxes driven by pointer and keys on the headless desktop, with the
// game's own button clips: the events each input sequence reports, the look it leaves, the
// sounds, focus with Tab, the fallback for a missing clip, and check boxes used as radio
// buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "ui/OButton.h"
#include "ui/OCheckbox.h"
#include "ui/Otext.h"

namespace {

using platform::vk::Return;
using platform::vk::Tab;

// The looks compared by the tests; normalLook also stands for a button with neither its hover nor
// its pressed clip visible.
enum Look { normalLook, hoverLook, pressedLook };

// Works the look out from which clip is visible, pressed before hover. It never looks at
// normalClip, so a button showing nothing, or two clips at once, still gets a plausible answer;
// visibleLooks is checked beside it to rule that out.
Look lookOf(const OButton* b) {
    if (b->pressedClip->visible) return pressedLook;
    if (b->hoverClip->visible) return hoverLook;
    return normalLook;
}

// Counts the clips showing at once. A button in order gives 1; 0 would be a blank button and 2 or
// 3 would be looks drawn over each other.
int visibleLooks(const OButton* b) {
    return int(b->normalClip->visible) + int(b->hoverClip->visible) + int(b->pressedClip->visible);
}

// Builds its controls on the window in win, so a test calls makeWindow before button.
class ControlTest : public uitest::UiTest {
  public:
    // Frames 0, 1 and 2 of the clip become the normal, hover and pressed looks. Once added to the
    // window the button is not released by the test; only one that was never added, or was taken
    // off with removeGraph, is.
    OButton* button(const char* clip = "CLP\\btOk.clp", bool focusable = true, int x = 50,
                    int y = 40) {
        auto* b = new OButton("", clip, 0, 1, 2, focusable);
        b->setSounds("hover", "click");
        b->moveTo(x, y, b->z);
        win->addGraph(b);
        return b;
    }
    // A point well outside every control of the test.
    void away() { move(390, 290); }
};

TEST_F(ControlTest, PointerAndKeySequencesReportTheirEventsLooksAndSounds) {
    // One input sequence and everything it must leave behind. The events are compared as a whole
    // list, so an extra, missing or reordered code fails the case. The numbers in events and in
    // flags are separate sets: a held mouse button is 2 in the flags, while the press is reported
    // as 64.
    struct Case {
        const char* name;
        bool focusable;
        std::function<void(ControlTest&, OButton*)> input;
        std::vector<int> events;
        Look look;
        std::vector<std::string> sounds;
        // The sum of the bits set at the end. After a click on a focusable button that is 25 = 1 +
        // 8 + 16: pointer over it, focused, captured. Held down without focus it is 19 = 1 + 2 +
        // 16.
        int flags;  // over 1, mouseDown 2, enterDown 4, focused 8, captured 16
    } cases[] = {
        {"pointer passes over a button that takes no focus",
         false,
         [](ControlTest& t, OButton* b) {
             t.move(midX(b), midY(b));
             t.away();
         },
         {16, 1, 2, 32},
         normalLook,
         {"hover"},
         0},
        {"pointer passes over a focusable button and leaves it focused",
         true,
         [](ControlTest& t, OButton* b) {
             // The only difference from the case before is the focus: it adds code 4 on arrival,
             // and it stays when the pointer goes, so the flags end at 8 and the button keeps its
             // hover look.
             t.move(midX(b), midY(b));
             t.away();
         },
         {16, 4, 1, 2, 32},
         hoverLook,
         {"hover"},
         8},
        {"pointer rests on it",
         false,
         [](ControlTest& t, OButton* b) { t.move(midX(b), midY(b)); },
         {16, 1},
         hoverLook,
         {"hover"},
         17},
        {"press and release on it is a click",
         true,
         [](ControlTest& t, OButton* b) { t.click(midX(b), midY(b)); },
         {16, 4, 1, 64, 128, 1024},
         hoverLook,
         {"hover", "click"},
         25},
        {"held down it shows pressed",
         false,
         [](ControlTest& t, OButton* b) {
             t.move(midX(b), midY(b));
             t.press(midX(b), midY(b));
         },
         {16, 1, 64},
         pressedLook,
         {"hover"},
         19},
        {"press, move off and release is no click",
         false,
         [](ControlTest& t, OButton* b) {
             // Leaving with the button held reports 2 but not 32, as the capture is kept; that is
             // why the release far outside still reaches this button as 128. No 1024 follows, and
             // the flags end at 16, the capture alone.
             t.move(midX(b), midY(b));
             t.press(midX(b), midY(b));
             t.away();
             EXPECT_EQ(t.win->captureControl(), static_cast<OControlInput*>(b))
                 << "held, it keeps the pointer";
             t.release(390, 290);
         },
         {16, 1, 64, 2, 128},
         normalLook,
         {"hover"},
         16},
        {"Enter on the focused button clicks on release",
         true,
         [](ControlTest& t, OButton* b) {
             // The focus is given directly, without the pointer, so neither the pointer codes nor
             // the hover sound appear. The pressed look lasts only between the two key events and
             // has to be checked there, since the case's look is read after the release.
             t.win->setFocus(b);
             t.keyDown(Return);
             EXPECT_EQ(lookOf(b), pressedLook);
             t.keyUp(Return);
         },
         {4, 256, 512, 1024},
         hoverLook,
         {"click"},
         8},
        {"Enter on a button without the focus does nothing",
         false,
         [](ControlTest& t, OButton*) { t.tap(Return); },
         {},
         normalLook,
         {},
         0},
        {"a press outside every control goes nowhere",
         true,
         [](ControlTest& t, OButton*) {
             t.press(390, 290);
             t.release(390, 290);
         },
         {},
         normalLook,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so focus, capture and recorded events cannot carry over from
        // the one before.
        makeWindow();
        OButton* b = button("CLP\\btOk.clp", c.focusable);
        // The sounds are kept by the fixture and not by the window, so unlike the events they
        // would pile up from case to case.
        sounds.clear();
        c.input(*this, b);
        EXPECT_EQ(win->codesOf(b), c.events);
        EXPECT_EQ(lookOf(b), c.look);
        EXPECT_EQ(visibleLooks(b), 1);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(b->stateFlags, c.flags);
        EXPECT_EQ(b->reportedFlags, c.flags) << "every change was reported";
        win->destroy();
    }
}

TEST_F(ControlTest, TabWalksTheFocusableControlsThenNoneThenStartsAgain) {
    makeWindow();
    // Three buttons from top to bottom, the middle one taking no focus. Four Tabs therefore give
    // first, third, nothing, first: the step without a focus comes once before the round begins
    // again.
    OButton* first = button("CLP\\btOk.clp", true, 10, 10);
    button("CLP\\btEmpty.clp", false, 10, 60);
    OButton* third = button("CLP\\btCancel.clp", true, 10, 110);
    std::vector<const void*> seen;
    for (int i = 0; i < 4; ++i) {
        tap(Tab);
        // On the third Tab there is no focused control to ask for its graph, hence the test for
        // null first.
        seen.push_back(win->focusControl() ? win->focusControl()->controlGraph() : nullptr);
    }
    EXPECT_EQ(seen, (std::vector<const void*>{first, third, nullptr, first}));
    EXPECT_EQ(lookOf(first), hoverLook) << "the focused button looks hovered";
    EXPECT_EQ(lookOf(third), normalLook);
}

TEST_F(ControlTest, ClipsAreCutIntoLooksAtTheirFirstFrames) {
    makeWindow();
    auto frameOf = [](OClip* look) { return static_cast<OBitmap*>(look->frames.at(0)); };
    // Compares the picture's bytes, so it holds whether or not a look shares its bitmap with the
    // loaded file.
    auto sameFrame = [](OBitmap* a, OBitmap* b) { return a->pixels->bytes == b->pixels->bytes; };
    OClip file;
    ASSERT_TRUE(file.load("CLP\\CheckBox1.clp"));
    ASSERT_EQ(file.frames.size(), 2u);
    auto* frame0 = static_cast<OBitmap*>(file.frames[0]);
    auto* frame1 = static_cast<OBitmap*>(file.frames[1]);

    // A two-frame clip with (0, 1, 2): frame 0 normal, frame 1 both hover and pressed.
    OButton* two = new OButton("", "CLP\\CheckBox1.clp", 0, 1, 2, false);
    // The pressed look was asked to start at frame 2, but the last frame of this clip is 1, and
    // that is the one it shows.
    EXPECT_TRUE(sameFrame(frameOf(two->normalClip), frame0));
    EXPECT_TRUE(sameFrame(frameOf(two->hoverClip), frame1));
    EXPECT_TRUE(sameFrame(frameOf(two->pressedClip), frame1));
    EXPECT_EQ(two->width, frame0->width);
    // A decoration with (0, 0, 0) never changes its look.
    auto* still = new OButton("", "CLP\\CheckBox1.clp", 0, 0, 0, false);
    win->addGraph(still);
    EXPECT_TRUE(sameFrame(frameOf(still->normalClip), frame0));
    // This button was never added to the window, so the test gives it up itself; the other one was
    // added.
    two->release();
}

TEST_F(ControlTest, AButtonWithoutItsClipIsAnEmptySixtyByThirtyButtonThatStillClicks) {
    makeWindow();
    OButton* b = button("CLP\\noSuchButton.clp");
    EXPECT_EQ(b->width, 60);
    EXPECT_EQ(b->height, 30);
    EXPECT_EQ(b->normalClip->frames.size(), 1u);
    // The size checked above also decides where this click lands: 30 dots in and 15 down from the
    // corner. With a width and height of 0 there would be nothing to hit.
    click(midX(b), midY(b));
    EXPECT_EQ(win->codesOf(b).back(), 1024);
}

TEST_F(ControlTest, AnEventKeptAfterItsButtonHasGoneNamesNoButton) {
    makeWindow();
    OButton* b = button();
    click(midX(b), midY(b));
    ASSERT_FALSE(win->events.empty());
    // A copy of the event, which goes on referring to its sender after the button is gone.
    const ControlEvent kept = win->events.back();
    EXPECT_TRUE(isSender(kept, b));
    {
        // Taking the button off the window and releasing it happen under the same engine lock that
        // makeWindow and TearDown hold. The lock is let go before the next button is made.
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->removeGraph(b);
        b->release();
    }
    // Made where the old one may have stood: the kept event is not from it.
    OButton* again = button();
    // The new button may get the old one's address, so comparing addresses alone could take it for
    // the sender.
    EXPECT_FALSE(isSender(kept, again));
    EXPECT_FALSE(kept.sender.alive());
}

TEST_F(ControlTest, TheLabelIsCentredOnTheButton) {
    makeWindow();
    auto* b = new OButton("Play", "CLP\\btEmpty.clp", 0, 0, 0, false);
    b->moveTo(100, 100, b->z);
    win->addGraph(b);
    EXPECT_EQ(b->getText(), "Play");
    // The label needs some area, or the count of dark dots below would have nothing to look at.
    ASSERT_GT(b->label->width, 10);
    // One dot of tolerance leaves room for halving odd sizes.
    EXPECT_NEAR(b->label->absX + b->label->width / 2, b->absX + b->width / 2, 1);
    EXPECT_NEAR(b->label->absY + b->label->height / 2, b->absY + b->height / 2, 1);
    // Draws the window first, since the loop reads the dots on the screen.
    win->compose(false);
    int dark = 0;
    for (int y = int(b->label->absY); y < int(b->label->absY + b->label->height); ++y)
        for (int x = int(b->label->absX); x < int(b->label->absX + b->label->width); ++x)
            dark += desk->screenPixel(win->windowId(), x, y) < 0x303030;
    EXPECT_GT(dark, 10) << "the label is drawn over the button's picture";
    // A shorter text gives the label another width, so it has to be centred afresh.
    b->setText("Go");
    EXPECT_EQ(b->getText(), "Go");
    EXPECT_NEAR(b->label->absX + b->label->width / 2, b->absX + b->width / 2, 1);
}

TEST_F(ControlTest, HidingAControlTakesOnlyItsOwnCaptureAndFocus) {
    makeWindow();
    OButton* ok = button("CLP\\btOk.clp", true, 10, 10);
    // It takes no focus, so the pointer can be captured by this button while the focus stays with
    // ok. With the two held by different controls, each hiding below can be seen to take only what
    // the hidden control owned.
    OButton* other = button("CLP\\btCancel.clp", false, 10, 100);
    win->setFocus(ok);
    other->setVisible(false);
    EXPECT_EQ(win->focusControl(), static_cast<OControlInput*>(ok)) << "hiding another control";
    other->setVisible(true);
    move(midX(other), midY(other));
    ASSERT_EQ(win->captureControl(), static_cast<OControlInput*>(other));
    ok->setVisible(false);
    EXPECT_EQ(win->focusControl(), nullptr);
    EXPECT_EQ(win->captureControl(), static_cast<OControlInput*>(other));
    other->setVisible(false);
    EXPECT_EQ(win->captureControl(), nullptr);
}

TEST_F(ControlTest, APointerThatJumpsFromOneButtonOntoAnotherClicksTheSecond) {
    // A tap on a touch pad or a warped pointer moves in one step: the button it leaves lets
    // the capture go, and the button it lands on takes it in that same move.
    makeWindow();
    OButton* first = button("CLP\\btOk.clp", true, 10, 10);
    OButton* second = button("CLP\\btCancel.clp", true, 10, 100);
    move(midX(first), midY(first));
    ASSERT_EQ(win->captureControl(), static_cast<OControlInput*>(first));
    // Sent directly because move() sends the same position twice, and the second message could
    // give the capture to a button that missed it on the first.
    desk->injectMouse(win->windowId(), platform::MessageType::MouseMove, midX(second),
                      midY(second));
    deliver();
    EXPECT_EQ(win->captureControl(), static_cast<OControlInput*>(second));
    press(midX(second), midY(second));
    release(midX(second), midY(second));
    const std::vector<int> codes = win->codesOf(second);
    EXPECT_NE(std::find(codes.begin(), codes.end(), int(OControl::clicked)), codes.end());
}

TEST_F(ControlTest, ACopiedButtonLooksAndSoundsLikeItsTemplate) {
    makeWindow();
    auto* tmpl = new OButton("", "CLP\\RadioBtn1.clp", 0, 1, 1, false);
    tmpl->setSounds("hover", "click");
    auto* copy = static_cast<OButton*>(tmpl->clone());
    ASSERT_NE(copy, nullptr);
    // Each button switches the visibility of its own clips; with a shared one, hovering over the
    // copy would change the template too.
    EXPECT_NE(copy->normalClip, tmpl->normalClip);
    EXPECT_EQ(copy->frames.size(), 4u);
    EXPECT_EQ(copy->frames[3], copy->labelGroup);
    EXPECT_NE(copy->label, nullptr);
    EXPECT_EQ(copy->width, tmpl->width);
    copy->moveTo(30, 30, copy->z);
    win->addGraph(copy);
    click(midX(copy), midY(copy));
    EXPECT_EQ(win->codesOf(copy).back(), 1024);
    EXPECT_EQ(sounds, (std::vector<std::string>{"hover", "click"}));
    // The template only served for copying and was never on the window, so it is released here,
    // after the copy has been shown to work by itself.
    tmpl->release();
}

// --- Check boxes ------------------------------------------------------------------------

class CheckboxTest : public ControlTest {
  public:
    // The first button is the look of state 0 and the second of state 1. The sounds are set on the
    // box and not on the two buttons inside, and the test releases neither of them.
    OCheckbox* box(const char* off, const char* on, int x, int y) {
        auto* b = new OCheckbox(new OButton("", off, 0, 1, 1, false),
                                new OButton("", on, 0, 1, 1, false), false, "CLP\\def_cbox.clp");
        b->setSounds("hover", "click");
        b->moveTo(x, y, b->z);
        win->addGraph(b);
        return b;
    }
};

TEST_F(CheckboxTest, AClickReportsTheBoxOnceBeforeItsStateAdvances) {
    makeWindow();
    OCheckbox* cb = box("CLP\\CheckBox1.clp", "CLP\\CheckBox2.clp", 20, 20);
    std::vector<int> stateAtClick;
    win->onCommand = [&](const ControlEvent& event) {
        // Reads the state while the click is being reported. A click naming another sender, such
        // as a button inside the box, is noted as -1 and spoils the comparison.
        if (event.code == 1024) stateAtClick.push_back(isSender(event, cb) ? cb->getState() : -1);
    };
    EXPECT_EQ(cb->getState(), 0);
    click(midX(cb), midY(cb));
    EXPECT_EQ(stateAtClick, std::vector<int>{0});
    EXPECT_EQ(cb->getState(), 1);
    // Frame i belongs to state i, and only the current state's frame is visible.
    EXPECT_FALSE(cb->frames[0]->visible);
    EXPECT_TRUE(cb->frames[1]->visible);
    EXPECT_EQ(sounds, (std::vector<std::string>{"hover", "click"})) << "the box's own sounds";
    for (const auto& e : win->events) EXPECT_TRUE(isSender(e, cb)) << e.code;

    // No move is needed, as the pointer still rests on the box from the first click.
    press(midX(cb), midY(cb));
    release(midX(cb), midY(cb));
    EXPECT_EQ(stateAtClick, (std::vector<int>{0, 1}));
    EXPECT_EQ(cb->getState(), 0) << "two states toggle";
}

TEST_F(CheckboxTest, ClickingABoxLeavesTheFocusOfTheOkButton) {
    makeWindow();
    OButton* ok = button("CLP\\btOk.clp", true, 200, 200);
    win->setFocus(ok);
    OCheckbox* cb = box("CLP\\CheckBox1.clp", "CLP\\CheckBox2.clp", 20, 20);
    click(midX(cb), midY(cb));
    // Shows that the click really reached the box, without which an unchanged focus would prove
    // nothing.
    ASSERT_EQ(cb->getState(), 1);
    EXPECT_EQ(win->focusControl(), static_cast<OControlInput*>(ok));
    tap(Return);
    EXPECT_EQ(win->codesOf(ok).back(), 1024) << "Enter still presses OK";
}

TEST_F(CheckboxTest, RadioButtonsKeepExactlyOneChosen) {
    makeWindow();
    std::vector<OCheckbox*> radios;
    for (int i = 0; i < 3; ++i)
        radios.push_back(box("CLP\\RadioBtn1.clp", "CLP\\RadioBtn2.clp", 20, 20 + 40 * i));
    int chosen = 0;
    // Has to agree with chosen before the first click, because the handler resets whichever radio
    // chosen names.
    radios[0]->setState(1);
    // What the options screen does: the chosen radio goes back to 0, the clicked one then
    // advances to 1.
    win->onCommand = [&](const ControlEvent& event) {
        if (event.code != 1024) return;
        for (int i = 0; i < 3; ++i) {
            if (!isSender(event, radios[size_t(i)])) continue;
            // Works because the click is reported before the clicked box advances. Clicking radio
            // 2 while 0 is chosen sets radio 0 to 0, then radio 2 goes from 0 to 1. Clicking the
            // chosen radio sets it to 0 and it advances back to 1; without this line it would go
            // from 1 to 0 and none would be chosen.
            radios[size_t(chosen)]->setState(0);
            chosen = i;
        }
    };
    auto states = [&] {
        std::vector<int> s;
        for (OCheckbox* r : radios) s.push_back(r->getState());
        return s;
    };
    click(midX(radios[2]), midY(radios[2]));
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    click(midX(radios[2]), midY(radios[2]));
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1})) << "the chosen radio stays chosen";
    click(midX(radios[1]), midY(radios[1]));
    EXPECT_EQ(states(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(chosen, 1);
}

// What the window shows over a control's rectangle, after drawing what changed.
std::vector<uint32_t> pixelsOver(uitest::UiTest& t, const OGraph* g) {
    t.win->compose(false);
    std::vector<uint32_t> out;
    // The dots are gathered row by row from the control's own corner, so two controls of one size
    // can be compared wherever they stand.
    for (int y = int(g->absY); y < int(g->absY + g->height); ++y)
        for (int x = int(g->absX); x < int(g->absX + g->width); ++x)
            out.push_back(t.desk->screenPixel(t.win->windowId(), x, y));
    return out;
}

TEST_F(CheckboxTest, ARadioSetBackLooksLikeOneNeverChosen) {
    makeWindow();
    std::vector<OCheckbox*> radios;
    for (int i = 0; i < 4; ++i)
        radios.push_back(box("CLP\\RadioBtn1.clp", "CLP\\RadioBtn2.clp", 20, 20 + 40 * i));
    // The handler below goes through the first three radios only, and this one is never clicked,
    // so it serves as the pattern for an untouched radio.
    OCheckbox* neverChosen = radios[3];
    const std::vector<uint32_t> unchosen = pixelsOver(*this, neverChosen);
    // No radio is chosen at the start, so the first click has none to set back.
    int chosen = -1;
    win->onCommand = [&](const ControlEvent& event) {
        if (event.code != 1024) return;
        for (int i = 0; i < 3; ++i) {
            if (!isSender(event, radios[size_t(i)])) continue;
            if (chosen >= 0) radios[size_t(chosen)]->setState(0);
            chosen = i;
        }
    };
    // Master, Expert, then Novice, the pointer passing from one to the next.
    for (int i : {2, 1, 0}) click(midX(radios[size_t(i)]), midY(radios[size_t(i)]));
    // Takes the pointer off the last radio, so that its hover look does not enter the comparison.
    move(390, 290);
    ASSERT_EQ(radios[0]->getState(), 1);
    EXPECT_NE(pixelsOver(*this, radios[0]), unchosen) << "the chosen radio is lit";
    for (int i : {1, 2}) {
        EXPECT_EQ(radios[size_t(i)]->getState(), 0);
        EXPECT_EQ(pixelsOver(*this, radios[size_t(i)]), unchosen) << "radio " << i;
    }
    // Set back again without a click in between: the look follows the state.
    radios[0]->setState(0);
    EXPECT_EQ(pixelsOver(*this, radios[0]), unchosen);
}

TEST_F(CheckboxTest, ABoxUntickedByTheProgramLosesItsTick) {
    makeWindow();
    OCheckbox* cb = box("CLP\\CheckBox1.clp", "CLP\\CheckBox2.clp", 20, 20);
    OCheckbox* other = box("CLP\\CheckBox1.clp", "CLP\\CheckBox2.clp", 20, 80);
    // Taken from a second box with the same clips that is never touched, before any input.
    const std::vector<uint32_t> unticked = pixelsOver(*this, other);
    click(midX(cb), midY(cb));
    // With the pointer still on the box, the picture kept as ticked would be of a hovered box, and
    // the later comparisons without a hover would not be like for like.
    move(390, 290);
    ASSERT_EQ(cb->getState(), 1);
    const std::vector<uint32_t> ticked = pixelsOver(*this, cb);
    EXPECT_NE(ticked, unticked);
    cb->setState(0);
    EXPECT_EQ(pixelsOver(*this, cb), unticked);
    cb->setState(1);
    EXPECT_EQ(pixelsOver(*this, cb), ticked) << "ticked again by the program";
}

TEST_F(CheckboxTest, ABoxWithoutStateControlsStillShowsAndToggles) {
    makeWindow();
    // With no button for either state, the box still has to come up with two states and a size
    // that can be clicked.
    auto* cb = new OCheckbox(nullptr, nullptr, false, "CLP\\def_cbox.clp");
    cb->moveTo(20, 20, cb->z);
    win->addGraph(cb);
    EXPECT_EQ(cb->stateCount(), 2);
    EXPECT_GT(cb->width, 0);
    click(midX(cb), midY(cb));
    EXPECT_EQ(cb->getState(), 1);
    // The box stands at 1 here, so ending at 0 shows the call was not ignored; nor does the number
    // wrap round, as 7 over two states would then give 1.
    cb->setState(7);
    EXPECT_EQ(cb->getState(), 0) << "past the last state is state 0";
}

}  // namespace
