/*
 * Copies a rectangle of the engine's picture to the same place in a window surface, clipping first
 * and then converting row by row.
 */
#include "engine/platform/PixelRows.h"

#include <algorithm>
#include <cstring>

namespace platform {

Rect clipToBuffer(const Rect& r, const PixelBuffer& b, int width, int height) {
    if (!b.pixels) return {};
    const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min({r.right, width, b.width}),
                 std::min({r.bottom, height, b.height})};
    // A miss leaves crossed edges, such as left 700 and right 640, and becomes all zeros instead.
    return c.empty() ? Rect{} : c;
}

void convertRow(const uint32_t* src, uint32_t* dst, int n, const Surface32& f) {
    if (f.rshift == 16 && f.gshift == 8 && f.bshift == 0) {
        // The usual X surface: the same bytes, with the alpha of an ARGB one (the loop
        // vectorises).
        if (!f.amask) {
            std::memcpy(dst, src, size_t(n) * 4);
            return;
        }
        for (int i = 0; i < n; ++i) dst[i] = src[i] | f.amask;
        return;
    }
    // Other layouts move each channel: 0x00112233 with shifts 0, 8 and 16 becomes 0x00332211, then
    // amask is ORed in.
    for (int x = 0; x < n; ++x) {
        const uint32_t p = src[x];
        dst[x] = (((p >> 16) & 0xFF) << f.rshift) | (((p >> 8) & 0xFF) << f.gshift) |
                 ((p & 0xFF) << f.bshift) | f.amask;
    }
}

Rect copyRect(const PixelBuffer& src, const Rect& r, const Surface32& dst) {
    const Rect c = clipToBuffer(r, src, dst.width, dst.height);
    if (c.empty()) return c;
    // The pitch counts bytes, so it is added before the cast; left counts pixels, after it.
    for (int y = c.top; y < c.bottom; ++y)
        convertRow(bufferRow(src, y) + c.left,
                   reinterpret_cast<uint32_t*>(dst.pixels + size_t(y) * size_t(dst.pitch)) + c.left,
                   c.right - c.left, dst);
    return c;
}

}  // namespace platform
