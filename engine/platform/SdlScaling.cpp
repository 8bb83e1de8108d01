// The SDL desktop's scaled windows: a top-level window may be resized or shown full screen,
// the engine's logical picture is scaled into it through a letterbox, and the pointer is
// mapped back to logical pixels before the engine sees it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/ScaledCopy.h"
#include "engine/platform/SdlBackend.h"

namespace platform {

bool SdlBackend::copyScaled(Win& win, const std::vector<Rect>& rects, bool whole) {
    SDL_Surface* s = SDL_GetWindowSurface(win.window);
    if (!s || s->format->BytesPerPixel != 4 || s->format->Rloss || s->format->Gloss ||
        s->format->Bloss)
        return false;
    if (s->w != win.box.windowWidth() || s->h != win.box.windowHeight())
        win.box = Letterbox::fit(win.logicalW, win.logicalH, s->w, s->h);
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
    std::vector<SDL_Rect> shown;
    const Rect all{0, 0, win.logicalW, win.logicalH};
    if (whole) {
        fillBars(win.box, dst, win.background);
        platform::copyScaled(win.buffer, win.box, all, dst);
        shown.push_back({0, 0, s->w, s->h});
    } else {
        for (const Rect& r : rects) {
            const Rect w = platform::copyScaled(win.buffer, win.box, r, dst);
            if (!w.empty()) shown.push_back({w.left, w.top, w.right - w.left, w.bottom - w.top});
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(win.window, shown.data(), int(shown.size()));
    return true;
}

int SdlBackend::openingScale(int logicalW, int logicalH) {
    if (!video_ || dummyVideo_) return 1;
    // A desktop that scales its programs says so through GDK_SCALE; otherwise the screen's
    // density tells (96 dots per inch is one).
    int scale = 1;
    if (const char* env = std::getenv("GDK_SCALE"); env && std::atoi(env) > 0) {
        scale = std::atoi(env);
    } else {
        float ddpi = 0, hdpi = 0, vdpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0)
            scale = std::max(1, int(std::floor(hdpi / 96.0f + 0.25f)));
    }
    SDL_Rect usable{0, 0, logicalW, logicalH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    while (scale > 1 && (logicalW * scale > usable.w || logicalH * scale > usable.h)) --scale;
    return std::clamp(scale, 1, 8);
}

void SdlBackend::windowResized(Win& win, int width, int height) {
    win.box = Letterbox::fit(win.logicalW, win.logicalH, width, height);
    std::lock_guard<std::recursive_mutex> lock(engineLock());
    copyToSurface(win, {}, true);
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

bool SdlBackend::fullscreenKey(const SDL_Event& e) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (sym != SDLK_F11 && !((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) return false;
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

}  // namespace platform
