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
#include "shell/Options.h"
#include "ui/OButton.h"
#include "ui/DialogLook.h"
#include "ui/Wndyesno.h"

namespace {

namespace vk = platform::vk;

class DialogLookTest : public shelltest::GameTest {
  public:
    // The colour of logical pixel (x, y) of the window's back buffer, once it is drawn.
    static uint32_t pixel(OWindow* w, int x, int y) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        w->compose(true);
        const platform::PixelBuffer& b = w->composer.logicalBuffer();
        const uint8_t* p = b.pixels + size_t(b.height - 1 - y) * b.stride + 3 * x;
        return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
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
             gameValues.score = 40;  // a game worth asking about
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameValues = GameValues{};
        openGame();
        OWindow* dialog = c.open(*this);
        deliver();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(isLiveWindow(dialog));
        const int W = dialog->logicalWidth, H = dialog->logicalHeight;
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
        closeAll();
        deliver();
    }
}

}  // namespace
