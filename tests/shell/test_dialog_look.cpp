// Every window the game opens over itself looks like one family: the questions, the help
// page, the options window, the score window and the name entry all stand in the same
// wooden rim, drawn around the whole window behind what it shows.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

#include "GameFixture.h"
#include "scores/Wndscores.h"
#include "scores/Wndscoresclear.h"
#include "shell/OWndHelp.h"
#include "shell/OWndNewGame.h"
#include "shell/OWndSkillChange.h"
#include "shell/Options.h"
#include "shell/Settings.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/OCheckbox.h"
#include "ui/OWndMessage.h"
#include "ui/Otext.h"
#include "ui/Wndyesno.h"

namespace {

namespace vk = platform::vk;

class DialogLookTest : public shelltest::GameTest {
  public:
    // The colour of logical pixel (x, y) of the window's back buffer, once it is drawn.
    static uint32_t pixel(OWindow* w, int x, int y) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        w->compose(true);
        const platform::PixelBuffer& b = w->composer().logicalBuffer();
        return reinterpret_cast<const uint32_t*>(b.pixels + size_t(y) * b.stride)[x];
    }
};

TEST_F(DialogLookTest, EveryDialogOverTheGameStandsInTheWoodenRim) {
    struct Case {
        const char* name;
        std::function<OWindow*(DialogLookTest&)> open;
    } cases[] = {
        {"quit question",
         [](DialogLookTest& t) {
             t.win->openQuitQuestion();
             return t.top<OWndQuit>();
         }},
        {"new game question",
         [](DialogLookTest& t) {
             t.win->world.score = 40;  // a game worth asking about
             t.tap(t.win, vk::F2);
             return t.top<OWndNewGame>();
         }},
        {"help page",
         [](DialogLookTest& t) {
             t.win->openHelp();
             return t.top<OWndHelp>();
         }},
        {"options",
         [](DialogLookTest& t) {
             t.win->openOptions();
             return t.top<OOptionsWindow>();
         }},
        {"score window",
         [](DialogLookTest& t) {
             t.win->openScores();
             return t.top<OWndScores>();
         }},
        {"clear question",
         [](DialogLookTest& t) -> OWindow* {
             t.win->openScores();
             auto* scores = t.top<OWndScores>();
             if (!scores) return nullptr;
             t.click(scores, scores->clearButton);
             return t.top<OWndScoresClear>();
         }},
        {"name entry",
         [](DialogLookTest& t) {
             openNameEntry(t.win, 500);
             return t.top<OWndInsert>();
         }},
        {"message",
         [](DialogLookTest& t) {
             showMessage(t.win, "This copy of the game has no web address for More Games.");
             return t.top<OWndMessage>();
         }},
        {"question before a new skill",
         [](DialogLookTest& t) -> OWindow* {
             t.win->world.score = 40;  // a game under way
             t.win->openOptions();
             auto* options = t.top<OOptionsWindow>();
             if (!options) return nullptr;
             t.click(options, options->skillRadios[2]);
             t.click(options, options->okButton);
             return t.top<OWndSkillChange>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameValues = GameValues{};
        openGame();
        WindowRef<OWindow> dialog = c.open(*this);
        deliver();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(isLiveWindow(dialog));
        const int W = dialog->logicalWidth(), H = dialog->logicalHeight();
        // From the outside in, along the top, down the left and down the right edge.
        const struct {
            int depth;
            uint32_t colour;
        } rings[] = {{0, dialogRimOuter}, {2, dialogRimWood}, {dialogRimWidth - 1, dialogRimInner}};
        for (const auto& r : rings) {
            EXPECT_EQ(pixel(dialog, 20, r.depth), r.colour) << "top, " << r.depth << " in";
            EXPECT_EQ(pixel(dialog, r.depth, 20), r.colour) << "left, " << r.depth << " in";
            EXPECT_EQ(pixel(dialog, W - 1 - r.depth, 20), r.colour) << "right, " << r.depth;
        }
        EXPECT_NE(pixel(dialog, dialogRimWidth, H / 2), dialogRimInner) << "the rim ends there";
        // Nothing the dialog shows (a button, the emblem, a picture) lies on its rim, on any
        // side: every button stands inside the frame, nothing cut or sticking out.
        int covered = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            dialog->compose(true);
        }
        const platform::PixelBuffer& b = dialog->composer().logicalBuffer();
        auto at = [&b](int x, int y) {
            return reinterpret_cast<const uint32_t*>(b.pixels + size_t(y) * b.stride)[x];
        };
        for (const auto& r : rings) {
            for (int x = r.depth; x < W - r.depth; ++x)
                covered += (at(x, r.depth) != r.colour) + (at(x, H - 1 - r.depth) != r.colour);
            for (int y = r.depth; y < H - r.depth; ++y) {
                // The help page lays its monsters' pictures out from x = -15: they stand over
                // its left edge.
                const bool pictures = dynamic_cast<OWndHelp*>(dialog.get()) && y >= 250 && y < 480;
                covered += (!pictures && at(r.depth, y) != r.colour) +
                           (at(W - 1 - r.depth, y) != r.colour);
            }
        }
        EXPECT_EQ(covered, 0) << "pixels of the rim drawn over";
        closeAll();
        deliver();
    }
}

TEST_F(DialogLookTest, TheHelpPagesSecondPageListsTheKeysAndPlayClosesEitherPage) {
    for (bool fromKeys : {false, true}) {
        SCOPED_TRACE(fromKeys ? "from the keys page" : "from the first page");
        // The second time the player has chosen S to dig with: the page shows the keys chosen.
        Settings::current().keys.restoreDefaults();
        std::string refusal;
        if (fromKeys) {
            ASSERT_TRUE(Settings::current().keys.bind(KeyAction::dig, 0, 'S', refusal));
        }
        openGame();
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->openHelp();
        }
        deliver();
        WindowRef<OWndHelp> help = top<OWndHelp>();
        ASSERT_TRUE(help);
        ASSERT_FALSE(help->pages[0].empty());
        ASSERT_FALSE(help->pages[1].empty());
        auto shown = [](const std::vector<OGraph*>& page) {
            int n = 0;
            for (OGraph* g : page) n += g->visible;
            return n;
        };
        auto words = [help](int page) {
            std::string all;
            for (OGraph* g : help->pages[page])
                if (auto* t = dynamic_cast<OText*>(g)) all += std::string(t->getText()) + "|";
            return all;
        };
        EXPECT_EQ(shown(help->pages[0]), int(help->pages[0].size()));
        EXPECT_EQ(shown(help->pages[1]), 0) << "the keys wait behind their button";
        for (const char* key : {"F1", "F2", "F11", "Pause or P", "F or Space", "Start", "Back",
                                "A or X", "Gamepad", fromKeys ? "S or Ctrl" : "D or Ctrl"})
            EXPECT_NE(words(1).find(std::string(key) + "|"), std::string::npos) << key;

        click(help, help->keysButton);
        EXPECT_EQ(help->page, 1);
        EXPECT_EQ(shown(help->pages[0]), 0);
        EXPECT_EQ(shown(help->pages[1]), int(help->pages[1].size()));
        if (!fromKeys) {
            click(help, help->backButton);
            EXPECT_EQ(help->page, 0);
            EXPECT_EQ(shown(help->pages[1]), 0);
        }
        EXPECT_TRUE(isLiveWindow(help)) << "turning a page closes nothing";
        click(help, help->secondButton);
        EXPECT_FALSE(isLiveWindow(help));
        closeAll();
        deliver();
        Settings::current().keys.restoreDefaults();
    }
}

}  // namespace
