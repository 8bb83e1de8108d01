// The headless desktop that every engine and game test runs on: its clock and tick pump,
// the order of injected and timed input, focus, resizing and the desktop services. What it
// promises like every desktop (disabled windows, close requests, presenting) is checked in
// test_platform_contract.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/HeadlessBackend.h"

namespace {

using platform::HeadlessBackend;
using platform::Message;
using platform::MessageType;

// Each test gets a fresh desktop whose clock stands at 1000 and one 40 x 30 window. The window is
// created but not shown, so focus messages turn up only in tests that show a window.
struct Headless : ::testing::Test {
    HeadlessBackend be{1000};
    platform::WindowId win = 0;
    std::vector<uint32_t> passTimes;

    void SetUp() override {
        platform::WindowParams p;
        p.clientWidth = 40;
        p.clientHeight = 30;
        p.background = 0x00332211;  // BBGGRR
        win = be.createWindow(p);
        ASSERT_NE(win, 0u);
    }
    // A ticker that records when it ran and asks to be called again after `wait` ms.
    void tickEvery(uint32_t wait) {
        // The ticker runs long after this call has returned, from `pump`, `runPass` or
        // `getMessage`, so `wait` is captured by value.
        be.startTicker([this, wait] {
            passTimes.push_back(be.nowMs());
            return wait;
        });
    }
    // Takes what is deliverable now and stops when `pollMessage` finds nothing more. Input timed
    // for later stays pending: a key set for 1050 is still there after a drain at 1000.
    std::vector<Message> drain() {
        std::vector<Message> out;
        Message m;
        while (be.pollMessage(m)) out.push_back(m);
        return out;
    }
};

TEST_F(Headless, ClockStartsFixedAndAdvancesOnlyWhenTold) {
    EXPECT_EQ(be.nowMs(), 1000u);
    EXPECT_EQ(be.nowMs(), 1000u);
    be.advance(25);
    EXPECT_EQ(be.nowMs(), 1025u);
}

TEST_F(Headless, PumpRunsPassesAtTheirWaitsAndEndsOnTime) {
    tickEvery(20);
    be.pump(100);
    // Both ends count: 1000 + 0 x 20 up to 1000 + 5 x 20, so a pass due exactly when the pump ends
    // still runs.
    EXPECT_EQ(passTimes, (std::vector<uint32_t>{1000, 1020, 1040, 1060, 1080, 1100}));
    EXPECT_EQ(be.nowMs(), 1100u);
    be.pump(10);  // the next pass is due at 1120
    EXPECT_EQ(passTimes.size(), 6u);
    EXPECT_EQ(be.nowMs(), 1110u);
    EXPECT_TRUE(be.stopTicker(100));
    be.pump(100);
    EXPECT_EQ(passTimes.size(), 6u);
    EXPECT_FALSE(be.tickerRunning());
}

TEST_F(Headless, ZeroWaitStillLetsTimeMove) {
    tickEvery(0);
    be.pump(5);
    // The six passes fit one per millisecond from 1000 to 1005. If a wait of 0 were taken
    // literally, the clock would never reach the end of the pump.
    EXPECT_EQ(be.nowMs(), 1005u);
    EXPECT_EQ(passTimes.size(), 6u);
}

TEST_F(Headless, StartingTwiceKeepsTheFirstPass) {
    tickEvery(10);
    int second = 0;
    // This ticker counts its own calls, so `second` staying 0 while `runPass` adds one entry to
    // `passTimes` shows which of the two was kept.
    be.startTicker([&] { return uint32_t(++second); });
    be.runPass();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(passTimes.size(), 1u);
}

TEST_F(Headless, GetMessageRunsPassesUntilTimedInputIsDue) {
    tickEvery(20);
    Message key;
    key.type = MessageType::KeyDown;
    key.window = win;
    key.code = platform::vk::Left;
    be.injectAt(1050, key);
    drain();  // focus messages from nothing (window never shown) and none else
    Message m;
    ASSERT_TRUE(be.getMessage(m));
    EXPECT_EQ(m.type, MessageType::KeyDown);
    EXPECT_EQ(be.nowMs(), 1050u);
    // The pass after 1040 is due at 1060, so the key timed for 1050 is delivered first and ends
    // the wait.
    EXPECT_EQ(passTimes, (std::vector<uint32_t>{1000, 1020, 1040}));
    EXPECT_TRUE(be.keyHeld(platform::vk::Left));
}

TEST_F(Headless, TimedInputComesInTimeOrderThenInjectionOrder) {
    auto at = [&](uint32_t t, int code) {
        Message m;
        m.type = MessageType::KeyDown;
        m.window = win;
        m.code = code;
        be.injectAt(t, m);
    };
    // Each code is the expected place in the order, while the injection order is mixed. The two at
    // 1100 tie and keep the order they were injected in. No ticker runs, so the pump moves the
    // clock for input alone, up to 1400.
    at(1300, 3);
    at(1100, 1);
    at(1100, 2);
    at(1000, 0);  // already due
    std::vector<int> seen;
    be.pump(400, [&](const Message& m) { seen.push_back(m.code); });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Headless, InputAndPassesInterleaveByTime) {
    std::vector<std::string> log;
    be.startTicker([&] {
        log.push_back("pass@" + std::to_string(be.nowMs()));
        return uint32_t(50);
    });
    Message m;
    m.type = MessageType::Char;
    m.window = win;
    m.code = 'a';
    be.injectAt(1050, m);  // same moment as the second pass: the input goes first
    be.pump(60, [&](const Message& msg) {
        log.push_back("char@" + std::to_string(be.nowMs()));
        (void)msg;
    });
    EXPECT_EQ(log, (std::vector<std::string>{"pass@1000", "char@1050", "pass@1050"}));
}

TEST_F(Headless, NothingToWaitForEndsInsteadOfHanging) {
    Message m;
    EXPECT_FALSE(be.getMessage(m));
    EXPECT_EQ(m.type, MessageType::Quit);
    EXPECT_EQ(m.code, -1);
    // A ticker that never posts anything: the idle limit (wall time) ends the wait, however
    // far the desktop's own clock ran meanwhile.
    tickEvery(20);
    be.setIdleLimit(50);
    EXPECT_FALSE(be.getMessage(m));
    EXPECT_EQ(m.code, -1);
    EXPECT_GT(be.nowMs(), 1000u);
    EXPECT_TRUE(be.tickerRunning());
    be.postQuit(7);
    EXPECT_FALSE(be.getMessage(m));
    EXPECT_EQ(m.code, 7);
}

TEST_F(Headless, QuitRequestAsksEveryWindowToCloseNewestFirst) {
    platform::WindowParams p;
    const platform::WindowId dialog = be.createWindow(p);
    be.setEnabled(win, false);  // a suspended owner still hears it
    be.injectQuitRequest();
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, MessageType::Close);
    EXPECT_EQ(got[0].window, dialog);
    EXPECT_EQ(got[1].type, MessageType::Close);
    EXPECT_EQ(got[1].window, win);
    be.destroyWindow(dialog);
    be.destroyWindow(win);
    // With no window left to ask, the request itself becomes the quit. Its code 0 tells it apart
    // from the -1 of a wait that had nothing to wait for.
    be.injectQuitRequest();
    Message m;
    EXPECT_FALSE(be.getMessage(m));
    EXPECT_EQ(m.code, 0);
}

TEST_F(Headless, FocusMovesWithShowAndActivate) {
    platform::WindowParams p;
    p.clientWidth = p.clientHeight = 10;
    const platform::WindowId other = be.createWindow(p);
    be.showWindow(win);
    be.showWindow(other);
    std::vector<Message> got = drain();
    // Showing `win` gives it the focus; showing `other` first takes it from `win` and then gives
    // it to `other`, which makes three messages.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, MessageType::FocusGained);
    EXPECT_EQ(got[1].type, MessageType::FocusLost);
    EXPECT_EQ(got[1].window, win);
    EXPECT_EQ(got[2].window, other);
}

TEST_F(Headless, ResizeChangesTheClientAndSaysSo) {
    be.injectResize(win, 80, 60);
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, MessageType::Size);
    EXPECT_EQ(got[0].x, 80);
    EXPECT_EQ(got[0].y, 60);
    int w = 0, h = 0;
    ASSERT_TRUE(be.clientSize(win, w, h));
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 60);
    // The last pixel of the new client area lies outside the old 40 x 30, so it shows that the
    // added area is filled with the background: 0x00332211 as BBGGRR reads back as 0x112233 in
    // RRGGBB.
    EXPECT_EQ(be.screenPixel(win, 79, 59), 0x112233u);
}

TEST_F(Headless, CursorFollowsDeliveredMouseMessages) {
    // Away from the origin, client and screen coordinates differ, so getting 7, 9 back proves that
    // the position is relative to the window.
    be.moveWindow(win, 100, 100);
    be.injectMouse(win, MessageType::MouseMove, 7, 9);
    drain();
    int x = 0, y = 0;
    ASSERT_TRUE(be.cursorPosition(win, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

TEST_F(Headless, DesktopServicesAreRecorded) {
    // A lone E9 byte is not valid UTF-8, so the text has to come back byte for byte, without
    // conversion.
    be.setClipboardText("caf\xE9");
    EXPECT_EQ(be.clipboardText(), "caf\xE9");
    EXPECT_TRUE(be.openUrl("https://example.org/a"));
    EXPECT_FALSE(be.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(be.openUrl("-https://x"));
    // Refused addresses leave no entry, so the list holds just what was really opened.
    EXPECT_EQ(be.openedUrls(), std::vector<std::string>{"https://example.org/a"});
    be.messageBox("Could not load data", "Grubler");
    ASSERT_EQ(be.messageBoxes().size(), 1u);
    EXPECT_EQ(be.messageBoxes()[0].text, "Could not load data");
    EXPECT_EQ(be.programDirectory().back(), '/');
    be.setProgramDirectory("/tmp/game");
    // The closing slash is added when the given path lacks one, so a file name can be appended
    // directly.
    EXPECT_EQ(be.programDirectory(), "/tmp/game/");
}

TEST_F(Headless, SoundIsSilentButLogged) {
    const uint8_t wave[4] = {'R', 'I', 'F', 'F'};
    EXPECT_FALSE(be.sound().openMixer());
    EXPECT_LT(be.sound().loadSound(wave, 4), 0);
    be.sound().playWave(wave, 4, true);
    be.setMixerAvailable(true);
    ASSERT_TRUE(be.sound().openMixer());
    const platform::SoundId id = be.sound().loadSound(wave, 4);
    EXPECT_GE(id, 0);
    be.sound().playSound(id);
    const auto& log = be.soundLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].kind, HeadlessBackend::SoundEvent::Wave);
    EXPECT_TRUE(log[1].noStop);
    EXPECT_EQ(log[3].kind, HeadlessBackend::SoundEvent::Play);
    EXPECT_EQ(log[3].id, id);
}

}  // namespace

namespace {

// A window's key table turns the keyboard's keys into others before anything sees them: the
// messages, the held keys and the release of a key pressed before the table changed.
TEST_F(Headless, KeyTableTurnsKeysIntoOthersForItsWindowOnly) {
    platform::WindowParams p;
    p.owner = win;
    const platform::WindowId dialog = be.createWindow(p);
    be.setKeyRemap(win, {{'X', 'D'}, {'D', 0}});
    be.injectKey(win, 'X', true);
    be.injectKey(win, 'D', true);        // no action has it any more: dropped
    be.injectKey(win, 'X', true, true);  // a repeat stays what its press became
    std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, 'D');
    EXPECT_EQ(got[1].code, 'D');
    EXPECT_TRUE(got[1].repeat);
    EXPECT_TRUE(be.keyHeld('D'));
    EXPECT_FALSE(be.keyHeld('X'));

    // The release follows the press even once the table is gone.
    be.setKeyRemap(win, {});
    be.injectKey(win, 'X', false);
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, MessageType::KeyUp);
    EXPECT_EQ(got[0].code, 'D');
    EXPECT_FALSE(be.keyHeld('D'));

    // A dialog reads its keys as they are.
    be.setKeyRemap(win, {{'X', 'D'}});
    be.injectKey(dialog, 'X', true);
    be.injectKey(dialog, 'X', false);
    got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, 'X');
    EXPECT_EQ(got[0].window, dialog);

    // A gamepad's keys are the game's own and pass unchanged.
    be.setKeyRemap(win, {{'D', 0}});
    be.injectPadButton(win, platform::PadButton::a, true);
    got = drain();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].code, 'D');
}

}  // namespace
