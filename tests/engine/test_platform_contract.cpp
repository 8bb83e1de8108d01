// What every desktop promises the engine, port by port, checked on each of them with the same
// table: the headless desktop the game's tests run on, the SDL desktop on SDL's invisible
// driver, and the SDL desktop with real windows on a private X server (skipped where none can
// be started).
// Input is fed in the way each desktop gets it from its system (injected on the headless
// one, as SDL events on the SDL one), and what arrives must be the same.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    // Lets about `ms` of the desktop's time pass with the message loop running.
    virtual void letTimePass(uint32_t ms) = 0;
    // Gives the desktop a sound device where it can have one (the test desktop has none
    // unless it is told so).
    virtual void offerSoundDevice() {}

    // The messages that arrive until everything queued now is handled.
    std::vector<Message> drain() {
        constexpr int kEnd = 0x636f6e74;
        Message end;
        end.type = MessageType::User;
        end.code = kEnd;
        be().messages().postMessage(end);
        std::vector<Message> got;
        Message m;
        while (be().messages().getMessage(m) && !(m.type == MessageType::User && m.code == kEnd))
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
    void letTimePass(uint32_t ms) override { desk_.pump(ms); }
    void offerSoundDevice() override { desk_.setMixerAvailable(true); }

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
        const WindowId id = be_->windowing().createWindow(p);
        if (!id) return 0;
        be_->windowing().moveWindow(id, 20 * opened_, 20 * opened_);
        be_->windowing().showWindow(id);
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

    void letTimePass(uint32_t ms) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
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
        if (!be_->video().hasDisplay()) why = "SDL's dummy video driver is missing";
        return be_->video().hasDisplay();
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
        if (!be_->video().hasDisplay()) why = "the private X server does not answer";
        return be_->video().hasDisplay();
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
    d.be().windowing().setEnabled(w, false);
    d.key(w, 'A', true);
    d.typed(w, 'a');
    d.mouse(w, MessageType::MouseMove, 5, 5);
    d.mouse(w, MessageType::MouseDown, 5, 5);
    d.mouse(w, MessageType::MouseUp, 5, 5);
    d.be().messages().requestClose(w);
    d.key(w, 'A', false);
    std::vector<Message> got = d.drain();
    EXPECT_EQ(inputOf(got), std::vector<Input>{});
    const std::vector<Message> closes = ofType(got, MessageType::Close);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].window, w);
    d.be().windowing().setEnabled(w, true);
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
    d.be().windowing().destroyWindow(doomed);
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
    d.be().messages().postMessage(before);
    d.be().messages().requestClose(w);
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
    EXPECT_FALSE(d.be().input().keyHeld('A'));
    d.key(w, 'A', true);
    d.drain();
    EXPECT_TRUE(d.be().input().keyHeld('A'));
    d.be().windowing().setEnabled(w, false);
    d.key(w, 'A', false);
    d.key(w, 'B', true);
    d.drain();
    EXPECT_FALSE(d.be().input().keyHeld('A')) << "released while the window took no input";
    EXPECT_TRUE(d.be().input().keyHeld('B')) << "pressed while the window took no input";
    d.be().windowing().setEnabled(w, true);
    d.key(w, 'B', false);
    d.mouse(w, MessageType::MouseDown, 4, 4);
    d.drain();
    EXPECT_FALSE(d.be().input().keyHeld('B'));
    EXPECT_TRUE(d.be().input().keyHeld(platform::vk::LButton));
    d.mouse(w, MessageType::MouseUp, 4, 4);
    d.drain();
    EXPECT_FALSE(d.be().input().keyHeld(platform::vk::LButton));
    EXPECT_FALSE(d.be().input().keyHeld(0));
    EXPECT_FALSE(d.be().input().keyHeld(300));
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
    d.be().video().present(win, buf, first, 2);
    paint(0x40);
    const platform::Rect second[] = {{10, 10, 12, 20}};
    d.be().video().present(win, buf, second, 1);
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
    d.be().windowing().setEnabled(older, false);  // waiting for its dialog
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

// --- The other ports: clock, windows, screen, sound, desktop services, files ---------------

// The clock runs forward; the ticker runs passes while the message loop waits, until it is
// stopped, and none after.
void clockRunsAndTheTickerStartsAndStops(Desk& d) {
    platform::ClockPort& clock = d.be().clock();
    const uint32_t start = clock.nowMs();
    const platform::FineTime fine = clock.nowFine();
    EXPECT_LT(fine.us, 1000u);
    EXPECT_LE(int32_t(start - fine.ms), 0) << "one clock, read twice";
    EXPECT_FALSE(clock.tickerRunning());
    int passes = 0;
    clock.startTicker([&passes] {
        ++passes;
        return uint32_t(10);
    });
    clock.startTicker([] { return uint32_t(1); });  // a second start is ignored
    EXPECT_TRUE(clock.tickerRunning());
    clock.wakeTicker();
    for (int i = 0; i < 100 && passes < 3; ++i) d.letTimePass(20);
    EXPECT_GE(passes, 3);
    EXPECT_GT(int32_t(clock.nowMs() - start), 0);
    EXPECT_TRUE(clock.stopTicker(1000));
    EXPECT_FALSE(clock.tickerRunning());
    const int stoppedAt = passes;
    d.letTimePass(50);
    EXPECT_EQ(passes, stoppedAt) << "no pass after the ticker stopped";
    clock.wakeTicker();  // ignored while stopped
}

// A window is made at the size asked for, stands inside its frame, and is gone once
// destroyed; the screen has a size and can show windows.
void windowsHaveTheirSizeAndFrame(Desk& d) {
    platform::WindowPort& windows = d.be().windowing();
    const WindowId w = d.open(48, 36, 0);
    ASSERT_NE(w, 0u);
    int cw = 0, ch = 0;
    ASSERT_TRUE(windows.clientSize(w, cw, ch));
    EXPECT_EQ(cw, 48);
    EXPECT_EQ(ch, 36);
    platform::Rect outer;
    ASSERT_TRUE(windows.windowRect(w, outer));
    int l = -1, t = -1, r = -1, b = -1;
    windows.borderSizes(w, l, t, r, b);
    EXPECT_GE(l, 0);
    EXPECT_GE(t, 0);
    EXPECT_GE(r, 0);
    EXPECT_GE(b, 0);
    EXPECT_EQ(outer.right - outer.left, 48 + l + r);
    EXPECT_EQ(outer.bottom - outer.top, 36 + t + b);
    int sw = 0, sh = 0;
    d.be().video().screenSize(sw, sh);
    EXPECT_GT(sw, 0);
    EXPECT_GT(sh, 0);
    EXPECT_TRUE(d.be().video().hasDisplay());
    windows.destroyWindow(w);
    EXPECT_FALSE(windows.clientSize(w, cw, ch)) << "a destroyed window has no size";
    EXPECT_FALSE(windows.windowRect(w, outer));
}

// A tiny wave file: 16-bit mono PCM at 22050 Hz, `samples` of one value.
std::vector<uint8_t> waveOf(int samples, int16_t value) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    put(uint32_t(36 + samples * 2), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(uint32_t(samples * 2), 4);
    for (int i = 0; i < samples; ++i) put(uint16_t(value), 2);
    return out;
}

// Sounds load only into an open mixer, each its own number; playing one that is unknown, or
// any with the mixer closed, is silent and harmless; closing the mixer forgets the sounds.
void soundsLoadOnlyIntoAnOpenMixer(Desk& d) {
    platform::SoundPort& sound = d.be().sound();
    const std::vector<uint8_t> a = waveOf(200, 3000), b = waveOf(300, -3000);
    EXPECT_FALSE(sound.mixerOpen());
    EXPECT_LT(sound.loadSound(a.data(), a.size()), 0) << "no mixer open yet";
    sound.playSound(0);
    sound.playWave(a.data(), a.size(), true);
    sound.setEffectsVolume(50);
    d.offerSoundDevice();
    if (sound.openMixer()) {
        EXPECT_TRUE(sound.mixerOpen());
        const platform::SoundId first = sound.loadSound(a.data(), a.size());
        const platform::SoundId second = sound.loadSound(b.data(), b.size());
        EXPECT_GE(first, 0);
        EXPECT_GE(second, 0);
        EXPECT_NE(first, second);
        EXPECT_LT(sound.loadSound(nullptr, 0), 0);
        sound.playSound(first);
        sound.playSound(second);
        sound.playSound(first);  // again: it restarts
        sound.playSound(-1);
    }
    sound.closeMixer();
    EXPECT_FALSE(sound.mixerOpen());
    EXPECT_LT(sound.loadSound(a.data(), a.size()), 0) << "the mixer is closed";
    sound.playSound(0);
    sound.setEffectsVolume(100);
}

// The clipboard gives back what was put there, in CP1252; only web addresses reach the
// browser; the program's folder is a folder.
void desktopServicesAndTheProgramFolder(Desk& d) {
    platform::DesktopPort& desktop = d.be().desktop();
    const std::string text =
        "Gr\xFC"
        "bler \x80 5";
    desktop.setClipboardText(text);
    EXPECT_EQ(desktop.clipboardText(), text);
    EXPECT_FALSE(desktop.openUrl("-x"));
    EXPECT_FALSE(desktop.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(desktop.openUrl("javascript:alert(1)"));
    desktop.setScreenSaverAllowed(false);
    desktop.setScreenSaverAllowed(true);
    d.drain();
    const std::string dir = d.be().files().programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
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
    {"ClockRunsAndTheTickerStartsAndStops", clockRunsAndTheTickerStartsAndStops},
    {"WindowsHaveTheirSizeAndFrame", windowsHaveTheirSizeAndFrame},
    {"SoundsLoadOnlyIntoAnOpenMixer", soundsLoadOnlyIntoAnOpenMixer},
    {"DesktopServicesAndTheProgramFolder", desktopServicesAndTheProgramFolder},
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
