#pragma once
// The game window on the headless desktop with the shipped data, and the modal windows it
// opens over itself, driven the way a player drives them: the pointer, the buttons and the
// keys go through the desktop's queue and the engine's window procedure. Every test starts
// from a fresh game with no web sites set up, and leaves no window and no tick thread behind.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/OGraph.h"
#include "engine/OWindow.h"
#include "engine/TickScheduler.h"
#include "scores/ResultEntry.h"
#include "shell/Game.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/WebLinks.h"

namespace shelltest {

class GameTest : public ::testing::Test {
  public:
    void SetUp() override {
        desk = desktop();
        freshGame();
        lastNameEntered().clear();
        setWebSites("", "");
        clearTickFailure();
    }
    void TearDown() override {
        closeAll();
        deliver();
        stopTickThread(1000);
        clearTickFailure();
        setWebSites("", "");
        lastNameEntered().clear();
    }

    // Opens the game window the way start-up does.
    OGameWindow* openGame() { return win = openGameWindow(); }
    // Every window destroyed, the dialogs first; the game is saved on its way out.
    void closeAll() {
        windowtest::destroyAllWindows();
        win = nullptr;
    }

    // Hands every queued message to the engine, as the program's loop does; the codes the
    // program was asked to end with are kept in quitCodes.
    void deliver() { windowtest::deliverAll(desk, &quitCodes); }
    // The newest open window above the game (nullptr when there is none).
    template <class W = OWindow>
    W* top() {
        for (auto it = windowList().rbegin(); it != windowList().rend(); ++it)
            if (*it != win) return dynamic_cast<W*>(*it);
        return nullptr;
    }
    // Ticks of `w`, one frame period apart; a suspended window (one under a dialog) is
    // skipped, as the tick thread skips it.
    void ticks(OWindow* w, int n) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        const WindowRef<OWindow> ref = w;
        for (int i = 0; i < n && ref; ++i) {
            now += 1000 / w->frameRate() + 1;
            if (!w->suspended()) w->tick(now);
        }
    }
    // The pointer comes to (x, y) of the window, in two steps as a real one does, and clicks.
    void clickAt(platform::WindowId into, int x, int y) {
        for (int i = 0; i < 2; ++i) desk->injectMouse(into, platform::MessageType::MouseMove, x, y);
        desk->injectMouse(into, platform::MessageType::MouseDown, x, y, 1);
        desk->injectMouse(into, platform::MessageType::MouseUp, x, y, 1);
        deliver();
    }
    // A click in the middle of `g`, a graph of `w`.
    void click(OWindow* w, const OGraph* g) {
        ASSERT_TRUE(g && isLiveGraph(g));
        clickAt(w->windowId(), int(g->absX + g->width / 2), int(g->absY + g->height / 2));
    }
    void tapInto(platform::WindowId into, int vk) {
        desk->injectKey(into, vk, true);
        desk->injectKey(into, vk, false);
        deliver();
    }
    void tap(OWindow* w, int vk) { tapInto(w->windowId(), vk); }
    void type(OWindow* w, const std::string& text) {
        for (char c : text) desk->injectChar(w->windowId(), static_cast<unsigned char>(c));
        deliver();
    }
    // What the window manager's close button does.
    void closeByWindowManager(OWindow* w) {
        desk->requestClose(w->windowId());
        deliver();
    }

    DataDir data;
    platform::HeadlessBackend* desk = nullptr;
    OGameWindow* win = nullptr;
    uint32_t now = 100000;
    std::vector<int> quitCodes;
};

}  // namespace shelltest
