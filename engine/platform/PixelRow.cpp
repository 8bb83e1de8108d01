/*
 * Widens three-byte pixels to 32-bit ones, ORing fill into each. The shuffled route does four at a
 * time and hands its leftovers to the plain loop, which also takes whole rows when the processor
 * lacks SSSE3 or fill has bits among the colour bytes.
 */
#include "engine/platform/PixelRow.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GRUBLER_PIXELROW_SSSE3 1
#endif

namespace platform {

namespace {

void bgrToBgrxPlain(uint32_t* to, const uint8_t* from, int n, uint32_t fill, int start) {
    for (int i = start; i < n; ++i) {
        const uint8_t* p = from + 3 * i;
        to[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | fill;
    }
}

#ifdef GRUBLER_PIXELROW_SSSE3
// Four pixels a step with one byte shuffle; each 16-byte read stays inside the row
// (the last pixels go one at a time).
__attribute__((target("ssse3"))) void bgrToBgrxShuffled(uint32_t* to, const uint8_t* from,
                                                         int n, uint32_t fill) {
    // Each -1 makes the shuffle write a zero byte, where fill is then ORed in.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i extra = _mm_set1_epi32(int(fill));
    int i = 0;
    // A load takes 16 bytes but five pixels hold only 15, so at least six must remain.
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_or_si128(_mm_shuffle_epi8(v, spread), extra));
    }
    bgrToBgrxPlain(to, from, n, fill, i);
}
#endif

}  // namespace

void bgrToBgrx(uint32_t* to, const uint8_t* from, int pixels, uint32_t fill) {
#ifdef GRUBLER_PIXELROW_SSSE3
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles && (fill & 0xFFFFFFu) == 0) return bgrToBgrxShuffled(to, from, pixels, fill);
#endif
    bgrToBgrxPlain(to, from, pixels, fill, 0);
}

}  // namespace platform
