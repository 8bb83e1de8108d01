#pragma once
// Where the game's fixed logical picture sits in a window of any size: scaled to fit and
// keeping its aspect, centred, with bars of the frame colour on the two sides it does not
// fill. Both directions of the mapping agree exactly: the window pixel a logical pixel is
// drawn to maps back to that logical pixel, so the pointer lands where the player sees it.

#include "engine/platform/Platform.h"

namespace platform {

class Letterbox {
  public:
    Letterbox() = default;
    // The picture of logicalW x logicalH fitted into a window of windowW x windowH.
    static Letterbox fit(int logicalW, int logicalH, int windowW, int windowH);

    // The window column where logical column lx begins (lx may lie outside the picture).
    int windowX(int lx) const;
    int windowY(int ly) const;
    // The logical column that window column wx shows; outside the picture it continues past
    // the edges (negative, or logicalW and more), so the pointer can leave the picture.
    int logicalX(int wx) const;
    int logicalY(int wy) const;
    // The window pixels that show the logical rectangle.
    Rect toWindow(const Rect& logical) const;

    // The picture's place in the window.
    Rect picture() const { return {x_, y_, x_ + w_, y_ + h_}; }
    int logicalWidth() const { return lw_; }
    int logicalHeight() const { return lh_; }
    int windowWidth() const { return ww_; }
    int windowHeight() const { return wh_; }
    // The picture is a whole multiple of the logical size (drawn sharp, pixel for pixel).
    bool whole() const { return w_ % lw_ == 0 && w_ / lw_ == h_ / lh_ && h_ % lh_ == 0; }
    // The picture fills the window at its logical size: nothing to scale.
    bool identity() const { return w_ == lw_ && h_ == lh_ && x_ == 0 && y_ == 0; }

  private:
    int lw_ = 1, lh_ = 1, ww_ = 1, wh_ = 1;
    int x_ = 0, y_ = 0, w_ = 1, h_ = 1;
};

}  // namespace platform
