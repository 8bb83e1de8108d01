// Real windows on a private X server (Xvfb with openbox): a captionless window shows what
// the engine presents from the UI thread and from the tick thread, and a key pressed on the
// X server arrives as key and character messages; a dialog of a full-screen window is shown
// in front of it at its scale. Skipped when no X server can be started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDesktop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

using platform::Message;
using platform::MessageType;
using Clock = std::chrono::steady_clock;

using desktop::waitFor;

// A screenshot of the whole X screen as 0x00RRGGBB.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height || px.empty()) return 0xFFFFFFFF;
        return px[size_t(y) * size_t(width) + size_t(x)];
    }
    bool load(const std::string& ppm) {
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> width >> height >> maxval;
        in.get();
        if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255) {
            width = height = 0;
            return false;
        }
        std::vector<unsigned char> raw(size_t(width) * size_t(height) * 3);
        in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
        if (!in) return false;
        px.clear();
        px.resize(size_t(width) * size_t(height));
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = uint32_t(raw[i * 3]) << 16 | uint32_t(raw[i * 3 + 1]) << 8 | raw[i * 3 + 2];
        return true;
    }
};

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!desk.start(why)) GTEST_SKIP() << why;
        dir = desk.scratch();
        be = std::make_unique<platform::SdlBackend>();
    }
    void TearDown() override {
        if (be) {
            be->stopTicker(1000);
            for (platform::WindowId w : made) be->destroyWindow(w);
        }
        be.reset();
        desk.stop();
    }
    // Handles everything the desktop has sent so far and returns the messages.
    std::vector<Message> drain() {
        Message marker;
        marker.type = MessageType::User;
        marker.code = 0x6d61726b;
        be->postMessage(marker);
        std::vector<Message> got;
        Message m;
        while (be->getMessage(m)) {
            if (m.type == MessageType::User && m.code == marker.code) break;
            got.push_back(m);
        }
        return got;
    }
    bool screenshot(Shot& shot) {
        const std::string file = dir + "/shot.ppm";
        if (std::system(("import -window root -depth 8 '" + file + "' >/dev/null 2>&1").c_str()) !=
            0)
            return false;
        return shot.load(file);
    }
    platform::WindowId window(int w, int h) {
        platform::WindowParams p;
        p.clientWidth = w;
        p.clientHeight = h;
        p.captionless = true;
        p.title = "Grubler test";
        p.background = 0x00404040;
        const platform::WindowId id = be->createWindow(p);
        if (id) made.push_back(id);
        return id;
    }

    desktop::PrivateDesktop desk;
    std::string dir;
    std::unique_ptr<platform::SdlBackend> be;
    std::vector<platform::WindowId> made;
};

// A buffer in the engine's layout with rectangles painted into it.
struct Frame {
    int w, h, stride;
    std::vector<uint8_t> bytes;
    Frame(int width, int height)
        : w(width), h(height), stride(width * 4), bytes(size_t(stride) * height, 0) {}
    void paint(const platform::Rect& r, uint32_t rgb) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint8_t* p = &bytes[size_t(y) * stride + size_t(x) * 4];
                p[0] = uint8_t(rgb);
                p[1] = uint8_t(rgb >> 8);
                p[2] = uint8_t(rgb >> 16);
            }
    }
    platform::PixelBuffer buffer() { return {bytes.data(), w, h, stride}; }
};

TEST_F(RealWindow, PresentsPixelsAndReceivesKeys) {
    const platform::WindowId w = window(400, 300);
    ASSERT_NE(w, 0u);
    be->moveWindow(w, 100, 120);
    be->showWindow(w);
    bool focused = false;
    waitFor(
        [&] {
            for (const Message& m : drain()) focused |= m.type == MessageType::FocusGained;
            return focused;
        },
        3000);

    Frame frame(400, 300);
    frame.paint({0, 0, 400, 300}, 0x202020);
    frame.paint({50, 40, 150, 100}, 0xE03020);    // presented by the UI thread
    frame.paint({250, 200, 350, 260}, 0x20C040);  // presented by a tick pass
    const platform::Rect first[] = {{0, 0, 400, 300}};
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        frame.paint({250, 200, 350, 260}, 0x202020);
        be->present(w, frame.buffer(), first, 1);
        frame.paint({250, 200, 350, 260}, 0x20C040);
    }
    std::atomic<bool> presented{false};
    be->startTicker([&] {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        if (!presented) {
            const platform::Rect r[] = {{250, 200, 350, 260}};
            be->present(w, frame.buffer(), r, 1);
            presented = true;
        }
        return uint32_t(1000);
    });
    // The pass runs while the message loop waits, and presents from there.
    for (int i = 0; i < 100 && !presented; ++i) drain();
    drain();

    // Where the window is, as the desktop last heard from the window manager: read again
    // with every look, since the manager's word on the move may come after the pixels.
    int cx = 0, cy = 0;
    auto clientCorner = [&] {
        platform::Rect outer;
        int bl = 0, bt = 0, br = 0, bb = 0;
        if (!be->windowRect(w, outer)) return false;
        be->borderSizes(w, bl, bt, br, bb);
        cx = outer.left + bl;
        cy = outer.top + bt;
        return true;
    };
    ASSERT_TRUE(clientCorner());
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {{100, 70, 0xE03020},  {300, 230, 0x20C040}, {10, 10, 0x202020},
                  {200, 150, 0x202020}, {50, 40, 0xE03020},   {149, 99, 0xE03020}};
    Shot shot;
    bool matched = false;
    waitFor(
        [&] {
            drain();
            if (!screenshot(shot) || !clientCorner()) return false;
            matched = true;
            for (const Probe& p : probes) matched &= shot.at(cx + p.x, cy + p.y) == p.rgb;
            return matched;
        },
        3000);
    ASSERT_GT(shot.width, 0) << "no screenshot";
    for (const Probe& p : probes)
        EXPECT_EQ(shot.at(cx + p.x, cy + p.y), p.rgb) << "client " << p.x << "," << p.y;

    // A key on the X server: key-down, the typed character, key-up.
    be->activate(w);
    std::system("xdotool key --delay 30 a Return ctrl+v >/dev/null 2>&1");
    std::vector<Message> keys;
    waitFor(
        [&] {
            for (const Message& m : drain())
                if (m.type == MessageType::KeyDown || m.type == MessageType::KeyUp ||
                    m.type == MessageType::Char)
                    keys.push_back(m);
            return keys.size() >= 11;
        },
        3000);
    auto has = [&](MessageType t, int code) {
        for (const Message& m : keys)
            if (m.type == t && m.code == code && m.window == w) return true;
        return false;
    };
    EXPECT_TRUE(has(MessageType::KeyDown, 'A'));
    EXPECT_TRUE(has(MessageType::Char, 'a'));
    EXPECT_TRUE(has(MessageType::KeyUp, 'A'));
    EXPECT_TRUE(has(MessageType::KeyDown, platform::vk::Return));
    EXPECT_TRUE(has(MessageType::Char, 13));
    EXPECT_FALSE(be->keyHeld('A'));
    // Ctrl+V types the control character 22 once and no letter.
    int ctrlV = 0, letterV = 0;
    for (const Message& m : keys) {
        ctrlV += m.type == MessageType::Char && m.code == 22;
        letterV += m.type == MessageType::Char && (m.code == 'v' || m.code == 'V');
    }
    EXPECT_TRUE(has(MessageType::KeyDown, platform::vk::Control));
    EXPECT_TRUE(has(MessageType::KeyDown, 'V'));
    EXPECT_EQ(ctrlV, 1);
    EXPECT_EQ(letterV, 0);
    EXPECT_FALSE(be->keyHeld(platform::vk::Control));

    // A disabled window hears nothing.
    be->setEnabled(w, false);
    std::system("xdotool key --delay 30 b >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const Message& m : drain()) {
        EXPECT_NE(m.type, MessageType::KeyDown);
        EXPECT_NE(m.type, MessageType::Char);
    }
    be->setEnabled(w, true);

    // The window manager's close reaches the game as a Close message.
    std::system("wmctrl -c 'Grubler test' >/dev/null 2>&1");
    bool closed = false;
    waitFor(
        [&] {
            for (const Message& m : drain()) closed |= m.type == MessageType::Close;
            return closed;
        },
        3000);
    EXPECT_TRUE(closed);
}

}  // namespace

namespace {

TEST_F(RealWindow, FramedWindowSitsWhereItWasMovedAndDragAreaMovesIt) {
    platform::WindowParams p;
    p.clientWidth = 200;
    p.clientHeight = 100;
    p.title = "Grubler framed";
    const platform::WindowId framed = be->createWindow(p);
    ASSERT_NE(framed, 0u);
    made.push_back(framed);
    be->showWindow(framed);
    int bl = 0, bt = 0, br = 0, bb = 0;
    platform::Rect outer;
    // The window manager frames the window when it gets round to it (late when every core is
    // busy), and may place it anew then: wait for the frame first, then move it.
    waitFor(
        [&] {
            drain();
            be->borderSizes(framed, bl, bt, br, bb);
            return bt > 0;
        },
        10000);
    be->moveWindow(framed, 300, 200);
    waitFor(
        [&] {
            drain();
            be->borderSizes(framed, bl, bt, br, bb);
            return be->windowRect(framed, outer) && outer.left + bl == 300 &&
                   outer.top + bt == 200 && bt > 0;
        },
        10000);
    EXPECT_GT(bt, 0) << "openbox gives a title bar";
    EXPECT_EQ(outer.left + bl, 300);
    EXPECT_EQ(outer.top + bt, 200);
    EXPECT_EQ(outer.right - br - (outer.left + bl), 200);
    EXPECT_EQ(outer.bottom - bb - (outer.top + bt), 100);

    // A captionless window dragged by its top strip.
    const platform::WindowId w = window(300, 200);
    ASSERT_NE(w, 0u);
    be->moveWindow(w, 50, 50);
    be->showWindow(w);
    be->setDragTest(w, [](int, int y) { return y < 20; });
    waitFor(
        [&] {
            drain();
            return be->windowRect(w, outer) && outer.left == 50 && outer.top == 50;
        },
        3000);
    ASSERT_EQ(outer.left, 50);
    std::system(
        "xdotool mousemove 150 60 sleep 0.1 mousedown 1 sleep 0.1 mousemove 200 100 sleep 0.1 "
        "mousemove 250 160 sleep 0.1 mouseup 1 >/dev/null 2>&1 &");  // while we handle events
    waitFor(
        [&] {
            for (const Message& m : drain()) {
                EXPECT_NE(m.type, MessageType::MouseDown) << "a press on the drag area";
                EXPECT_NE(m.type, MessageType::MouseUp) << "the release that ends a drag";
            }
            return be->windowRect(w, outer) && outer.left == 150 && outer.top == 150;
        },
        3000);
    EXPECT_EQ(outer.left, 150);
    EXPECT_EQ(outer.top, 150);
}

}  // namespace

namespace {

TEST_F(RealWindow, DialogOfAFullScreenWindowIsInFrontAtItsScaleAndHearsThePointer) {
    // 200 x 150 fills the 1024 x 768 screen at 5.12 times.
    be->setFullscreen(true);
    const platform::WindowId owner = window(200, 150);
    ASSERT_NE(owner, 0u);
    be->showWindow(owner);
    Frame back(200, 150);
    back.paint({0, 0, 200, 150}, 0x303030);
    const platform::Rect all{0, 0, 200, 150};
    Shot shot;
    waitFor(
        [&] {
            drain();
            be->present(owner, back.buffer(), &all, 1);
            return screenshot(shot) && shot.at(0, 0) == 0x303030 && shot.at(1023, 767) == 0x303030;
        },
        5000);
    ASSERT_EQ(shot.at(1023, 767), 0x303030u) << "the window is not full screen";

    // A dialog of 50 x 30, red on the left and green on the right, centred as the engine
    // centres it: 75 and 60 logical pixels from the owner's corner, which the letterbox
    // shows from window pixel (384, 307) at 256 x 154.
    platform::WindowParams p;
    p.clientWidth = 50;
    p.clientHeight = 30;
    p.captionless = true;
    p.owner = owner;
    const platform::WindowId dialog = be->createWindow(p);
    ASSERT_NE(dialog, 0u);
    made.push_back(dialog);
    platform::Rect outer;
    ASSERT_TRUE(be->windowRect(owner, outer));
    EXPECT_EQ(outer.right - outer.left, 200) << "the engine sees the owner's logical size";
    be->moveWindow(dialog, outer.left + 75, outer.top + 60);
    be->showWindow(dialog);
    Frame face(50, 30);
    face.paint({0, 0, 25, 30}, 0xE03020);
    face.paint({25, 0, 50, 30}, 0x20C040);
    const platform::Rect whole{0, 0, 50, 30};
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {{384, 307, 0xE03020}, {383, 307, 0x303030}, {500, 400, 0xE03020},
                  {525, 400, 0x20C040}, {639, 460, 0x20C040}, {640, 460, 0x303030},
                  {639, 461, 0x303030}, {500, 306, 0x303030}};
    bool matched = false;
    waitFor(
        [&] {
            drain();
            be->present(dialog, face.buffer(), &whole, 1);
            if (!screenshot(shot)) return false;
            matched = true;
            for (const Probe& pr : probes) matched &= shot.at(pr.x, pr.y) == pr.rgb;
            return matched;
        },
        5000);
    for (const Probe& pr : probes)
        EXPECT_EQ(shot.at(pr.x, pr.y), pr.rgb) << "screen " << pr.x << "," << pr.y;

    // A click on screen pixel (437, 411) is a click on the dialog's logical pixel (10, 20).
    std::system("xdotool mousemove 437 411 click 1 >/dev/null 2>&1");
    Message press;
    waitFor(
        [&] {
            for (const Message& m : drain())
                if (m.type == MessageType::MouseDown) press = m;
            return press.type == MessageType::MouseDown;
        },
        3000);
    EXPECT_EQ(press.window, dialog);
    EXPECT_EQ(press.x, 10);
    EXPECT_EQ(press.y, 20);
}

}  // namespace

namespace {

// A frame with every value of every channel somewhere (so a channel in the wrong place or a
// lost bit shows), then changed in a few dirty rectangles, as the screen shows it (1024 x
// 768 pixels, 0x00RRGGBB) with the window at its own scale.
class SharedImageWindow : public RealWindow {
  protected:
    std::vector<uint32_t> shownFrames(int scale, bool sharedImage);
};

std::vector<uint32_t> SharedImageWindow::shownFrames(int scale, bool sharedImage) {
    if (sharedImage)
        unsetenv("GRUBLER_NO_SHM");
    else
        setenv("GRUBLER_NO_SHM", "1", 1);
    setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    constexpr int w = 256, h = 192;
    const platform::WindowId id = window(w, h);
    unsetenv("GRUBLER_NO_SHM");
    unsetenv("GDK_SCALE");
    if (!id) return {};
    be->moveWindow(id, 300, 200);  // at twice the size the window still fits the screen
    be->showWindow(id);
    drain();
    Frame frame(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame.paint({x, y, x + 1, y + 1},
                        uint32_t(x) << 16 | uint32_t((x + y * 7) & 0xFF) << 8 | uint32_t(y + 40));
    const platform::Rect all{0, 0, w, h};
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        be->present(id, frame.buffer(), &all, 1);
    }
    drain();
    frame.paint({10, 10, 60, 40}, 0xFF0000);
    frame.paint({100, 150, 101, 190}, 0x00FF00);
    frame.paint({200, 0, 256, 5}, 0x0000FF);
    const platform::Rect dirty[] = {{10, 10, 60, 40}, {100, 150, 101, 190}, {200, 0, 256, 5}};
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        be->present(id, frame.buffer(), dirty, 3);
    }
    drain();
    // The whole screen once it has settled (two shots alike) with the frame on it.
    Shot shot;
    std::vector<uint32_t> last;
    waitFor(
        [&] {
            drain();
            if (!screenshot(shot)) return false;
            const bool settled = shot.px == last;
            last = shot.px;
            return settled && std::count(last.begin(), last.end(), 0xFF0000u) > 0;
        },
        5000);
    be->destroyWindow(id);
    made.clear();
    drain();
    return last;
}

// The screen through the image shared with the X server is exactly the screen through SDL's
// window surface, unscaled and at twice the size.
TEST_F(SharedImageWindow, ShowsTheSameFramesAsSdlsSurface) {
    for (int scale : {1, 2}) {
        const std::vector<uint32_t> shared = shownFrames(scale, true);
        const std::vector<uint32_t> surface = shownFrames(scale, false);
        ASSERT_FALSE(shared.empty()) << "scale " << scale;
        ASSERT_EQ(shared.size(), surface.size()) << "scale " << scale;
        size_t differ = 0;
        for (size_t i = 0; i < shared.size(); ++i) differ += shared[i] != surface[i];
        EXPECT_EQ(differ, 0u) << "scale " << scale;
        // And it is the frame, at its scale: found by the top left of the red rectangle (at
        // 10, 10), a pixel of the gradient and one of the green line.
        const auto red = std::find(shared.begin(), shared.end(), 0xFF0000u);
        ASSERT_NE(red, shared.end()) << "scale " << scale;
        const long at = red - shared.begin();
        const long x0 = at % 1024 - 10 * scale, y0 = at / 1024 - 10 * scale;
        auto px = [&](int x, int y) {
            return shared[size_t((y0 + y * scale) * 1024 + x0 + x * scale)];
        };
        EXPECT_EQ(px(50, 100), uint32_t(50) << 16 | uint32_t((50 + 700) & 0xFF) << 8 | 140u)
            << scale;
        EXPECT_EQ(px(100, 160), 0x00FF00u);
        EXPECT_EQ(px(230, 2), 0x0000FFu);
    }
}

}  // namespace
