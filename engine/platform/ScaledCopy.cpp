#include "engine/platform/ScaledCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

inline uint32_t pack(const Surface32& d, uint32_t r, uint32_t g, uint32_t b) {
    return (r << d.rshift) | (g << d.gshift) | (b << d.bshift) | d.amask;
}

inline const uint8_t* srcRow(const PixelBuffer& s, int y) {
    return s.pixels + size_t(s.height - 1 - y) * size_t(s.stride);
}

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void fillRect(const Surface32& d, const Rect& r, uint32_t px) {
    const Rect c = intersect(r, {0, 0, d.width, d.height});
    if (c.empty()) return;
    for (int y = c.top; y < c.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(d.pixels + size_t(y) * size_t(d.pitch));
        std::fill(row + c.left, row + c.right, px);
    }
}

// Whole multiples: every window pixel shows the logical pixel it maps back to, and a row
// that shows the same logical row as the one above it is a copy of it.
void copyNearest(const PixelBuffer& s, const Letterbox& box, const Rect& w, const Surface32& d) {
    std::vector<int> column(size_t(w.right - w.left));
    for (int x = w.left; x < w.right; ++x)
        column[size_t(x - w.left)] = std::clamp(box.logicalX(x), 0, s.width - 1) * 3;
    int lastRow = -1;
    uint32_t* previous = nullptr;
    for (int y = w.top; y < w.bottom; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(d.pixels + size_t(y) * size_t(d.pitch)) + w.left;
        const int ly = std::clamp(box.logicalY(y), 0, s.height - 1);
        if (ly == lastRow && previous) {
            std::memcpy(row, previous, size_t(w.right - w.left) * 4);
        } else {
            const uint8_t* src = srcRow(s, ly);
            for (size_t i = 0; i < column.size(); ++i) {
                const uint8_t* p = src + column[i];
                row[i] = pack(d, p[2], p[1], p[0]);
            }
        }
        lastRow = ly;
        previous = row;
    }
}

// One tap pair of the smooth filter: the two source pixels and the weight (0..256) of the
// second, for the centre of a window pixel.
struct Tap {
    int a, b, weight;
};
Tap tapFor(int windowPos, int origin, int extent, int logical) {
    // Centre of the window pixel in logical pixels, less half a pixel, in 1/256 steps.
    const int64_t pos =
        ((int64_t(windowPos - origin) * 2 + 1) * logical * 256) / (2 * int64_t(extent)) - 128;
    const int64_t clamped = std::clamp<int64_t>(pos, 0, int64_t(logical - 1) * 256);
    const int a = int(clamped >> 8);
    return {a, std::min(a + 1, logical - 1), int(clamped & 255)};
}

void copySmooth(const PixelBuffer& s, const Letterbox& box, const Rect& w, const Surface32& d) {
    const Rect pic = box.picture();
    std::vector<Tap> cols(size_t(w.right - w.left));
    for (int x = w.left; x < w.right; ++x) {
        Tap t = tapFor(x, pic.left, pic.right - pic.left, s.width);
        cols[size_t(x - w.left)] = {t.a * 3, t.b * 3, t.weight};
    }
    for (int y = w.top; y < w.bottom; ++y) {
        const Tap ty = tapFor(y, pic.top, pic.bottom - pic.top, s.height);
        const uint8_t* r0 = srcRow(s, ty.a);
        const uint8_t* r1 = srcRow(s, ty.b);
        const int wy = ty.weight;
        uint32_t* row =
            reinterpret_cast<uint32_t*>(d.pixels + size_t(y) * size_t(d.pitch)) + w.left;
        for (size_t i = 0; i < cols.size(); ++i) {
            const Tap& c = cols[i];
            const int wx = c.weight;
            uint32_t ch[3];
            for (int k = 0; k < 3; ++k) {
                const int top = r0[c.a + k] * (256 - wx) + r0[c.b + k] * wx;
                const int bottom = r1[c.a + k] * (256 - wx) + r1[c.b + k] * wx;
                ch[k] = uint32_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
            }
            row[i] = pack(d, ch[2], ch[1], ch[0]);
        }
    }
}

}  // namespace

Rect copyScaled(const PixelBuffer& src, const Letterbox& box, const Rect& logical,
                const Surface32& dst) {
    if (!src.pixels || !dst.pixels) return {};
    Rect l = intersect(logical, {0, 0, src.width, src.height});
    if (l.empty()) return {};
    const bool whole = box.whole();
    // The smooth filter reads one pixel around each: window pixels just outside the
    // rectangle's own change too.
    if (!whole)
        l = intersect({l.left - 1, l.top - 1, l.right + 1, l.bottom + 1},
                      {0, 0, src.width, src.height});
    const Rect w =
        intersect(intersect(box.toWindow(l), box.picture()), {0, 0, dst.width, dst.height});
    if (w.empty()) return {};
    if (whole)
        copyNearest(src, box, w, dst);
    else
        copySmooth(src, box, w, dst);
    return w;
}

void fillBars(const Letterbox& box, const Surface32& dst, uint32_t colour) {
    const uint32_t px = pack(dst, colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
    const Rect p = box.picture();
    const int W = box.windowWidth(), H = box.windowHeight();
    fillRect(dst, {0, 0, W, p.top}, px);
    fillRect(dst, {0, p.bottom, W, H}, px);
    fillRect(dst, {0, p.top, p.left, p.bottom}, px);
    fillRect(dst, {p.right, p.top, W, p.bottom}, px);
}

}  // namespace platform
