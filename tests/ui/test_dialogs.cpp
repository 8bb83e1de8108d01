// The quit question over a window on the headless desktop: what it shows, that its owner
// stands still while it is open, and the answer every way of closing it hands to the owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "ui/OButton.h"
#include "ui/OpenDialog.h"
#include "ui/Otext.h"
#include "ui/Wndyesno.h"

namespace {

namespace vk = platform::vk;

// Drives the quit question through the fixture's desktop. ask() puts the question over win,
// records in answers whatever the callback is handed, and points the input at the dialog. A test
// then presses keys or clicks and checks open(), answers and the state of the owner. makeWindow()
// has to come before ask(), since the question is built on win.
class DialogTest : public uitest::UiTest {
  public:
    // Opens the quit question over the test's window the way the game window does.
    OWndQuit* ask() {
        // Held until ask() returns, so also across deliver(). The mutex is recursive, so code
        // called from here may take it again on this thread.
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // Set before the constructor runs, because the dialog is expected to come out with this
        // logical size.
        windowSetup().clientWidth = 316;
        windowSetup().clientHeight = 185;
        auto* quit = new OWndQuit(win);
        dialog = quit;
        EXPECT_EQ(quit->failed(), 0);
        EXPECT_TRUE(openQuestion(quit, [this](DialogAnswer a) { answers.push_back(a); }));
        // Input is aimed at the dialog from here on; the owner is disabled while the question is
        // open.
        into = dialog->windowId();
        deliver();
        return dialog;
    }
    bool open() const { return isLiveWindow(dialog); }

    WindowRef<OWndQuit> dialog = nullptr;
    std::vector<DialogAnswer> answers;  // as the owner was handed them
};

TEST_F(DialogTest, TheQuestionShowsOkAndCancelUnderItsCentredLine) {
    makeWindow(800, 600);
    ask();
    EXPECT_EQ(dialog->logicalWidth(), 316);
    EXPECT_EQ(dialog->logicalHeight(), 185);
    EXPECT_EQ(dialog->frameRate(), 12);
    OButton* ok = dialog->firstButton;
    OButton* cancel = dialog->secondButton;
    ASSERT_TRUE(ok && cancel);
    // The two buttons stand 10 either side of the middle, 316 / 2 = 158: OK ends at 148 and Cancel
    // begins at 168.
    EXPECT_EQ(ok->x, 158 - ok->width - 10);
    EXPECT_EQ(ok->y, 185 - ok->height - 10);
    EXPECT_EQ(cancel->x, 168);
    EXPECT_EQ(cancel->y, 185 - cancel->height - 10);
    // A button without its clip is 60 wide, so a greater width shows that the picture was loaded.
    EXPECT_GT(ok->width, 60) << "drawn from the game's own OK clip";
    EXPECT_EQ(dialog->focusControl(), static_cast<OControlInput*>(ok));

    std::string line;
    double left = 1e9, right = 0;
    // The line is made of several OText objects, one after the other. Joining them in the order of
    // objects() gives the sentence, and left and right grow to the outer edges of the whole line.
    for (OGraph* g : dialog->objects()) {
        auto* word = dynamic_cast<OText*>(g);
        if (!word) continue;
        line += word->getText();
        EXPECT_EQ(word->font.colour, 0xffffffu);
        EXPECT_EQ(word->y, 37);
        left = std::min(left, word->x);
        right = std::max(right, word->x + word->width);
    }
    EXPECT_EQ(line, "Are you sure? ");
    // Equal margins mean centred: a line from 100 to 216 would leave 316 - 216 = 100 on the right.
    EXPECT_NEAR(left, 316 - right, 12) << "centred (the last word carries its space)";
    EXPECT_TRUE(win->suspended()) << "the owner stands still";
    EXPECT_FALSE(desk->window(win->windowId())->enabled);
}

TEST_F(DialogTest, EveryWayOfClosingLeavesItsAnswerAndGivesTheOwnerBack) {
    struct Case {
        const char* name;
        std::function<void(DialogTest&)> close;
        DialogAnswer answer;
    } cases[] = {
        {"Enter at once presses OK", [](DialogTest& t) { t.tap(vk::Return); }, DialogAnswer::yes},
        {"Escape", [](DialogTest& t) { t.tap(vk::Escape); }, DialogAnswer::no},
        {"OK clicked",
         [](DialogTest& t) { t.click(midX(t.dialog->firstButton), midY(t.dialog->firstButton)); },
         DialogAnswer::yes},
        {"Cancel clicked",
         [](DialogTest& t) { t.click(midX(t.dialog->secondButton), midY(t.dialog->secondButton)); },
         DialogAnswer::no},
        {"Tab to Cancel, then Enter",
         [](DialogTest& t) {
             // OK has the focus at first, so one Tab reaches Cancel and Enter then presses that.
             t.tap(vk::Tab);
             t.tap(vk::Return);
         },
         DialogAnswer::no},
        {"the window manager closes it",
         [](DialogTest& t) {
             t.desk->requestClose(t.dialog->windowId());
             t.deliver();
         },
         DialogAnswer::no},
    };
    // The cases share one fixture, so each makes its own owner and empties answers first;
    // otherwise an answer from the case before would be counted again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeWindow(800, 600);
        answers.clear();
        ask();
        EXPECT_TRUE(answers.empty()) << "nothing is answered while the question is open";
        c.close(*this);
        EXPECT_FALSE(open());
        // Comparing with a list of one catches a missing answer and a doubled one as well as a
        // wrong one.
        EXPECT_EQ(answers, std::vector<DialogAnswer>{c.answer}) << "handed over once";
        EXPECT_FALSE(win->suspended());
        EXPECT_TRUE(desk->window(win->windowId())->enabled);
        // The dialog is gone, so its id is dropped before the owner is destroyed; the next ask()
        // sets a new one.
        into = 0;
        win->destroy();
    }
}

TEST_F(DialogTest, TabCyclesOkCancelNoneOk) {
    makeWindow(800, 600);
    ask();
    std::vector<OControlInput*> seen;
    for (int i = 0; i < 3; ++i) {
        tap(vk::Tab);
        seen.push_back(dialog->focusControl());
    }
    EXPECT_EQ(seen,
              (std::vector<OControlInput*>{dialog->secondButton, nullptr, dialog->firstButton}));
    // The loop ended on OK, so two more Tabs pass Cancel and stop where no control has the focus.
    // Escape needs no focus and still closes the question.
    tap(vk::Tab);
    tap(vk::Tab);
    tap(vk::Return);
    EXPECT_TRUE(open()) << "Enter with no focused button answers nothing";
    tap(vk::Escape);
    EXPECT_FALSE(open());
}

TEST_F(DialogTest, AQuestionWithoutItsButtonClipsStillAnswersByKeys) {
    makeWindow(800, 600);
    // Changed after the owner is made and before ask(), so it is the dialog that finds no clips.
    setDataDirectory("/nonexistent/");
    ask();
    ASSERT_TRUE(dialog->firstButton);
    EXPECT_EQ(dialog->firstButton->width, 60);
    tap(vk::Tab);
    tap(vk::Return);
    EXPECT_FALSE(open());
    EXPECT_EQ(answers, std::vector<DialogAnswer>{DialogAnswer::no});
}

TEST_F(DialogTest, AnOwnerThatIsClosingIsToldNothing) {
    // The owner's own end takes the question with it: no answer reaches a window on its way
    // out.
    makeWindow(800, 600);
    ask();
    {
        // The inner block gives the lock back right after destroy(), before deliver() runs.
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->destroy();
    }
    // Pending events are handed out before the checks, so a late answer would still be caught.
    deliver();
    EXPECT_FALSE(open());
    EXPECT_TRUE(answers.empty());
}

}  // namespace
