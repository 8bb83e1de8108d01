#pragma once
// The game window on the headless desktop with the shipped data, and the modal windows it
// opens over itself, driven the way a player drives them: the pointer, the buttons and the
// keys go through the desktop's queue and the engine's window procedure.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/OGraph.h"
#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "scores/ResultEntry.h"
#include "shell/Game.h"

namespace shelltest {

class GameDialogTest : public ::testing::Test {
  public:
    void SetUp() override {
        desk = desktop();
        loadGameData();
        gameValues = GameValues{};
        gameSpace->currentLevel = 0;
        lastNameEntered().clear();
    }
    void TearDown() override {
        closeAll();
        deliver();
        lastNameEntered().clear();
    }

    // Opens the game window the way start-up does.
    OGameWindow* openGame() {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        OWindowSetup& s = windowSetup();
        s.background = 0x656D7A;
        s.style = 7;
        s.clientWidth = 800;
        s.clientHeight = 600;
        game = new OGameWindow();
        EXPECT_EQ(game->failed, 0);
        EXPECT_TRUE(game->open());
        return game;
    }
    // Every window destroyed, the dialogs first; the game is saved on its way out.
    void closeAll() {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        std::vector<OWindow*> left(windowList().rbegin(), windowList().rend());
        for (OWindow* w : left) {
            if (!isLiveWindow(w)) continue;
            w->isMainWindow = false;
            w->destroy();
        }
        game = nullptr;
    }

    // Hands every queued message to the engine, as the program's loop does.
    void deliver() {
        platform::Message m;
        while (desk->pollMessage(m))
            if (m.type != platform::MessageType::Quit) OWindow::dispatch(m);
    }
    // The newest open window above the game (nullptr when there is none).
    template <class W = OWindow>
    W* top() {
        for (auto it = windowList().rbegin(); it != windowList().rend(); ++it)
            if (*it != game && isLiveWindow(*it)) return dynamic_cast<W*>(*it);
        return nullptr;
    }
    // Game ticks, one frame period apart (the game is not ticked while a dialog is open).
    void ticks(OWindow* w, int n) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        for (int i = 0; i < n && isLiveWindow(w); ++i) {
            now += 1000 / w->frameRate + 1;
            if (!w->suspended) w->tick(now);
        }
    }
    void click(OWindow* w, const OGraph* g) {
        ASSERT_TRUE(g && isLiveGraph(g));
        const int x = int(g->absX + g->width / 2), y = int(g->absY + g->height / 2);
        desk->injectMouse(w->windowId, platform::MessageType::MouseMove, x, y);
        desk->injectMouse(w->windowId, platform::MessageType::MouseMove, x, y);
        desk->injectMouse(w->windowId, platform::MessageType::MouseDown, x, y, 1);
        desk->injectMouse(w->windowId, platform::MessageType::MouseUp, x, y, 1);
        deliver();
    }
    void tap(OWindow* w, int vk) {
        desk->injectKey(w->windowId, vk, true);
        desk->injectKey(w->windowId, vk, false);
        deliver();
    }
    void type(OWindow* w, const std::string& text) {
        for (char c : text) desk->injectChar(w->windowId, static_cast<unsigned char>(c));
        deliver();
    }
    // What the window manager's close button does.
    void closeByWindowManager(OWindow* w) {
        desk->requestClose(w->windowId);
        deliver();
    }

    DataDir data;
    platform::HeadlessBackend* desk = nullptr;
    OGameWindow* game = nullptr;
    uint32_t now = 100000;
};

}  // namespace shelltest
