#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Division rounding toward minus infinity, for points left of or above the picture.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

Letterbox Letterbox::fit(int logicalW, int logicalH, int windowW, int windowH) {
    Letterbox b;
    b.lw_ = std::max(1, logicalW);
    b.lh_ = std::max(1, logicalH);
    b.ww_ = std::max(1, windowW);
    b.wh_ = std::max(1, windowH);
    // Width-limited when the window is relatively narrower than the picture.
    if (int64_t(b.ww_) * b.lh_ <= int64_t(b.wh_) * b.lw_) {
        b.w_ = b.ww_;
        b.h_ = int((int64_t(b.ww_) * b.lh_ * 2 + b.lw_) / (2 * int64_t(b.lw_)));
    } else {
        b.h_ = b.wh_;
        b.w_ = int((int64_t(b.wh_) * b.lw_ * 2 + b.lh_) / (2 * int64_t(b.lh_)));
    }
    b.w_ = std::clamp(b.w_, 1, b.ww_);
    b.h_ = std::clamp(b.h_, 1, b.wh_);
    b.x_ = (b.ww_ - b.w_) / 2;
    b.y_ = (b.wh_ - b.h_) / 2;
    return b;
}

int Letterbox::windowX(int lx) const {
    return x_ + int(floorDiv(int64_t(lx) * w_, lw_));
}

int Letterbox::windowY(int ly) const {
    return y_ + int(floorDiv(int64_t(ly) * h_, lh_));
}

// Window column d (from the picture's left) belongs to logical column l when
// windowX(l) <= d < windowX(l + 1), that is l = floor(((d + 1) * lw - 1) / w).
int Letterbox::logicalX(int wx) const {
    return int(floorDiv((int64_t(wx - x_) + 1) * lw_ - 1, w_));
}

int Letterbox::logicalY(int wy) const {
    return int(floorDiv((int64_t(wy - y_) + 1) * lh_ - 1, h_));
}

Rect Letterbox::toWindow(const Rect& r) const {
    return {windowX(r.left), windowY(r.top), windowX(r.right), windowY(r.bottom)};
}

}  // namespace platform
