// The SDL desktop's scaled windows: a top-level window may be resized or shown full screen,
// the engine's logical picture is scaled into it through a letterbox, and the pointer is
// mapped back to logical pixels before the engine sees it.
#include <algorithm>
#include <cmath>

#include "engine/platform/DisplayDensity.h"
#include "engine/platform/ScaledCopy.h"
#include "engine/platform/SdlBackend.h"

namespace platform {

void SdlBackend::scaleInto(Win& win, const Surface32& dst, const std::vector<Rect>& rects,
                           bool whole) {
    if (dst.width != win.box.windowWidth() || dst.height != win.box.windowHeight())
        win.box = Letterbox::fit(win.logicalW, win.logicalH, dst.width, dst.height);
    win.shown.clear();
    if (whole) {
        fillBars(win.box, dst, edgeColour(win.buffer, win.background));
        platform::copyScaled(win.buffer, win.box, Rect{0, 0, win.logicalW, win.logicalH}, dst);
        win.shown.push_back({0, 0, dst.width, dst.height});
        return;
    }
    for (const Rect& r : rects) {
        const Rect w = platform::copyScaled(win.buffer, win.box, r, dst);
        if (!w.empty()) win.shown.push_back(w);
    }
}

bool SdlBackend::copyScaled(Win& win, const std::vector<Rect>& rects, bool whole) {
    SDL_Surface* s = SDL_GetWindowSurface(win.window);
    if (!s || s->format->BytesPerPixel != 4 || s->format->Rloss || s->format->Gloss ||
        s->format->Bloss)
        return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    Surface32 dst;
    dst.pixels = static_cast<uint8_t*>(s->pixels);
    dst.pitch = s->pitch;
    dst.width = s->w;
    dst.height = s->h;
    dst.rshift = s->format->Rshift;
    dst.gshift = s->format->Gshift;
    dst.bshift = s->format->Bshift;
    dst.amask = s->format->Amask;
    scaleInto(win, dst, rects, whole);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    std::vector<SDL_Rect> shown;
    for (const Rect& r : win.shown)
        shown.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(win.window, shown.data(), int(shown.size()));
    return true;
}

int SdlBackend::openingScale(int logicalW, int logicalH) {
    if (!video_ || dummyVideo_) return 1;
    // The desktop's own scale (GDK_SCALE), else the density it asks programs to draw at
    // (Xft.dpi), else the display's measured density.
    DensityFacts facts = gatherDensityFacts();
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0) facts.displayDpi = hdpi;
    int scale = scaleFromDensity(facts);
    SDL_Rect usable{0, 0, logicalW, logicalH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    while (scale > 1 && (logicalW * scale > usable.w || logicalH * scale > usable.h)) --scale;
    return std::clamp(scale, 1, 8);
}

void SdlBackend::windowResized(Win& win, int width, int height) {
    win.box = Letterbox::fit(win.logicalW, win.logicalH, width, height);
    if (win.scalable && !win.fullscreen &&
        !(SDL_GetWindowFlags(win.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) &&
        (lastWindowedW_ > 0 || width != openedW_ || height != openedH_)) {
        // Only a size the player gave the window is remembered: one the game chose by the
        // screen's scale is chosen again next time.
        lastWindowedW_ = width;
        lastWindowedH_ = height;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(engineLock());
        copyToSurface(win, {}, true);
    }
    dialogsFollow(win);
}

void SdlBackend::logicalCorner(const Win& win, int& x, int& y) {
    SDL_GetWindowPosition(win.window, &x, &y);
    if (const Win* owner = find(win.owner)) {
        int ox = 0, oy = 0, cx = 0, cy = 0;
        SDL_GetWindowPosition(owner->window, &ox, &oy);
        logicalCorner(*owner, cx, cy);
        x = cx + owner->box.logicalX(x - ox);
        y = cy + owner->box.logicalY(y - oy);
        return;
    }
    x += (win.box.windowWidth() - win.logicalW) / 2;
    y += (win.box.windowHeight() - win.logicalH) / 2;
}

namespace {

// The part of the screen a dialog of the window may use: all of it over a full-screen
// window, else what the desktop's panels leave.
SDL_Rect screenFor(SDL_Window* window, bool fullscreen) {
    SDL_Rect r{0, 0, 1 << 20, 1 << 20};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if ((fullscreen ? SDL_GetDisplayBounds(display, &r)
                    : SDL_GetDisplayUsableBounds(display, &r)) != 0 ||
        r.w <= 0 || r.h <= 0)
        r = {0, 0, 1 << 20, 1 << 20};
    return r;
}

}  // namespace

void SdlBackend::dialogSize(const Win* owner, int logicalW, int logicalH, int& width, int& height) {
    width = logicalW;
    height = logicalH;
    if (!owner || owner->box.identity()) return;
    // The owner's picture scale, so that a dialog's pixels are as large as the game's.
    const Rect pic = owner->box.picture();
    const double sx = double(pic.right - pic.left) / owner->logicalW;
    const double sy = double(pic.bottom - pic.top) / owner->logicalH;
    const SDL_Rect screen = screenFor(owner->window, owner->fullscreen);
    const double fit = std::min({1.0, screen.w / (logicalW * sx), screen.h / (logicalH * sy)});
    width = std::max(1, int(std::lround(logicalW * sx * fit)));
    height = std::max(1, int(std::lround(logicalH * sy * fit)));
}

void SdlBackend::followOwner(Win& dialog) {
    const Win* owner = find(dialog.owner);
    if (!owner || !dialog.window) return;
    int w = 0, h = 0, cw = 0, ch = 0;
    dialogSize(owner, dialog.logicalW, dialog.logicalH, w, h);
    SDL_GetWindowSize(dialog.window, &cw, &ch);
    if (cw != w || ch != h) {
        SDL_SetWindowSize(dialog.window, w, h);
        SDL_GetWindowSize(dialog.window, &w, &h);
        dialog.box = Letterbox::fit(dialog.logicalW, dialog.logicalH, w, h);
        std::lock_guard<std::recursive_mutex> lock(engineLock());
        copyToSurface(dialog, {}, true);
    }
    if (dialog.placed) {
        // The logical rectangle the engine placed mapped through the owner's letterbox; a
        // dialog the screen made smaller keeps its centre there.
        const Letterbox& b = owner->box;
        const int left = b.windowX(dialog.placeX);
        const int top = b.windowY(dialog.placeY);
        const int right = b.windowX(dialog.placeX + dialog.logicalW);
        const int bottom = b.windowY(dialog.placeY + dialog.logicalH);
        int ox = 0, oy = 0;
        SDL_GetWindowPosition(owner->window, &ox, &oy);
        int x = ox + left + (right - left - w) / 2;
        int y = oy + top + (bottom - top - h) / 2;
        // The whole dialog stays on the screen, frame and all.
        int bl = 0, bt = 0, br = 0, bb = 0;
        if (SDL_GetWindowBordersSize(dialog.window, &bt, &bl, &bb, &br) != 0) bl = bt = br = bb = 0;
        const SDL_Rect screen = screenFor(owner->window, owner->fullscreen);
        x = std::max(std::min(x, screen.x + screen.w - w - br), screen.x + bl);
        y = std::max(std::min(y, screen.y + screen.h - h - bb), screen.y + bt);
        SDL_SetWindowPosition(dialog.window, x, y);
    }
    // Over a full-screen owner the dialog stays in front.
    if (owner->fullscreen && (SDL_GetWindowFlags(dialog.window) & SDL_WINDOW_SHOWN))
        SDL_RaiseWindow(dialog.window);
    // A move of our own is not reported back as one: the dialog's own dialogs follow now.
    dialogsFollow(dialog);
}

void SdlBackend::dialogsFollow(const Win& owner) {
    for (auto& [id, win] : windows_)
        if (win.owner == owner.id && &win != &owner) followOwner(win);
}

void SdlBackend::applyFullscreen(Win& win, bool on) {
    if (!win.scalable || !video_) return;
    if (SDL_SetWindowFullscreen(win.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        win.fullscreen = on;
}

void SdlBackend::setFullscreen(bool on) {
    fullscreenWanted_ = on;
    if (!onUiThread()) return;
    for (auto& [id, win] : windows_)
        if (win.scalable && win.fullscreen != on) applyFullscreen(win, on);
}

bool SdlBackend::fullscreenKey(const SDL_Event& e, int code) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    constexpr int kF11 = vk::F1 + 10;
    if (code != kF11 && !((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) return false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        // From a dialog the toggle reaches the top-level window it belongs to.
        Win* win = findSdl(e.key.windowID);
        while (win && !win->scalable && find(win->owner)) win = find(win->owner);
        if (win && win->scalable) {
            fullscreenWanted_ = !win->fullscreen;
            applyFullscreen(*win, fullscreenWanted_);
        }
    }
    return true;
}

bool SdlBackend::fullscreen() {
    for (auto& [id, win] : windows_)
        if (win.scalable) return win.fullscreen;
    return fullscreenWanted_;
}

void SdlBackend::setOpeningSize(int width, int height) {
    openingW_ = std::max(0, width);
    openingH_ = std::max(0, height);
}

bool SdlBackend::lastWindowedSize(int& width, int& height) {
    if (lastWindowedW_ <= 0 || lastWindowedH_ <= 0) return false;
    width = lastWindowedW_;
    height = lastWindowedH_;
    return true;
}

}  // namespace platform
