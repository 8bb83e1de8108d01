#include "engine/platform/PixelRows.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

Rect clipToBuffer(const Rect& r, const PixelBuffer& b, int width, int height) {
    if (!b.pixels) return {};
    const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min({r.right, width, b.width}),
                 std::min({r.bottom, height, b.height})};
    return c.empty() ? Rect{} : c;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The usual X surface four pixels a step with one byte shuffle; each 16-byte read stays
// inside the row. The two to five pixels left of a row of at least six come from the 16
// bytes that end the row, in one or two shuffles (writing again pixels already written
// gives the same values); shorter rows go one pixel at a time. Returns how many are done.
__attribute__((target("ssse3"))) int convertShuffled(const uint8_t* src, uint32_t* dst, int n,
                                                      uint32_t fill) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i extra = _mm_set1_epi32(int(fill));
    int i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_shuffle_epi8(v, spread), extra));
    }
    if (i < n && n >= 6) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * n - 16));
        if (n - i == 5) {
            const __m128i fifthLast =
                _mm_setr_epi8(1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 5),
                             _mm_or_si128(_mm_shuffle_epi8(v, fifthLast), extra));
        }
        const __m128i last =
            _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4),
                         _mm_or_si128(_mm_shuffle_epi8(v, last), extra));
        return n;
    }
    for (; i < n; ++i) {
        const uint8_t* p = src + 3 * i;
        dst[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | fill;
    }
    return n;
}

bool canShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#else
int convertShuffled(const uint8_t*, uint32_t*, int, uint32_t) {
    return 0;
}

bool canShuffle() {
    return false;
}
#endif

}  // namespace

void convertRow(const uint8_t* src, uint32_t* dst, int n, const Surface32& f) {
    if (f.rshift == 16 && f.gshift == 8 && f.bshift == 0) {
        if ((f.amask & 0xFFFFFFu) == 0 && canShuffle() && convertShuffled(src, dst, n, f.amask))
            return;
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
