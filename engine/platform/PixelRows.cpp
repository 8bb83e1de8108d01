#include "engine/platform/PixelRows.h"

#include <algorithm>
#include <cstring>

namespace platform {

Rect clipToBuffer(const Rect& r, const PixelBuffer& b, int width, int height) {
    if (!b.pixels) return {};
    const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min({r.right, width, b.width}),
                 std::min({r.bottom, height, b.height})};
    return c.empty() ? Rect{} : c;
}

void convertRow(const uint8_t* src, uint32_t* dst, int n, const Surface32& f) {
    if (f.rshift == 16 && f.gshift == 8 && f.bshift == 0) {
        // The usual X surface: blue, green, red in memory as in our buffer, with a fourth
        // byte. Four bytes are read at once (the last pixel of a row by bytes, so that
        // nothing past the row is read); the loop vectorises.
        for (int i = 0; i + 1 < n; ++i) {
            uint32_t v;
            std::memcpy(&v, src + 3 * i, 4);
            dst[i] = (v & 0xFFFFFFu) | f.amask;
        }
        const uint8_t* p = src + 3 * (n - 1);
        dst[n - 1] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | f.amask;
        return;
    }
    for (int x = 0; x < n; ++x, src += 3)
        dst[x] = (uint32_t(src[2]) << f.rshift) | (uint32_t(src[1]) << f.gshift) |
                 (uint32_t(src[0]) << f.bshift) | f.amask;
}

Rect copyRect(const PixelBuffer& src, const Rect& r, const Surface32& dst) {
    const Rect c = clipToBuffer(r, src, dst.width, dst.height);
    if (c.empty()) return c;
    for (int y = c.top; y < c.bottom; ++y)
        convertRow(bufferRow(src, y) + size_t(c.left) * 3,
                   reinterpret_cast<uint32_t*>(dst.pixels + size_t(y) * size_t(dst.pitch)) + c.left,
                   c.right - c.left, dst);
    return c;
}

}  // namespace platform
