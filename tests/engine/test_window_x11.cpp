// The whole window lifecycle on a real desktop (a private Xvfb with openbox): the
// program entry opens the intro and then the game window, the game window opens a
// modal child that is ticked and drawn while the owner hears no input, the child
// closes itself through the close sequence, and closing the main window ends the
// program with exit code 0. Skipped when no X server can be started.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDesktop.h"
#include "engine/Entry.h"
#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;

using desktop::waitFor;

// The colour at one point of the X screen (0x00RRGGBB), or 0xFFFFFFFF.
uint32_t screenColour(const std::string& dir, int x, int y) {
    const std::string file = dir + "/shot.ppm";
    if (std::system(
            ("timeout 10 import -window root -depth 8 '" + file + "' >/dev/null 2>&1").c_str()) !=
        0)
        return 0xFFFFFFFF;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    if (magic != "P6" || x >= w || y >= h) return 0xFFFFFFFF;
    in.seekg(std::streamoff((size_t(y) * w + x) * 3), std::ios::cur);
    unsigned char p[3];
    if (!in.read(reinterpret_cast<char*>(p), 3)) return 0xFFFFFFFF;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// What the windows saw, written on the UI and tick threads, read by the test.
struct Story {
    std::atomic<int> introTicks{0}, gameTicks{0}, childTicks{0}, childFrames{0};
    std::atomic<bool> childOpen{false}, childDeleted{false}, inputDone{false};
    std::atomic<int> ownerInputWhileChild{0}, ownerInputAfter{0};
};
Story* story = nullptr;

// A window whose whole client area shows one colour.
void fill(OWindow* w, uint32_t colour, int width, int height) {
    auto* face = new OBitmap;
    face->create(width, height, 24, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) face->setPixel(x, y, colour);
    face->colourKey = 0x010101;
    w->addGraph(face);
}

struct Intro : OWindow {
    Intro() { fill(this, 0xC0C0FF, 400, 400); }
    void tick(uint32_t now) override {
        OWindow::tick(now);
        if (!closed() && ++story->introTicks == 5) {
            markClosed();
            platform::Message wake;
            wake.type = platform::MessageType::MouseMove;
            wake.window = windowId();
            platform::messagePort().postMessage(wake);
        }
    }
};

struct Dialog : OWindow {
    explicit Dialog(OWindow* owner) : OWindow(owner) { fill(this, 0x3050E0, 200, 100); }
    ~Dialog() override { story->childDeleted = true; }
    void tick(uint32_t now) override {
        const uint32_t before = lastTickTime();
        OWindow::tick(now);
        if (lastTickTime() == before) return;
        ++story->childTicks;
        if (story->inputDone && !asked) {
            asked = true;
            postClose();
        }
    }
    bool asked = false;
};

struct Game : OWindow {
    Game() { fill(this, 0x40A040, 800, 600); }
    void tick(uint32_t now) override {
        OWindow::tick(now);
        const int n = ++story->gameTicks;
        if (n == 5) {  // windows are made on the UI thread: ask it
            platform::Message m;
            m.type = platform::MessageType::User;
            m.window = windowId();
            m.code = 1;
            platform::messagePort().postMessage(m);
        }
        if (story->childDeleted && !closing() && ++afterChild == 10) postClose();
    }
    void handleMessage(const platform::Message& msg) override {
        if (msg.type == platform::MessageType::User && msg.code == 1) {
            windowSetup().clientWidth = 200;
            windowSetup().clientHeight = 100;
            auto* d = new Dialog(this);
            ASSERT_EQ(d->failed(), 0);
            d->open();
            story->childOpen = true;
            return;
        }
        OWindow::handleMessage(msg);
    }
    void heard() { (story->childDeleted ? story->ownerInputAfter : story->ownerInputWhileChild)++; }
    void keyDown(int code, int x, int y) override {
        heard();
        OWindow::keyDown(code, x, y);
    }
    void mouseMove(int x, int y) override {
        if (story->childOpen) heard();
        OWindow::mouseMove(x, y);
    }
    int afterChild = 0;
};

class RealWindowLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!desk.start(why)) GTEST_SKIP() << why;
        dir = desk.scratch();
        platform::install(platform::makeSdlBackend());
    }
    void TearDown() override {
        platform::install(nullptr);  // lets go of the X server before it goes away
        desk.stop();
    }
    desktop::PrivateDesktop desk;
    std::string dir;
};

TEST_F(RealWindowLifecycle, AModalChildSuspendsItsOwnerAndTheProgramEndsWithTheMainWindow) {
    Story s;
    story = &s;
    uint32_t childColour = 0, ownerColour = 0;
    // The player: while the child is open, clicks and types at the owner's part of the
    // screen; then lets the child close.
    std::thread player([&] {
        if (!waitFor([&] { return s.childOpen.load() && s.childTicks > 5; }, 10000)) {
            s.inputDone = true;
            return;
        }
        childColour = screenColour(dir, 512, 384);  // the child sits in the middle
        ownerColour = screenColour(dir, 150, 130);  // the owner's corner
        std::system("timeout 5 xdotool mousemove 150 130 click 1 key a >/dev/null 2>&1");
        std::system("timeout 5 xdotool mousemove 160 140 >/dev/null 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.inputDone = true;
    });
    ProgramWindows windows;
    windows.makeIntro = [] { return new Intro; };
    windows.introResult = [](const OWindow&) { return 100; };
    windows.makeGame = [] { return new Game; };
    // Should anything get stuck, the program is told to quit instead of hanging the run.
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        if (!waitFor([&] { return ended.load(); }, 30000)) platform::messagePort().postQuit(99);
    });
    const int code = runProgram(windows);
    ended = true;
    watchdog.join();
    player.join();
    story = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_GE(s.introTicks, 5);
    EXPECT_TRUE(s.childOpen);
    EXPECT_GT(s.childTicks, 5);
    EXPECT_TRUE(s.childDeleted);
    EXPECT_EQ(s.ownerInputWhileChild, 0);
    EXPECT_EQ(childColour, 0x3050E0u);
    EXPECT_EQ(ownerColour, 0x40A040u);
    EXPECT_TRUE(windowList().empty());
}

}  // namespace
