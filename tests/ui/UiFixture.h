#pragma once
// A window on the headless desktop with the game's built clips, driven the way the player
// drives it: pointer, buttons and keys go through the desktop's queue and the engine's
// window procedure. The window writes down every event its controls report, and the sound
// listener every control sound.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/DataPath.h"
#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/platform/HeadlessBackend.h"
#include "tests/support/WindowTestSupport.h"
#include "ui/Ocontrol.h"
#include "ui/Sound.h"
#include "world/GameServices.h"

namespace uitest {

// A window that keeps what its controls tell it.
class RecordingWindow : public OWindow {
  public:
    using OWindow::OWindow;
    void command(const ControlEvent& event) override {
        events.push_back(event);
        if (onCommand) onCommand(event);
    }
    // The codes reported by `c`, in order.
    std::vector<int> codesOf(const OControl* c) const {
        std::vector<int> out;
        for (const auto& e : events)
            if (isSender(e, c)) out.push_back(e.code);
        return out;
    }
    std::vector<ControlEvent> events;
    std::function<void(const ControlEvent&)> onCommand;
};

class UiTest : public ::testing::Test {
  public:
    void SetUp() override {
        desk = platform::installHeadlessBackend();
        setDataDirectory(std::string(GRUBLER_BUILD_DIR) + "/");
        windowSetup() = OWindowSetup{};
        gameValues = GameValues{};
        clearTickFailure();
        setSoundListener([this](const std::string& name, bool control) {
            if (control) sounds.push_back(name);
        });
    }
    void TearDown() override {
        setSoundListener({});
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        windowtest::destroyAllWindows();
        stopTickThread(1000);
        tickSet().clear();
        setDataDirectory("");
    }

    RecordingWindow* makeWindow(int w = 400, int h = 300) {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        windowSetup().clientWidth = w;
        windowSetup().clientHeight = h;
        win = new RecordingWindow(nullptr);
        EXPECT_EQ(win->failed(), 0);
        EXPECT_TRUE(win->open());
        return win;
    }

    // Hands every queued message to the engine, as the program's loop does; the codes the
    // program was asked to end with are kept in quitCodes.
    void deliver() { windowtest::deliverAll(desk, &quitCodes); }
    platform::WindowId target() const { return into ? into : win->windowId(); }
    // The pointer comes to (x, y); like a real one it arrives in more than one step.
    void move(int x, int y) {
        desk->injectMouse(target(), platform::MessageType::MouseMove, x, y);
        desk->injectMouse(target(), platform::MessageType::MouseMove, x, y);
        deliver();
    }
    void press(int x, int y) {
        desk->injectMouse(target(), platform::MessageType::MouseDown, x, y, 1);
        deliver();
    }
    void release(int x, int y) {
        desk->injectMouse(target(), platform::MessageType::MouseUp, x, y, 1);
        deliver();
    }
    void click(int x, int y) {
        move(x, y);
        press(x, y);
        release(x, y);
    }
    void keyDown(int vk) {
        desk->injectKey(target(), vk, true);
        deliver();
    }
    void keyUp(int vk) {
        desk->injectKey(target(), vk, false);
        deliver();
    }
    void tap(int vk) {
        keyDown(vk);
        keyUp(vk);
    }
    void typeChar(int cp1252) {
        desk->injectChar(target(), cp1252);
        deliver();
    }
    // The middle of a control, in window coordinates.
    static int midX(const OGraph* g) { return int(g->absX + g->width / 2); }
    static int midY(const OGraph* g) { return int(g->absY + g->height / 2); }

    platform::HeadlessBackend* desk = nullptr;
    RecordingWindow* win = nullptr;
    platform::WindowId into = 0;  // where input goes when not the test's window
    std::vector<std::string> sounds;
    std::vector<int> quitCodes;
};

}  // namespace uitest
