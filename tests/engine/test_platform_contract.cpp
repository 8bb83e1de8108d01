// What every desktop promises the engine, checked on each of them with the same table: the
// headless desktop the game's tests run on, the SDL desktop on SDL's invisible driver, and the
// SDL desktop with real windows on a private X server (skipped where none can be started).
// Input is fed in the way each desktop gets it from its system (injected on the headless
// one, as SDL events on the SDL one), and what arrives must be the same.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDesktop.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Platform.h"

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

using platform::Message;
using platform::MessageType;
using platform::WindowId;

// One desktop and the way its system hands it input.
class Desk {
  public:
    virtual ~Desk() = default;
    // False, with the reason, when this desktop cannot be had here.
    virtual bool start(std::string& why) = 0;
    virtual platform::Backend& be() = 0;
    // A shown window of w x h with the background (0x00BBGGRR), its first messages handled.
    virtual WindowId open(int w, int h, uint32_t background) = 0;
    virtual void key(WindowId w, int vkLetter, bool down, bool repeat = false) = 0;
    virtual void typed(WindowId w, char c) = 0;
    // MouseMove, or MouseDown / MouseUp of the left button, at client (x, y).
    virtual void mouse(WindowId w, MessageType type, int x, int y) = 0;
    // The session asks the program to end. False when that cannot be asked here (again).
    virtual bool endSession() = 0;
    // What the window shows at client (x, y), as 0x00RRGGBB.
    virtual uint32_t shown(WindowId w, int x, int y) = 0;

    // The messages that arrive until everything queued now is handled.
    std::vector<Message> drain() {
        constexpr int kEnd = 0x636f6e74;
        Message end;
        end.type = MessageType::User;
        end.code = kEnd;
        be().postMessage(end);
        std::vector<Message> got;
        Message m;
        while (be().getMessage(m) && !(m.type == MessageType::User && m.code == kEnd))
            got.push_back(m);
        return got;
    }
    // Drains until `enough` holds for all that arrived, or `ms` have passed: for what the
    // desktop hears of from another thread.
    std::vector<Message> drainUntil(const std::function<bool(const std::vector<Message>&)>& enough,
                                    int ms) {
        std::vector<Message> got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            for (const Message& m : drain()) got.push_back(m);
            if (enough(got) || std::chrono::steady_clock::now() > until) return got;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

class HeadlessDesk : public Desk {
  public:
    bool start(std::string&) override { return true; }
    platform::Backend& be() override { return desk_; }
    WindowId open(int w, int h, uint32_t background) override {
        platform::WindowParams p;
        p.clientWidth = w;
        p.clientHeight = h;
        p.background = background;
        const WindowId id = desk_.createWindow(p);
        desk_.showWindow(id);
        drain();
        return id;
    }
    void key(WindowId w, int vk, bool down, bool repeat) override {
        desk_.injectKey(w, vk, down, repeat);
    }
    void typed(WindowId w, char c) override { desk_.injectChar(w, uint8_t(c)); }
    void mouse(WindowId w, MessageType type, int x, int y) override {
        desk_.injectMouse(w, type, x, y, platform::vk::LButton);
    }
    bool endSession() override {
        desk_.injectQuitRequest();
        return true;
    }
    uint32_t shown(WindowId w, int x, int y) override { return desk_.screenPixel(w, x, y); }

  private:
    platform::HeadlessBackend desk_{1000};
};

class SdlDesk : public Desk {
  public:
    platform::Backend& be() override { return *be_; }
    WindowId open(int w, int h, uint32_t background) override {
        platform::WindowParams p;
        p.clientWidth = w;
        p.clientHeight = h;
        p.background = background;
        p.title = "contract " + std::to_string(++opened_);
        const WindowId id = be_->createWindow(p);
        if (!id) return 0;
        be_->moveWindow(id, 20 * opened_, 20 * opened_);
        be_->showWindow(id);
        drain();
        if (sdl_.size() <= id) sdl_.resize(id + 1);
        for (uint32_t sdlId = 1; sdlId < 256; ++sdlId) {
            SDL_Window* sw = SDL_GetWindowFromID(sdlId);
            if (sw && p.title == SDL_GetWindowTitle(sw)) sdl_[id] = sdlId;
        }
        return id;
    }
    void key(WindowId w, int vk, bool down, bool repeat) override {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = sdlId(w);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = SDL_Keycode(vk - 'A' + 'a');
        SDL_PushEvent(&e);
    }
    void typed(WindowId w, char c) override {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = sdlId(w);
        e.text.text[0] = c;
        SDL_PushEvent(&e);
    }
    void mouse(WindowId w, MessageType type, int x, int y) override {
        SDL_Event e{};
        if (type == MessageType::MouseMove) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = sdlId(w);
            e.motion.x = x;
            e.motion.y = y;
        } else {
            const bool down = type == MessageType::MouseDown;
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = sdlId(w);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    bool endSession() override {
        // A second termination signal more than a second after the first ends the program at
        // once, by design: a process asks for the end of its session only once.
        static bool asked = false;
        if (asked) return false;
        asked = true;
        return kill(getpid(), SIGTERM) == 0;
    }
    uint32_t shown(WindowId w, int x, int y) override {
        SDL_Window* sw = SDL_GetWindowFromID(sdlId(w));
        SDL_Surface* s = sw ? SDL_GetWindowSurface(sw) : nullptr;
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xFFFFFFFF;
        const int bpp = s->format->BytesPerPixel;
        uint32_t px = 0;
        std::memcpy(&px, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp,
                    size_t(bpp));
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }

  protected:
    uint32_t sdlId(WindowId w) const { return w < sdl_.size() ? sdl_[w] : 0; }
    std::unique_ptr<platform::Backend> be_;
    std::vector<uint32_t> sdl_;  // the SDL window behind each of ours
    int opened_ = 0;
};

// SDL's invisible driver, as the other SDL tests use it.
class SdlDummyDesk : public SdlDesk {
  public:
    bool start(std::string& why) override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        be_ = platform::makeSdlBackend();
        if (!be_->hasDisplay()) why = "SDL's dummy video driver is missing";
        return be_->hasDisplay();
    }
};

// Real windows on a private X server with a window manager.
class SdlX11Desk : public SdlDesk {
  public:
    bool start(std::string& why) override {
        if (!desktop_.start(why)) return false;
        // One window pixel for each picture pixel, whatever the screen's density says.
        setenv("GDK_SCALE", "1", 1);
        // The pointer away from where the windows open, so that it sends them nothing.
        std::system("xdotool mousemove 1000 740 >/dev/null 2>&1");
        be_ = platform::makeSdlBackend();
        if (!be_->hasDisplay()) why = "the private X server does not answer";
        return be_->hasDisplay();
    }
    ~SdlX11Desk() override {
        if (image_) XDestroyImage(image_);
        be_.reset();
        desktop_.stop();
        unsetenv("GDK_SCALE");
    }
    // What the X server shows in the window (the game puts its pixels there through memory
    // it shares with the server, not through SDL's surface): the whole window is read when
    // its top-left pixel is asked for, a moment after the last present reached the server.
    uint32_t shown(WindowId w, int x, int y) override {
        SDL_Window* sw = SDL_GetWindowFromID(sdlId(w));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!sw || !SDL_GetWindowWMInfo(sw, &info) || info.subsystem != SDL_SYSWM_X11)
            return 0xFFFFFFFF;
        if (x == 0 && y == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int width = 0, height = 0;
            SDL_GetWindowSize(sw, &width, &height);
            if (image_) XDestroyImage(image_);
            image_ = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(width),
                               unsigned(height), AllPlanes, ZPixmap);
        }
        if (!image_ || x < 0 || y < 0 || x >= image_->width || y >= image_->height)
            return 0xFFFFFFFF;
        const unsigned long px = XGetPixel(image_, x, y);
        auto channel = [&](unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            return uint32_t((px >> shift) & 0xFF);
        };
        return channel(image_->red_mask) << 16 | channel(image_->green_mask) << 8 |
               channel(image_->blue_mask);
    }

  private:
    desktop::PrivateDesktop desktop_;
    XImage* image_ = nullptr;  // the window as last read
};

// --- What arrives ------------------------------------------------------------------------

struct Input {
    MessageType type;
    WindowId window;
    int code, x, y;
    bool repeat;
    bool operator==(const Input&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Input& i) {
    return os << "{type " << int(i.type) << ", window " << i.window << ", code " << i.code
              << ", at " << i.x << "," << i.y << (i.repeat ? ", repeat}" : "}");
}

// The key, character and mouse messages among `got`, as the engine sees them.
std::vector<Input> inputOf(const std::vector<Message>& got) {
    std::vector<Input> out;
    for (const Message& m : got)
        if (platform::isInputMessage(m.type)) {
            const bool pointer = m.type == MessageType::MouseMove ||
                                 m.type == MessageType::MouseDown || m.type == MessageType::MouseUp;
            out.push_back(
                {m.type, m.window, m.code, pointer ? m.x : 0, pointer ? m.y : 0, m.repeat});
        }
    return out;
}

std::vector<Message> ofType(const std::vector<Message>& got, MessageType type) {
    std::vector<Message> out;
    for (const Message& m : got)
        if (m.type == type) out.push_back(m);
    return out;
}

Input keyDown(WindowId w, int code, bool repeat = false) {
    return {MessageType::KeyDown, w, code, 0, 0, repeat};
}
Input keyUp(WindowId w, int code) {
    return {MessageType::KeyUp, w, code, 0, 0, false};
}
Input character(WindowId w, int code) {
    return {MessageType::Char, w, code, 0, 0, false};
}
Input pointer(MessageType type, WindowId w, int x, int y) {
    return {type, w, type == MessageType::MouseMove ? 0 : platform::vk::LButton, x, y, false};
}

// --- The contract ------------------------------------------------------------------------

// Keys, typed characters and the pointer reach the window they went to, in their order.
void inputReachesItsWindowInOrder(Desk& d) {
    const WindowId w = d.open(40, 30, 0);
    ASSERT_NE(w, 0u);
    d.key(w, 'A', true);
    d.typed(w, 'a');
    d.mouse(w, MessageType::MouseMove, 5, 6);
    d.mouse(w, MessageType::MouseDown, 5, 6);
    d.mouse(w, MessageType::MouseUp, 5, 6);
    d.key(w, 'A', true, true);
    d.key(w, 'A', false);
    EXPECT_EQ(inputOf(d.drain()),
              (std::vector<Input>{
                  keyDown(w, 'A'), character(w, 'a'), pointer(MessageType::MouseMove, w, 5, 6),
                  pointer(MessageType::MouseDown, w, 5, 6), pointer(MessageType::MouseUp, w, 5, 6),
                  keyDown(w, 'A', true), keyUp(w, 'A')}));
}

// A disabled window hears no key, character or mouse input, but its frame messages (a close
// request) still arrive; enabled again, it hears input again.
void disabledWindowGetsNoInputButFrameMessages(Desk& d) {
    const WindowId w = d.open(40, 30, 0);
    ASSERT_NE(w, 0u);
    d.be().setEnabled(w, false);
    d.key(w, 'A', true);
    d.typed(w, 'a');
    d.mouse(w, MessageType::MouseMove, 5, 5);
    d.mouse(w, MessageType::MouseDown, 5, 5);
    d.mouse(w, MessageType::MouseUp, 5, 5);
    d.be().requestClose(w);
    d.key(w, 'A', false);
    std::vector<Message> got = d.drain();
    EXPECT_EQ(inputOf(got), std::vector<Input>{});
    const std::vector<Message> closes = ofType(got, MessageType::Close);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].window, w);
    d.be().setEnabled(w, true);
    d.key(w, 'B', true, true);
    EXPECT_EQ(inputOf(d.drain()), std::vector<Input>{keyDown(w, 'B', true)});
}

// Input still on its way to a window that is destroyed meanwhile never arrives.
void inputForADestroyedWindowIsDropped(Desk& d) {
    const WindowId doomed = d.open(40, 30, 0);
    const WindowId kept = d.open(40, 30, 0);
    ASSERT_NE(doomed, 0u);
    ASSERT_NE(kept, 0u);
    d.key(doomed, 'A', true);
    d.typed(doomed, 'a');
    d.mouse(doomed, MessageType::MouseDown, 3, 3);
    d.be().destroyWindow(doomed);
    d.key(kept, 'B', true);
    EXPECT_EQ(inputOf(d.drain()), std::vector<Input>{keyDown(kept, 'B')});
}

// A close request is one Close for the window (asking, code 0), behind what was queued first.
void closeRequestYieldsClose(Desk& d) {
    const WindowId w = d.open(40, 30, 0);
    ASSERT_NE(w, 0u);
    Message before;
    before.type = MessageType::User;
    before.code = 77;
    d.be().postMessage(before);
    d.be().requestClose(w);
    const std::vector<Message> got = d.drain();
    std::vector<std::pair<MessageType, int>> seen;
    for (const Message& m : got)
        if (m.type == MessageType::Close || m.type == MessageType::User)
            seen.emplace_back(m.type, m.type == MessageType::Close ? int(m.window) : m.code);
    EXPECT_EQ(seen, (std::vector<std::pair<MessageType, int>>{{MessageType::User, 77},
                                                              {MessageType::Close, int(w)}}));
    const std::vector<Message> closes = ofType(got, MessageType::Close);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, 0);
}

// A key or button is held from its press to its release, also while the window it went to
// takes no input (the release of a key held when a dialog opened must not be lost).
void keysAreHeldFromPressToRelease(Desk& d) {
    const WindowId w = d.open(40, 30, 0);
    ASSERT_NE(w, 0u);
    EXPECT_FALSE(d.be().keyHeld('A'));
    d.key(w, 'A', true);
    d.drain();
    EXPECT_TRUE(d.be().keyHeld('A'));
    d.be().setEnabled(w, false);
    d.key(w, 'A', false);
    d.key(w, 'B', true);
    d.drain();
    EXPECT_FALSE(d.be().keyHeld('A')) << "released while the window took no input";
    EXPECT_TRUE(d.be().keyHeld('B')) << "pressed while the window took no input";
    d.be().setEnabled(w, true);
    d.key(w, 'B', false);
    d.mouse(w, MessageType::MouseDown, 4, 4);
    d.drain();
    EXPECT_FALSE(d.be().keyHeld('B'));
    EXPECT_TRUE(d.be().keyHeld(platform::vk::LButton));
    d.mouse(w, MessageType::MouseUp, 4, 4);
    d.drain();
    EXPECT_FALSE(d.be().keyHeld(platform::vk::LButton));
    EXPECT_FALSE(d.be().keyHeld(0));
    EXPECT_FALSE(d.be().keyHeld(300));
}

// `present` copies exactly its rectangles (clipped to the window): every other pixel keeps
// what it showed, the background or an earlier present.
void presentCopiesExactlyItsRectangles(Desk& d) {
    const int w = 40, h = 30, stride = w * 4;
    const WindowId win = d.open(w, h, 0x00332211);  // BBGGRR
    ASSERT_NE(win, 0u);
    // A buffer in the engine's layout whose every pixel encodes its position and the
    // picture's number.
    std::vector<uint8_t> pixels(size_t(stride) * h);
    auto encode = [](int picture, int x, int y) { return uint32_t(picture << 16 | x << 8 | y); };
    auto paint = [&](int picture) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &pixels[size_t(y) * stride + size_t(x) * 4];
                const uint32_t c = encode(picture, x, y);
                p[0] = uint8_t(c);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c >> 16);
            }
    };
    const platform::PixelBuffer buf{pixels.data(), w, h, stride};
    paint(0x80);
    const platform::Rect first[] = {{2, 3, 5, 7}, {30, 25, 45, 35}};  // the second overhangs
    d.be().present(win, buf, first, 2);
    paint(0x40);
    const platform::Rect second[] = {{10, 10, 12, 20}};
    d.be().present(win, buf, second, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t want = 0x112233;
            if ((x >= 2 && x < 5 && y >= 3 && y < 7) || (x >= 30 && y >= 25))
                want = encode(0x80, x, y);
            if (x >= 10 && x < 12 && y >= 10 && y < 20) want = encode(0x40, x, y);
            ASSERT_EQ(d.shown(win, x, y), want) << x << "," << y;
        }
}

// The session's end asks every window to close without asking the player, newest first, a
// window that takes no input included, so that the game saves and goes.
void sessionEndClosesEveryWindowNewestFirst(Desk& d) {
    const WindowId older = d.open(40, 30, 0);
    const WindowId newer = d.open(40, 30, 0);
    ASSERT_NE(older, 0u);
    ASSERT_NE(newer, 0u);
    d.be().setEnabled(older, false);  // waiting for its dialog
    if (!d.endSession()) GTEST_SKIP() << "the session of this process has ended already";
    const std::vector<Message> closes = ofType(
        d.drainUntil([](const auto& got) { return ofType(got, MessageType::Close).size() >= 2; },
                     3000),
        MessageType::Close);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].window, newer);
    EXPECT_EQ(closes[1].window, older);
    for (const Message& m : closes) EXPECT_EQ(m.code, platform::closeWithoutAsking);
}

struct Case {
    const char* name;
    void (*run)(Desk&);
};
const Case kCases[] = {
    {"InputReachesItsWindowInOrder", inputReachesItsWindowInOrder},
    {"DisabledWindowGetsNoInputButFrameMessages", disabledWindowGetsNoInputButFrameMessages},
    {"InputForADestroyedWindowIsDropped", inputForADestroyedWindowIsDropped},
    {"CloseRequestYieldsClose", closeRequestYieldsClose},
    {"KeysAreHeldFromPressToRelease", keysAreHeldFromPressToRelease},
    {"PresentCopiesExactlyItsRectangles", presentCopiesExactlyItsRectangles},
    {"SessionEndClosesEveryWindowNewestFirst", sessionEndClosesEveryWindowNewestFirst},
};

const std::string kDesks[] = {"Headless", "SdlDummy", "SdlX11"};

std::unique_ptr<Desk> makeDesk(const std::string& kind) {
    if (kind == "Headless") return std::make_unique<HeadlessDesk>();
    if (kind == "SdlDummy") return std::make_unique<SdlDummyDesk>();
    return std::make_unique<SdlX11Desk>();
}

class DesktopContract : public ::testing::TestWithParam<std::tuple<std::string, size_t>> {
  protected:
    void SetUp() override {
        desk = makeDesk(std::get<0>(GetParam()));
        std::string why;
        if (!desk->start(why)) GTEST_SKIP() << why;
    }
    void TearDown() override { desk.reset(); }
    std::unique_ptr<Desk> desk;
};

TEST_P(DesktopContract, Holds) {
    kCases[std::get<1>(GetParam())].run(*desk);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopContract,
                         ::testing::Combine(::testing::ValuesIn(kDesks),
                                            ::testing::Range(size_t(0), std::size(kCases))),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" +
                                    kCases[std::get<1>(info.param)].name;
                         });

}  // namespace
