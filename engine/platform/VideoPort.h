#pragma once
// The screen and the pictures on it: presenting the engine's back buffer in a window, the
// screen's size, full screen and the size top-level windows open at. The window's canvas
// presents through it; the start-up and the options ask about the screen.

#include <cstddef>

#include "engine/platform/PlatformTypes.h"

namespace platform {

class VideoPort {
  public:
    virtual ~VideoPort() = default;

    // Shows these rectangles of `buffer` (same size as the client area) in the
    // window, unchanged. May be called on another thread under engineLock(); the
    // backend copies what it needs before the lock is released or takes the lock
    // itself when it copies later, so the buffer must stay alive while the window does.
    virtual void present(WindowId w, const PixelBuffer& buffer, const Rect* rects,
                         size_t count) = 0;
    // The picture the window system shows for the window, to compose its frames in place
    // (nothing is copied on presenting it): the client area's size in the engine's layout,
    // ready to be written once this returns (the system has read the last frame) and until
    // the window is next presented. Null pixels when the window has none (scaled, another
    // pixel layout, no shared image, another thread): the engine then composes into a buffer
    // of its own. `generation` changes whenever the picture is made anew, when its pixels are
    // no longer the last frame's. UI thread.
    virtual PixelBuffer canvas(WindowId /*w*/, uint32_t& /*generation*/) { return {}; }
    // The size of the screen the windows open on.
    virtual void screenSize(int& width, int& height) = 0;
    // Whether windows can be shown at all; false once the desktop found no display that
    // answers (it has said so on standard error).
    virtual bool hasDisplay() { return true; }

    // --- Full screen and the opening size (a desktop without a window system ignores these)
    // Shows the top-level windows over the whole screen or in a window; asked before they
    // exist it decides how they open. The player toggles it with F11 or Alt+Enter.
    virtual void setFullscreen(bool /*on*/) {}
    // Whether the top-level windows are shown over the whole screen now.
    virtual bool fullscreen() { return false; }
    // The size in screen pixels a top-level window opens at when it is not full screen;
    // 0 x 0 lets the desktop choose by the screen's scale. A size beyond the screen is cut.
    virtual void setOpeningSize(int /*width*/, int /*height*/) {}
    // The size the player last gave a top-level window shown in a window (not full screen,
    // not maximised), to open at next time; false when the player has not resized one.
    virtual bool lastWindowedSize(int& /*width*/, int& /*height*/) { return false; }
};

}  // namespace platform
