#pragma once
// Presenting a window's picture through an image in memory shared with the X server
// (MIT-SHM), on an X connection of the presenter's own: the frame is composed in the image
// (or its rectangles written into it) and put to the window with one flush, without waiting
// for the server; the server's word that it has read the image is awaited only before the
// image is written again.
// Where the server cannot share memory (a remote display, no MIT-SHM), open() gives nothing
// and the window is presented through SDL's window surface instead. UI thread only.

#include <cstddef>
#include <memory>

#include "engine/platform/PixelRows.h"
#include "engine/platform/Platform.h"

struct SDL_Window;

namespace platform {

class ShmPresenter {
  public:
    // A presenter for the SDL window; null when it is not an X window, the display cannot
    // be opened a second time, has no MIT-SHM, refuses our memory, the window's pixels are
    // not 32 bits, or GRUBLER_NO_SHM is set (the window then uses SDL's surface).
    static std::unique_ptr<ShmPresenter> open(SDL_Window* window);
    ~ShmPresenter();

    // The image to draw into, width x height pixels (made anew when the size differs), once
    // the server has read what was last put from it. Null pixels when it cannot be made.
    Surface32 image(int width, int height);
    // Shows these rectangles of the image in the window and returns at once.
    void show(const Rect* rects, size_t count);
    // Counts the images made: it changes whenever image() made a new one (whose pixels are
    // not those of the last frame).
    uint32_t generation() const;

    struct State;  // the X side, kept out of this header

  private:
    explicit ShmPresenter(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace platform
