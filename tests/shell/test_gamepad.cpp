// A game played with a gamepad on the headless desktop: the pad's events arrive as the keys
// the real desktop makes of them, and the game window plays, pauses and digs with them. The
// screensaver is held off only while a level is being played.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ShellTestSupport.h"
#include "actors/Grubler.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/Game.h"

namespace {

using platform::PadAxis;
using platform::PadButton;

// The headless desktop, noting what the game says about the screensaver.
class SaverDesktop : public platform::HeadlessBackend {
  public:
    void setScreenSaverAllowed(bool allowed) override { saverAllowed = allowed; }
    bool saverAllowed = true;
};

class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<SaverDesktop>();
        desk = owned.get();
        platform::install(std::move(owned));
        shelltest::freshGame();
        win = shelltest::openGameWindow();
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        if (win && isLiveWindow(win)) win->destroy();
    }
    // Hands the queued messages to the game window, as the message loop would, noting the
    // keys that arrived; then lets n game ticks pass.
    void deliver(int n = 1) {
        platform::Message m;
        while (desk->pollMessage(m)) {
            if (m.type == platform::MessageType::KeyDown) keysDown.push_back(m.code);
            if (m.type == platform::MessageType::KeyUp) keysUp.push_back(m.code);
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->handleMessage(m);
        }
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        for (int i = 0; i < n; ++i) {
            now += 1000 / win->frameRate();
            win->tick(now);
        }
    }
    void press(PadButton b) {
        desk->injectPadButton(win->windowId(), b, true);
        desk->injectPadButton(win->windowId(), b, false);
    }

    shelltest::DataDir data;
    SaverDesktop* desk = nullptr;
    WindowRef<OGameWindow> win = nullptr;
    uint32_t now = 100000;
    std::vector<int> keysDown, keysUp;
};

TEST_F(GamepadTest, APadPlaysPausesAndDigs) {
    deliver();
    EXPECT_EQ(win->world.playState, OGameWindow::ready);
    EXPECT_TRUE(desk->saverAllowed) << "a level waiting for its first key lets the screen sleep";

    const int start = heroObject->position;
    desk->injectPadButton(win->windowId(), PadButton::right, true);
    deliver(40);
    EXPECT_EQ(win->world.playState, OGameWindow::playing) << "the d-pad starts play";
    EXPECT_GT(heroObject->position, start) << "and walks";
    EXPECT_FALSE(desk->saverAllowed) << "no screensaver while playing";

    // The stick leaning the same way keeps the walk going after the d-pad lets go.
    desk->injectPadAxis(win->windowId(), PadAxis::leftX, 30000);
    desk->injectPadButton(win->windowId(), PadButton::right, false);
    deliver();
    EXPECT_TRUE(keysUp.empty()) << "Right stays held while the stick holds it";
    desk->injectPadAxis(win->windowId(), PadAxis::leftX, 0);
    deliver();
    EXPECT_EQ(keysUp, std::vector<int>{platform::vk::Right});

    press(PadButton::start);
    deliver(5);
    EXPECT_EQ(win->world.playState, OGameWindow::paused) << "Start pauses";
    EXPECT_TRUE(desk->saverAllowed);
    const int timer = win->world.levelTimer;
    deliver(20);
    EXPECT_EQ(win->world.levelTimer, timer);

    press(PadButton::a);
    deliver();
    EXPECT_EQ(win->world.playState, OGameWindow::playing) << "A digs, and digging is a game key";
    EXPECT_EQ(keysDown.back(), 'D');

    // Unplugging a pad in the middle of a walk lets the hero stop.
    keysUp.clear();
    desk->injectPadAxis(win->windowId(), PadAxis::leftY, -32768);
    desk->injectPadUnplug(win->windowId());
    deliver();
    EXPECT_EQ(keysUp, std::vector<int>{platform::vk::Up});
}

}  // namespace
