#include "engine/BlendPixels.h"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// What a sprite's drawing needs to know about each pixel: its key, the box of colours
// near the key that fade, and its translucency.
struct Rule {
    Rule(int translucency, uint32_t key, int tolerance)
        : j(translucency), key(key), tolerance(tolerance > 0 ? tolerance : 0) {
        for (int c = 0; c < 3; ++c) {
            k[c] = int((key >> (8 * c)) & 0xFF);
            lo[c] = this->tolerance == 0 ? 0 : k[c] - tolerance < 0 ? 0 : k[c] - tolerance;
            hi[c] = this->tolerance == 0 ? -1 : k[c] + tolerance > 255 ? 255 : k[c] + tolerance;
        }
        fade = this->tolerance == 0 ? 0 : (255 - j) / (3 * this->tolerance);
    }
    int j;
    uint32_t key;
    int tolerance;
    int k[3], lo[3], hi[3];
    int fade;
};

// n pixels one at a time: the plain drawing rule.
void blendRun(uint32_t* d, const uint32_t* s, int n, const Rule& r) {
    for (int x = 0; x < n; ++x) {
        const uint32_t p = s[x] & 0xFFFFFF;
        if (p == r.key) continue;
        const int c0 = int(p & 0xFF), c1 = int((p >> 8) & 0xFF), c2 = int(p >> 16);
        int weight = r.j;
        if (r.tolerance > 0 && c0 >= r.lo[0] && c0 <= r.hi[0] && c1 >= r.lo[1] && c1 <= r.hi[1] &&
            c2 >= r.lo[2] && c2 <= r.hi[2]) {
            weight = 255 - r.fade * (std::abs(r.k[0] - c0) + std::abs(r.k[1] - c1) +
                                     std::abs(r.k[2] - c2));
        }
        if (weight == 0) {
            d[x] = p;
        } else if (weight < 240) {
            const uint32_t q = d[x];
            const int d0 = int(q & 0xFF), d1 = int((q >> 8) & 0xFF), d2 = int((q >> 16) & 0xFF);
            d[x] = uint32_t(uint8_t(c0 + (((d0 - c0) * weight) >> 8))) |
                   uint32_t(uint8_t(c1 + (((d1 - c1) * weight) >> 8))) << 8 |
                   uint32_t(uint8_t(c2 + (((d2 - c2) * weight) >> 8))) << 16;
        }
    }
}

#ifdef __SSE2__
inline __m128i load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Each byte s + floor((d - s) x J / 256); `weight2` holds 2J in every 16-bit lane. The
// difference times 128 fits 16 bits, and the high half of its product with 2J is exactly
// the floored quotient. Fourth bytes of 0 stay 0.
inline __m128i blendBytes(__m128i s, __m128i d, __m128i weight2) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    const __m128i ql = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(dl, sl), 7), weight2);
    const __m128i qh = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(dh, sh), 7), weight2);
    return _mm_packus_epi16(_mm_add_epi16(sl, ql), _mm_add_epi16(sh, qh));
}

// The rule's constants laid out for four pixels at a time.
struct Wide {
    explicit Wide(const Rule& r)
        : colour(_mm_set1_epi32(0xFFFFFF)),
          key(_mm_set1_epi32(int(r.key))),
          weight2(_mm_set1_epi16(short(2 * r.j))) {
        if (r.tolerance == 0) return;  // no box to test
        // The fourth byte always lies in its box.
        lo = _mm_set1_epi32(r.lo[0] | r.lo[1] << 8 | r.lo[2] << 16);
        hi = _mm_set1_epi32(int(uint32_t(r.hi[0] | r.hi[1] << 8 | r.hi[2] << 16) | 0xFF000000u));
    }
    __m128i colour, key, lo{}, hi{}, weight2;
};

// The pixels whose three colour bytes lie inside [lo, hi], as all-ones lanes.
inline __m128i inBox(__m128i v, const Wide& w) {
    const __m128i outside = _mm_or_si128(_mm_subs_epu8(w.lo, v), _mm_subs_epu8(v, w.hi));
    return _mm_cmpeq_epi32(outside, _mm_setzero_si128());
}

// How a sprite is drawn, chosen once per sprite so that the inner loop carries no test of it.
enum class Mode { copy, translucent, fading };

// Four pixels drawn by the rule. A group that leaves every destination pixel as it is, is
// not touched; in a group that changes some, the destination pixels of the others are
// written back as they were. A group with pixels that fade near the key goes one pixel at
// a time.
template <Mode mode>
__attribute__((always_inline)) inline void blend4(uint32_t* d, const uint32_t* s, const Rule& r,
                                                  const Wide& v) {
    const __m128i a = _mm_and_si128(load4(s), v.colour);
    const __m128i keyed = _mm_cmpeq_epi32(a, v.key);
    if (mode == Mode::fading) {
        if (_mm_movemask_epi8(_mm_andnot_si128(keyed, inBox(a, v)))) return blendRun(d, s, 4, r);
        if (r.j >= 240) return;
    }
    const int keyBits = _mm_movemask_epi8(keyed);
    if (keyBits == 0xFFFF) return;
    const bool blends = mode == Mode::translucent || (mode == Mode::fading && r.j > 0);
    __m128i x = a;
    if (blends) {
        const __m128i old = load4(d);
        x = blendBytes(a, old, v.weight2);
        if (keyBits) x = _mm_or_si128(_mm_andnot_si128(keyed, x), _mm_and_si128(keyed, old));
    } else if (keyBits) {
        x = _mm_or_si128(_mm_andnot_si128(keyed, x), _mm_and_si128(keyed, load4(d)));
    }
    store4(d, x);
}

// All rows of a block of at least four pixels' width, four pixels at a time; the last one
// to three pixels of a row one at a time.
template <Mode mode>
void blendWide(uint32_t* dst, long dstStride, const uint32_t* src, long srcStride, int w, int h,
               const Rule& rule) {
    const Rule r = rule;
    const Wide v(r);
    const int whole = w & ~3;
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0;
        for (; x + 8 <= whole; x += 8) {
            blend4<mode>(dst + x, src + x, r, v);
            blend4<mode>(dst + x + 4, src + x + 4, r, v);
        }
        if (x < whole) blend4<mode>(dst + x, src + x, r, v);
        if (whole < w) blendRun(dst + whole, src + whole, w - whole, r);
    }
}
#endif

}  // namespace

void blendPixels(uint32_t* dst, long dstStride, const uint32_t* src, long srcStride, int w, int h,
                 int translucency, uint32_t key, int tolerance) {
    if (!dst || !src || w <= 0 || h <= 0) return;
    const Rule r(translucency & 0xFF, key & 0xFFFFFF, tolerance);
    if (r.tolerance == 0 && r.j >= 240) return;  // so translucent that nothing shows
#ifdef __SSE2__
    if (w >= 4) {
        if (r.tolerance > 0)
            return blendWide<Mode::fading>(dst, dstStride, src, srcStride, w, h, r);
        if (r.j > 0) return blendWide<Mode::translucent>(dst, dstStride, src, srcStride, w, h, r);
        return blendWide<Mode::copy>(dst, dstStride, src, srcStride, w, h, r);
    }
#endif
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) blendRun(dst, src, w, r);
}
