#include "engine/platform/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/platform/Cp1252.h"
#include "engine/platform/Language.h"
#include "engine/platform/PixelRows.h"
#include "engine/platform/SdlKeymap.h"
#include "engine/platform/SignalWatch.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/X11Errors.h"

namespace platform {

namespace {

// The event that a termination signal becomes (0 until a backend has registered it).
std::atomic<uint32_t> terminateEventType{0};

int buttonCode(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return vk::LButton;
        case SDL_BUTTON_RIGHT:
            return vk::RButton;
        case SDL_BUTTON_MIDDLE:
            return vk::MButton;
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
    return std::make_unique<SdlBackend>();
}

SdlBackend::SdlBackend() : uiThread_(std::this_thread::get_id()) {
    // Termination signals become an event of ours (before any thread starts, so that none
    // of them takes the signals): SDL's own handlers would make them a plain quit request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SignalWatch::start([](int) {
        SDL_Event e{};
        e.type = terminateEventType.load();
        if (e.type != 0) SDL_PushEvent(&e);
        EventWait::wake();
    });
    // Without this SDL puts an OpenGL renderer behind window surfaces, which costs a core
    // under software GL and breaks when the surface is re-created.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The engine decides when the program ends, not the closing of the last window.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The desktop entry matches the windows by this class; the screensaver stays allowed
    // until the game says a level is being played.
    setenv("SDL_VIDEO_X11_WMCLASS", "grubler", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "grubler", 1);
    SDL_SetHint(SDL_HINT_APP_NAME, "Grubler");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_Init(SDL_INIT_EVENTS);
    gamepad_.open();
    // Before the video driver opens its X connections, so that SDL's own handler passes
    // errors on to ours and restores ours when it closes them.
    ignoreLateWakeupErrors();
    endOnLostDisplay();
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video_) {
        std::fprintf(stderr, translateUtf8("grubler: no display (%s)\n"), SDL_GetError());
    } else {
        const char* driver = SDL_GetCurrentVideoDriver();
        dummyVideo_ =
            driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
        // SDL falls back to an invisible driver when the display it was given does not
        // answer; only a test that asks for one by name may play unseen.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (dummyVideo_ && !(asked && *asked)) {
            const char* display = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            std::fprintf(stderr,
                         translateUtf8("grubler: no display answers (DISPLAY=%s, "
                                       "WAYLAND_DISPLAY=%s); start the game in a desktop "
                                       "session\n"),
                         display ? display : "", wayland ? wayland : "");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            video_ = false;
            dummyVideo_ = false;
        }
    }
    userEvent_ = SDL_RegisterEvents(5);
    presentEvent_ = userEvent_ + 1;
    terminateEvent_ = userEvent_ + 2;
    wakeEvent_ = userEvent_ + 3;
    desktopEvent_ = userEvent_ + 4;
    terminateEventType = terminateEvent_;
}

SdlBackend::~SdlBackend() {
    stopTicker(2000);
    sound_.closeMixer();
    for (auto& [id, win] : windows_) SDL_DestroyWindow(win.window);
    windows_.clear();
    if (icon_) SDL_FreeSurface(icon_);
    gamepad_.close();
    // Posted messages still queued own their copies.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, userEvent_, userEvent_) == 1)
        delete static_cast<Message*>(e.user.data1);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- Time and the tick thread ------------------------------------------------------------

uint32_t SdlBackend::nowMs() {
    return nowFine().ms;
}

FineTime SdlBackend::nowFine() {
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    return {uint32_t(us / 1000), uint32_t(us % 1000)};
}

void SdlBackend::wakeTicker() {
    {
        std::lock_guard<std::mutex> lock(tickMutex_);
        if (!ticking_) return;
        passDue_ = true;
    }
    // The UI thread may be waiting for an event: one that carries nothing ends the wait.
    if (!onUiThread()) {
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
        EventWait::wake();
    }
}

// The tick passes run on the UI thread, inside getMessage: the wait for the next event ends
// at the next pass's time, so a frame costs one wake-up and needs no hand-over between
// threads (its rectangles are presented at once).
void SdlBackend::startTicker(std::function<uint32_t()> pass) {
    std::lock_guard<std::mutex> lock(tickMutex_);
    if (!pass || ticking_) return;
    pass_ = std::move(pass);
    ticking_ = true;
    passDue_ = true;
}

bool SdlBackend::stopTicker(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(tickMutex_);
    ticking_ = false;
    // Asked from inside a pass: no further pass will run once it returns.
    if (std::this_thread::get_id() == passThread_) return true;
    // From another thread: wait for a pass that is running to end.
    return tickCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return passThread_ == std::thread::id{}; });
}

bool SdlBackend::tickerRunning() {
    std::lock_guard<std::mutex> lock(tickMutex_);
    return ticking_;
}

int SdlBackend::runDuePass() {
    std::function<uint32_t()> pass;
    {
        std::lock_guard<std::mutex> lock(tickMutex_);
        if (!ticking_) return -1;
        const FineTime now = nowFine();
        const int64_t early =
            int64_t(int32_t(nextPass_.ms - now.ms)) * 1000 + int64_t(nextPass_.us) - now.us;
        if (!passDue_ && early > 0) return int((early + 999) / 1000);
        passDue_ = false;
        passThread_ = std::this_thread::get_id();
        pass = pass_;
    }
    const uint32_t wait = pass();
    std::lock_guard<std::mutex> lock(tickMutex_);
    passThread_ = std::thread::id{};
    tickCv_.notify_all();
    FineTime next = nowFine();
    next.ms += wait;
    nextPass_ = next;
    return 0;
}

// --- Windows ---------------------------------------------------------------------------------

SdlBackend::Win* SdlBackend::find(WindowId w) {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

SdlBackend::Win* SdlBackend::findSdl(uint32_t sdlWindowId) {
    SDL_Window* sw = SDL_GetWindowFromID(sdlWindowId);
    if (!sw) return nullptr;
    for (auto& [id, win] : windows_)
        if (win.window == sw) return &win;
    return nullptr;
}

std::vector<WindowId> SdlBackend::windowIds() const {
    std::vector<WindowId> ids;
    for (const auto& [id, win] : windows_) ids.push_back(id);
    return ids;
}

SdlBackend::Win* SdlBackend::keyTarget(Win* win) {
    for (int depth = 0; win && !win->enabled && depth < 16; ++depth) {
        Win* dialog = nullptr;
        for (auto& [id, other] : windows_)
            if (other.owner == win->id && (SDL_GetWindowFlags(other.window) & SDL_WINDOW_SHOWN))
                dialog = &other;
        if (!dialog) break;
        win = dialog;
    }
    return win;
}

bool SdlBackend::takesInput(WindowId w) {
    const Win* win = find(w);
    return win && win->enabled;
}

namespace {

// The corner of a top-level window that resizes it: the bottom-right square of this size. The
// game draws its grip there; everywhere else the window handles its own clicks.
constexpr int kResizeCorner = 20;

SDL_HitTestResult resizeCornerTest(SDL_Window* window, const SDL_Point* at, void*) {
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))
        return SDL_HITTEST_NORMAL;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return at->x >= w - kResizeCorner && at->y >= h - kResizeCorner ? SDL_HITTEST_RESIZE_BOTTOMRIGHT
                                                                    : SDL_HITTEST_NORMAL;
}

}  // namespace

WindowId SdlBackend::createWindow(const WindowParams& params) {
    if (!video_ || params.clientWidth <= 0 || params.clientHeight <= 0) return 0;
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (params.captionless) flags |= SDL_WINDOW_BORDERLESS;
    // A top-level window may be resized and shown full screen (SdlScaling.cpp).
    const bool scalable = params.owner == 0;
    if (scalable) flags |= SDL_WINDOW_RESIZABLE;
    const int scale = scalable ? openingScale(params.clientWidth, params.clientHeight) : 1;
    int width = params.clientWidth * scale, height = params.clientHeight * scale;
    // The size the player left the game at last time, as far as the screen takes it.
    if (scalable && openingW_ > 0 && openingH_ > 0 && !dummyVideo_) {
        SDL_Rect usable{0, 0, openingW_, openingH_};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, openingW_, openingH_};
        width = std::max(params.clientWidth / 2, std::min(openingW_, usable.w));
        height = std::max(params.clientHeight / 2, std::min(openingH_, usable.h));
    }
    // A dialog opens at its owner's scale.
    if (!scalable)
        dialogSize(find(params.owner), params.clientWidth, params.clientHeight, width, height);
    const std::string title = cp1252ToUtf8(params.title);
    SDL_Window* sw = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags);
    if (!sw) {
        std::fprintf(stderr, translateUtf8("grubler: cannot create a window (%s)\n"),
                     SDL_GetError());
        return 0;
    }
    if (!dummyVideo_) waiter_.attach(sw);
    const WindowId id = nextId_++;
    std::lock_guard<std::mutex> g(presentMutex_);
    Win& win = windows_[id];
    win.id = id;
    win.window = sw;
    win.owner = params.owner;
    win.background = params.background;
    win.scalable = scalable;
    win.logicalW = params.clientWidth;
    win.logicalH = params.clientHeight;
    win.box = Letterbox::fit(win.logicalW, win.logicalH, width, height);
    if (scalable) {
        SDL_SetWindowMinimumSize(sw, params.clientWidth / 2, params.clientHeight / 2);
        SDL_SetWindowHitTest(sw, &resizeCornerTest, nullptr);  // may be unsupported: no corner
        openedW_ = width;
        openedH_ = height;
    }
    if (scalable && fullscreenWanted_) applyFullscreen(win, true);
    if (Win* owner = find(params.owner)) SDL_SetWindowModalFor(sw, owner->window);  // may fail
    if (icon_) SDL_SetWindowIcon(sw, icon_);
    // FIXME: a captionless window asked to be bordered gets no thin frame of its own.
    if (!dummyVideo_) win.shm = ShmPresenter::open(sw);
    if (win.shm) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sw, &w, &h);
        const Surface32 img = win.shm->image(w, h);
        const uint32_t c = params.background;
        const uint32_t px = uint32_t(c & 0xFF) << img.rshift |
                            uint32_t((c >> 8) & 0xFF) << img.gshift |
                            uint32_t((c >> 16) & 0xFF) << img.bshift | img.amask;
        for (int y = 0; y < img.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(img.pixels + size_t(y) * size_t(img.pitch));
            std::fill(row, row + img.width, px);
        }
    } else if (SDL_Surface* s = SDL_GetWindowSurface(sw)) {
        const uint32_t c = params.background;
        SDL_FillRect(s, nullptr,
                     SDL_MapRGB(s->format, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)));
    }
    return id;
}

void SdlBackend::destroyWindow(WindowId w) {
    Win* win = find(w);
    if (!win) return;
    {
        std::lock_guard<std::recursive_mutex> lock(engineLock());
        std::lock_guard<std::mutex> g(presentMutex_);
        win->shm.reset();  // before the window it puts to goes
        SDL_DestroyWindow(win->window);
        if (dragging_ == w) dragging_ = 0;
        windows_.erase(w);
    }
    // Messages already translated for the window are of no use any more.
    std::erase_if(ready_,
                  [w](const Message& m) { return m.window == w && isInputMessage(m.type); });
}

void SdlBackend::showWindow(WindowId w) {
    Win* win = find(w);
    if (!win) return;
    SDL_ShowWindow(win->window);
    SDL_RaiseWindow(win->window);
    // A dialog takes the keyboard at once: its owner takes no input while it is open, and a
    // window manager may keep the focus on the owner when the dialog opens without a click.
    if (win->owner && !dummyVideo_) SDL_SetWindowInputFocus(win->window);
    if (win->shm) {
        int w = 0, h = 0;
        SDL_GetWindowSize(win->window, &w, &h);
        const Rect all{0, 0, w, h};
        win->shm->show(&all, 1);
    } else {
        SDL_UpdateWindowSurface(win->window);
    }
}

void SdlBackend::moveWindow(WindowId w, int x, int y) {
    Win* win = find(w);
    if (!win || win->fullscreen) return;
    if (const Win* owner = find(win->owner)) {
        // A dialog's place is kept in its owner's logical pixels and mapped from there.
        int cx = 0, cy = 0;
        logicalCorner(*owner, cx, cy);
        win->placed = true;
        win->placeX = x - cx;
        win->placeY = y - cy;
        followOwner(*win);
        return;
    }
    // The engine places the logical client area; a scaled window keeps its centre there.
    x -= (win->box.windowWidth() - win->logicalW) / 2;
    y -= (win->box.windowHeight() - win->logicalH) / 2;
    SDL_SetWindowPosition(win->window, x, y);
}

bool SdlBackend::windowRect(WindowId w, Rect& outer) {
    Win* win = find(w);
    if (!win) return false;
    // The engine sees the logical client area where its pixels are shown: centred in a
    // scaled top-level window, a dialog's mapped back through its owner's letterbox.
    int x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    logicalCorner(*win, x, y);
    borderSizes(w, l, t, r, b);
    outer = {x - l, y - t, x + win->logicalW + r, y + win->logicalH + b};
    return true;
}

void SdlBackend::borderSizes(WindowId w, int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
    Win* win = find(w);
    if (!win || SDL_GetWindowBordersSize(win->window, &top, &left, &bottom, &right) != 0)
        left = top = right = bottom = 0;
}

bool SdlBackend::clientSize(WindowId w, int& width, int& height) {
    Win* win = find(w);
    if (!win) return false;
    // The engine works in logical pixels whatever the window's real size.
    width = win->logicalW;
    height = win->logicalH;
    return true;
}

void SdlBackend::screenSize(int& width, int& height) {
    SDL_Rect r{0, 0, 1024, 768};
    if (video_) SDL_GetDisplayBounds(0, &r);
    width = r.w;
    height = r.h;
}

void SdlBackend::setMinimized(WindowId w, bool minimized) {
    Win* win = find(w);
    if (!win) return;
    if (minimized)
        SDL_MinimizeWindow(win->window);
    else
        SDL_RestoreWindow(win->window);
}

void SdlBackend::setEnabled(WindowId w, bool enabled) {
    if (Win* win = find(w)) win->enabled = enabled;
    // A window waiting for its dialog is not ticked and so cannot say it stopped playing.
    if (!enabled) setScreenSaverAllowed(true);
}

void SdlBackend::activate(WindowId w) {
    if (Win* win = find(w)) SDL_RaiseWindow(win->window);
}

void SdlBackend::setDragTest(WindowId w, std::function<bool(int, int)> isDragArea) {
    // The layer moves the window itself while the button is held: asking the window manager
    // to do it (SDL's hit test) is ignored by some of them, and there may be none.
    if (Win* win = find(w)) win->dragTest = std::move(isDragArea);
    if (!find(w) || dragging_ == w) dragging_ = 0;
}

void SdlBackend::setMouseCapture(WindowId w, bool captured) {
    // SDL keeps the mouse on the window while a button is held; this extends it to the
    // whole time the engine asks for.
    if (find(w) && video_) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

// --- Presenting --------------------------------------------------------------------------

void SdlBackend::present(WindowId w, const PixelBuffer& buffer, const Rect* rects, size_t count) {
    // With the display gone nothing can be shown, and no call may speak to the server.
    if (count == 0 || !buffer.pixels || displayLost()) return;
    if (onUiThread()) {
        Win* win = find(w);
        if (!win) return;
        std::vector<Rect> now;
        {
            std::lock_guard<std::mutex> g(presentMutex_);
            win->buffer = buffer;
            now.swap(win->pendingRects);
        }
        now.insert(now.end(), rects, rects + count);
        std::lock_guard<std::recursive_mutex> lock(engineLock());
        copyToSurface(*win, now, false);
        return;
    }
    bool post = false;
    {
        std::lock_guard<std::mutex> g(presentMutex_);
        auto it = windows_.find(w);
        if (it == windows_.end()) return;
        it->second.buffer = buffer;
        it->second.pendingRects.insert(it->second.pendingRects.end(), rects, rects + count);
        post = !presentPosted_;
        presentPosted_ = true;
    }
    if (post) {
        SDL_Event e{};
        e.type = presentEvent_;
        SDL_PushEvent(&e);
        EventWait::wake();
    }
}

PixelBuffer SdlBackend::canvas(WindowId w, uint32_t& generation) {
    Win* win = find(w);
    if (!win || !win->shm || !win->box.identity() || !onUiThread() || displayLost()) return {};
    int width = 0, height = 0;
    SDL_GetWindowSize(win->window, &width, &height);
    if (width != win->logicalW || height != win->logicalH) return {};
    // Waits for the server to have read the last frame put from it.
    const Surface32 img = win->shm->image(width, height);
    if (!img.pixels || !img.enginesLayout()) return {};
    win->lent = img.pixels;
    win->lentGeneration = generation = win->shm->generation();
    return {img.pixels, width, height, img.pitch};
}

void SdlBackend::showPresented() {
    std::unique_lock<std::recursive_mutex> lock(engineLock());
    std::vector<std::pair<Win*, std::vector<Rect>>> work;
    {
        std::lock_guard<std::mutex> g(presentMutex_);
        presentPosted_ = false;
        for (auto& [id, win] : windows_)
            if (!win.pendingRects.empty()) work.emplace_back(&win, std::move(win.pendingRects));
        for (auto& [win, rects] : work) win->pendingRects.clear();
    }
    for (auto& [win, rects] : work) copyToSurface(*win, rects, false);
}

void SdlBackend::copyToSurface(Win& win, const std::vector<Rect>& rects, bool whole) {
    if (!win.kept.empty() && win.buffer.pixels != win.kept.data())
        std::vector<uint8_t>().swap(win.kept);
    if (win.shm) {
        int w = 0, h = 0;
        SDL_GetWindowSize(win.window, &w, &h);
        if (win.lent && win.buffer.pixels == win.lent && (w != win.logicalW || h != win.logicalH)) {
            // The window is now scaled: the picture composed in the image is kept for the
            // scaled copy (the bars take its frame colour) while the image is made anew.
            const PixelBuffer& b = win.buffer;
            win.kept.assign(b.pixels, b.pixels + size_t(b.stride) * size_t(b.height));
            win.buffer.pixels = win.kept.data();
        }
        const Surface32 img = win.shm->image(w, h);
        if (win.lent && (!img.pixels || win.shm->generation() != win.lentGeneration)) {
            // The image the engine composed in is gone with its picture: nothing to show
            // until the engine composes the next frame in full (its Paint follows).
            if (win.buffer.pixels == win.lent) win.buffer = {};
            win.lent = nullptr;
        }
        if (img.pixels) {
            win.shown.clear();
            const Rect all{0, 0, w, h};
            const std::span<const Rect> todo = whole ? std::span<const Rect>(&all, 1) : rects;
            if (win.buffer.pixels && win.buffer.pixels == img.pixels) {
                // Composed in place: only the puts.
                for (const Rect& r : todo)
                    if (const Rect c = clipToBuffer(r, win.buffer, w, h); !c.empty())
                        win.shown.push_back(c);
            } else if (!win.box.identity()) {
                scaleInto(win, img, rects, whole);
            } else {
                for (const Rect& r : todo)
                    if (const Rect c = copyRect(win.buffer, r, img); !c.empty())
                        win.shown.push_back(c);
            }
            win.shm->show(win.shown.data(), win.shown.size());
            return;
        }
        // The server took no image of the new size: SDL's surface from now on.
        win.shm.reset();
    }
    if (!win.box.identity() && copyScaled(win, rects, whole)) return;
    SDL_Surface* s = SDL_GetWindowSurface(win.window);
    if (!s) return;
    const PixelBuffer& b = win.buffer;
    std::vector<SDL_Rect> shown;
    const Rect all{0, 0, s->w, s->h};
    const std::span<const Rect> todo = whole ? std::span<const Rect>(&all, 1) : rects;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const SDL_PixelFormat* f = s->format;
    const int bpp = f->BytesPerPixel;
    const bool rows32 = bpp == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
    Surface32 surface;
    surface.pixels = static_cast<uint8_t*>(s->pixels);
    surface.pitch = s->pitch;
    surface.width = s->w;
    surface.height = s->h;
    surface.rshift = f->Rshift;
    surface.gshift = f->Gshift;
    surface.bshift = f->Bshift;
    surface.amask = f->Amask;
    for (const Rect& r : todo) {
        const Rect c = rows32 ? copyRect(b, r, surface) : clipToBuffer(r, b, s->w, s->h);
        if (c.empty()) continue;
        // A surface of another depth: each pixel goes through SDL's own mapping.
        for (int y = c.top; !rows32 && y < c.bottom; ++y) {
            const uint32_t* src = bufferRow(b, y) + c.left;
            uint8_t* dst = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) +
                           size_t(c.left) * size_t(bpp);
            for (int x = c.left; x < c.right; ++x, ++src, dst += bpp) {
                const uint32_t px =
                    SDL_MapRGB(f, uint8_t(*src >> 16), uint8_t(*src >> 8), uint8_t(*src));
                std::memcpy(dst, &px, size_t(bpp));
            }
        }
        shown.push_back({c.left, c.top, c.right - c.left, c.bottom - c.top});
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole && shown.empty()) shown.push_back({0, 0, s->w, s->h});
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(win.window, shown.data(), int(shown.size()));
}

// --- Messages --------------------------------------------------------------------------------

void SdlBackend::push(MessageType type, WindowId w, int code, int x, int y, bool repeat) {
    Message m;
    m.type = type;
    m.window = w;
    m.code = code;
    m.x = x;
    m.y = y;
    m.repeat = repeat;
    ready_.push_back(m);
}

void SdlBackend::translate(const SDL_Event& e) {
    if (e.type == presentEvent_) {
        showPresented();
        return;
    }
    if (e.type == wakeEvent_) return;  // only ends the wait: a pass is due
    if (e.type == desktopEvent_) {
        const int wish = screenSaverWish_.load();
        if (wish != screenSaverState_ && video_) {
            screenSaverState_ = wish;
            if (wish)
                SDL_EnableScreenSaver();
            else
                SDL_DisableScreenSaver();
        }
        return;
    }
    if (gamepad_.owns(e)) {
        padInput(e);
        return;
    }
    if (e.type == userEvent_) {
        Message* m = static_cast<Message*>(e.user.data1);
        if (m) {
            ready_.push_back(*m);
            delete m;
        }
        return;
    }
    if (e.type == terminateEvent_) {
        // The session ends the program: every window closes without asking, newest first, so
        // that the game saves and ends as if the player had closed it.
        for (const Message& m : closeEveryWindow(windowIds(), closeWithoutAsking))
            ready_.push_back(m);
        return;
    }
    switch (e.type) {
        case SDL_QUIT: {
            // The desktop asks the program to quit: every window is asked to close.
            for (const Message& m : closeEveryWindow(windowIds(), 0)) ready_.push_back(m);
            break;
        }
        case SDL_WINDOWEVENT: {
            Win* win = findSdl(e.window.windowID);
            if (!win) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    push(MessageType::Close, win->id);
                    break;
                case SDL_WINDOWEVENT_EXPOSED: {
                    std::lock_guard<std::recursive_mutex> lock(engineLock());
                    copyToSurface(*win, {}, true);
                    push(MessageType::Paint, win->id);
                    break;
                }
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The engine keeps its logical size; only the letterbox changes.
                    windowResized(*win, e.window.data1, e.window.data2);
                    push(MessageType::Paint, win->id);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    dialogsFollow(*win);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    push(MessageType::FocusLost, win->id);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // The pointer left the window: its controls see it go, so no button
                    // keeps its hover look.
                    if (!takesInput(win->id)) break;
                    win->pointerX = win->pointerY = -1;
                    push(MessageType::MouseMove, win->id, 0, -1, -1);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    push(MessageType::FocusGained, win->id);
                    if (!win->enabled) {
                        // A suspended window hands the focus on to its dialog.
                        for (auto& [id, other] : windows_)
                            if (other.owner == win->id && other.enabled &&
                                (SDL_GetWindowFlags(other.window) & SDL_WINDOW_SHOWN))
                                SDL_RaiseWindow(other.window);
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            Win* win = keyTarget(findSdl(e.key.windowID));
            int code = vkFromSdlKey(e.key.keysym.sym);
            if (code > 0 && code <= 255) code = remapKey(win ? win->id : 0, code, down);
            if (fullscreenKey(e, code)) break;
            if (code <= 0 || code > 255) break;
            keyChanged(code, down);
            if (!win) break;  // a disabled window's keys are dropped on delivery
            push(down ? MessageType::KeyDown : MessageType::KeyUp, win->id, code, 0, 0,
                 down && e.key.repeat != 0);
            if (down) {
                const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (const int ch = controlCharFor(code, ctrl, alt))
                    push(MessageType::Char, win->id, ch);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            Win* win = keyTarget(findSdl(e.text.windowID));
            if (!win) break;
            for (char c : utf8ToCp1252(e.text.text))
                if (uint8_t(c) >= 32) push(MessageType::Char, win->id, uint8_t(c));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (dragging_) {
                followDrag();
                break;
            }
            Win* win = findSdl(e.motion.windowID);
            // A window that takes no input keeps no pointer position (its next press is
            // preceded by a move) and starts no drag.
            if (!win || !takesInput(win->id)) break;
            win->pointerX = win->box.logicalX(e.motion.x);
            win->pointerY = win->box.logicalY(e.motion.y);
            push(MessageType::MouseMove, win->id, 0, win->pointerX, win->pointerY);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int code = buttonCode(e.button.button);
            if (code == 0) break;
            keyChanged(code, e.type == SDL_MOUSEBUTTONDOWN);
            if (code == vk::LButton && dragReleasePending_) {
                dragReleasePending_ = false;
                if (e.type == SDL_MOUSEBUTTONUP) break;
            }
            if (dragging_) {
                // The press that started a drag and everything until its release belong to
                // the drag, as a press on a title bar would.
                if (e.type == SDL_MOUSEBUTTONUP && code == vk::LButton) {
                    dragging_ = 0;
                    SDL_CaptureMouse(SDL_FALSE);
                }
                break;
            }
            Win* win = findSdl(e.button.windowID);
            if (!win || !takesInput(win->id)) break;
            const int lx = win->box.logicalX(e.button.x), ly = win->box.logicalY(e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN && code == vk::LButton && win->dragTest &&
                !win->fullscreen && win->dragTest(lx, ly)) {
                dragging_ = win->id;
                SDL_GetWindowPosition(win->window, &dragWindowX_, &dragWindowY_);
                dragPointerX_ = dragWindowX_ + e.button.x;
                dragPointerY_ = dragWindowY_ + e.button.y;
                SDL_CaptureMouse(SDL_TRUE);
                break;
            }
            if (lx != win->pointerX || ly != win->pointerY) {
                // The pointer came here without a motion (a warp, a tap on a touch pad): the
                // controls under it see it arrive before they see the press.
                win->pointerX = lx;
                win->pointerY = ly;
                push(MessageType::MouseMove, win->id, 0, lx, ly);
            }
            push(e.type == SDL_MOUSEBUTTONDOWN ? MessageType::MouseDown : MessageType::MouseUp,
                 win->id, code, lx, ly);
            break;
        }
        default:
            break;
    }
}

void SdlBackend::followDrag() {
    Win* drag = find(dragging_);
    int gx = 0, gy = 0;
    const uint32_t buttons = SDL_GetGlobalMouseState(&gx, &gy);
    if (!drag || !(buttons & SDL_BUTTON_LMASK)) {
        // Released (perhaps before its event arrives): the drag is over, and the release
        // still on its way belongs to it.
        dragging_ = 0;
        dragReleasePending_ = true;
        SDL_CaptureMouse(SDL_FALSE);
        if (!drag) return;
    }
    SDL_SetWindowPosition(drag->window, dragWindowX_ + gx - dragPointerX_,
                          dragWindowY_ + gy - dragPointerY_);
    if (const Win* owner = find(drag->owner); owner && drag->placed) {
        // A dialog stays where it was dragged to when its owner changes size.
        int x = 0, y = 0, ox = 0, oy = 0;
        SDL_GetWindowPosition(drag->window, &x, &y);
        SDL_GetWindowPosition(owner->window, &ox, &oy);
        drag->placeX = owner->box.logicalX(x - ox);
        drag->placeY = owner->box.logicalY(y - oy);
    }
}

bool SdlBackend::getMessage(Message& msg) {
    for (;;) {
        while (!ready_.empty()) {
            msg = ready_.front();
            ready_.pop_front();
            if (!deliverable(msg)) continue;
            return msg.type != MessageType::Quit;
        }
        // A tick pass that is due runs first; otherwise the wait ends when the next one is.
        int timeout = runDuePass();
        if (timeout == 0) continue;
        SDL_Event e;
        if (dragging_) {
            // While a drag lasts the pointer is followed directly: motion events may not
            // arrive while the window moves under the pointer.
            followDrag();
            if (!SDL_WaitEventTimeout(&e, timeout < 0 ? 10 : std::min(timeout, 10))) continue;
        } else if (waiter_.attached()) {
            waitForEvents(timeout);
            continue;
        } else if (timeout > 0) {
            if (!SDL_WaitEventTimeout(&e, timeout)) continue;
        } else if (!SDL_WaitEvent(&e)) {
            std::fprintf(stderr, translateUtf8("grubler: event queue failed (%s)\n"),
                         SDL_GetError());
            msg = Message{};
            msg.type = MessageType::Quit;
            msg.code = 1;
            return false;
        }
        translate(e);
    }
}

void SdlBackend::waitForEvents(int timeout) {
    // SDL reads the display connection (and the pads) only when there may be something:
    // after the wait saw the connection or another thread stir, when Xlib read events while
    // the pass drew, while a pad is plugged in, and once a second for pads being plugged in.
    const uint32_t now = nowMs();
    const bool pads = SDL_NumJoysticks() > 0;
    if (pumpWanted_ || waiter_.queued() || pads || now - lastPump_ >= 1000) {
        SDL_PumpEvents();
        pumpWanted_ = false;
        lastPump_ = now;
    }
    SDL_Event e;
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        translate(e);
        return;
    }
    // A pad's presses are read by pumping: with one plugged in the wait stays short.
    const int limit = pads ? 10 : 1000;
    if (waiter_.wait(timeout < 0 ? limit : std::min(timeout, limit))) pumpWanted_ = true;
}

void SdlBackend::postMessage(const Message& msg) {
    SDL_Event e{};
    e.type = userEvent_;
    e.user.data1 = new Message(msg);
    if (SDL_PushEvent(&e) != 1) delete static_cast<Message*>(e.user.data1);
    EventWait::wake();
}

bool SdlBackend::cursorPosition(WindowId w, int& x, int& y) {
    Win* win = find(w);
    if (!win) return false;
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(win->window, &wx, &wy);
    x = win->box.logicalX(gx - wx);
    y = win->box.logicalY(gy - wy);
    return true;
}

// --- Desktop services --------------------------------------------------------------------

void SdlBackend::setClipboardText(std::string_view cp1252) {
    clipboardFallback_.assign(cp1252);
    if (video_ && !dummyVideo_) SDL_SetClipboardText(cp1252ToUtf8(cp1252).c_str());
}

std::string SdlBackend::clipboardText() {
    if (!video_ || dummyVideo_) return clipboardFallback_;
    char* text = SDL_GetClipboardText();
    std::string out = text ? utf8ToCp1252(text) : std::string();
    SDL_free(text);
    return out;
}

bool SdlBackend::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) return false;
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void SdlBackend::messageBox(std::string_view text, std::string_view caption) {
    const std::string t = cp1252ToUtf8(text), c = cp1252ToUtf8(caption);
    // The box only reports why the program cannot go on: a termination request while it is
    // up ends the program as the box's OK would.
    SignalWatch::MessageBoxScope scope(1);
    // Also on standard error: a player who started the game from a terminal, or whose desktop
    // cannot show the box, still reads why.
    std::fprintf(stderr, "%s: %s\n", c.empty() ? "grubler" : c.c_str(), t.c_str());
    std::fflush(stderr);
    if (video_ && !dummyVideo_)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c.c_str(), t.c_str(), nullptr);
}

std::string SdlBackend::programDirectory() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "./";
    SDL_free(base);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

void SdlBackend::setWindowIcon(int width, int height, const std::vector<uint32_t>& argb) {
    if (!onUiThread() || !video_) return;
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;  // no icon is no reason to stop the game
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(icon->pixels) + size_t(y) * size_t(icon->pitch),
                    argb.data() + size_t(y) * size_t(width), size_t(width) * 4);
    if (icon_) SDL_FreeSurface(icon_);
    icon_ = icon;
    for (auto& [id, win] : windows_) SDL_SetWindowIcon(win.window, icon_);
}

void SdlBackend::setScreenSaverAllowed(bool allowed) {
    if (screenSaverWish_.exchange(allowed ? 1 : 0) == (allowed ? 1 : 0)) return;
    SDL_Event e{};
    e.type = desktopEvent_;
    SDL_PushEvent(&e);
    EventWait::wake();
}

}  // namespace platform
