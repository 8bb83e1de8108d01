#include "engine/BlendPixels.h"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline uint32_t pixelAt(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
}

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
void blendRun(uint8_t* d, const uint8_t* s, int n, const Rule& r) {
    for (int x = 0; x < n; ++x, s += 3, d += 3) {
        if (pixelAt(s) == r.key) continue;
        int weight = r.j;
        if (r.tolerance > 0 && s[0] >= r.lo[0] && s[0] <= r.hi[0] && s[1] >= r.lo[1] &&
            s[1] <= r.hi[1] && s[2] >= r.lo[2] && s[2] <= r.hi[2]) {
            weight = 255 - r.fade * (std::abs(r.k[0] - s[0]) + std::abs(r.k[1] - s[1]) +
                                     std::abs(r.k[2] - s[2]));
        }
        if (weight == 0) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        } else if (weight < 240) {
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] + (((d[c] - s[c]) * weight) >> 8));
        }
    }
}

#ifdef __SSE2__
inline __m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Eight bytes of the three low bytes of v repeated, starting with its byte `phase`.
inline uint64_t repeat8(uint32_t v, int phase) {
    const uint64_t r = ((v >> (8 * phase)) | (v << (24 - 8 * phase))) & 0xFFFFFF;
    return r | r << 24 | r << 48;
}

// Three bytes repeated over a register, starting with byte `phase` (0, 1 or 2) of `v`.
inline __m128i tripletPattern(uint32_t v, int phase) {
    return _mm_set_epi64x(int64_t(repeat8(v, (phase + 2) % 3)), int64_t(repeat8(v, phase)));
}

// Which of the five pixels at p (15 bytes; 16 are read) equal the key: bits 0, 3, 6, 9
// and 12 of the result. `pattern` holds the key's bytes repeated.
inline uint32_t keyBits5(const uint8_t* p, __m128i pattern) {
    const uint32_t m = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(p), pattern)));
    return m & (m >> 1) & (m >> 2) & 0x1249;
}

constexpr uint64_t kPixelStarts = 0x249249249249;  // bit 3i for each of 16 pixels

// The 48 byte flags of three registers (0xFF or 0 per byte) as bits, reduced to the
// pixels whose three bytes are all set: bit 3i for pixel i.
inline uint64_t pixelsOf(__m128i a, __m128i b, __m128i c) {
    const uint64_t m = uint64_t(uint32_t(_mm_movemask_epi8(a))) |
                       uint64_t(uint32_t(_mm_movemask_epi8(b))) << 16 |
                       uint64_t(uint32_t(_mm_movemask_epi8(c))) << 32;
    return m & (m >> 1) & (m >> 2) & kPixelStarts;
}

// Sixteen bits spread over sixteen bytes: byte i is 0xFF where bit i is set.
inline __m128i bytesOfBits(uint32_t bits) {
    const __m128i select = _mm_set1_epi64x(int64_t(0x8040201008040201));
    __m128i v = _mm_cvtsi32_si128(int(bits));
    v = _mm_unpacklo_epi8(v, v);
    v = _mm_unpacklo_epi16(v, v);
    v = _mm_unpacklo_epi32(v, v);
    return _mm_cmpeq_epi8(_mm_and_si128(v, select), select);
}

// The new bytes where `keep` is clear, the destination's (unchanged) where it is set.
inline __m128i keepMasked(__m128i fresh, __m128i old, __m128i keep) {
    return _mm_or_si128(_mm_andnot_si128(keep, fresh), _mm_and_si128(keep, old));
}

// Each byte s + floor((d - s) x J / 256); `weight2` holds 2J in every 16-bit lane. The
// difference times 128 fits 16 bits, and the high half of its product with 2J is exactly
// the floored quotient.
inline __m128i blendBytes(__m128i s, __m128i d, __m128i weight2) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    const __m128i ql = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(dl, sl), 7), weight2);
    const __m128i qh = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(dh, sh), 7), weight2);
    return _mm_packus_epi16(_mm_add_epi16(sl, ql), _mm_add_epi16(sh, qh));
}

// The rule's constants laid out for sixteen pixels at a time.
struct Wide {
    explicit Wide(const Rule& r) : weight2(_mm_set1_epi16(short(2 * r.j))) {
        for (int p = 0; p < 3; ++p) key[p] = tripletPattern(r.key, p);
        if (r.tolerance == 0) return;  // no box to test
        const uint32_t lo = uint32_t(r.lo[0] | r.lo[1] << 8 | r.lo[2] << 16);
        const uint32_t hi = uint32_t(r.hi[0] | r.hi[1] << 8 | r.hi[2] << 16);
        for (int p = 0; p < 3; ++p) {
            lo3[p] = tripletPattern(lo, p);
            hi3[p] = tripletPattern(hi, p);
        }
    }
    __m128i key[3], lo3[3], hi3[3];
    __m128i weight2;
};

// Bytes inside [lo, hi] as 0xFF.
inline __m128i inBox(__m128i v, __m128i lo, __m128i hi) {
    return _mm_cmpeq_epi8(_mm_or_si128(_mm_subs_epu8(lo, v), _mm_subs_epu8(v, hi)),
                          _mm_setzero_si128());
}

// n bytes (3 to 48) from s to d, in a few overlapping moves that stay inside the n bytes.
inline void copyBytes(uint8_t* d, const uint8_t* s, unsigned n) {
    if (n >= 16) {
        for (unsigned i = 0; i + 16 < n; i += 16) store16(d + i, load16(s + i));
        store16(d + n - 16, load16(s + n - 16));
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        std::memcpy(d, s, 2);
        d[2] = s[2];
    }
}

// Of sixteen pixels at s, each run of those not marked in `keyPixels` is copied. The
// destination is not read.
inline void copyRuns(uint8_t* d, const uint8_t* s, uint64_t keyPixels) {
    uint64_t todo = ~keyPixels & kPixelStarts;
    while (todo) {
        const unsigned start = unsigned(__builtin_ctzll(todo));
        const uint64_t keyAfter = keyPixels & ~((uint64_t(1) << start) - 1);
        if (!keyAfter) return copyBytes(d + start, s + start, 48 - start);
        const unsigned end = unsigned(__builtin_ctzll(keyAfter));
        copyBytes(d + start, s + start, end - start);
        todo &= ~((uint64_t(1) << end) - 1);
    }
}

// How a sprite is drawn, chosen once per sprite so that the inner loop carries no test of it.
enum class Mode { copy, translucent, fading };

// Sixteen pixels (48 bytes, exactly the pixels themselves) drawn by the rule, except
// the first `done` of them. A group that leaves every destination pixel as it is, is not
// touched; in a group that changes some, the destination bytes of the others are
// written back as they were. A group with pixels that fade near the key goes one pixel
// at a time.
template <Mode mode>
__attribute__((always_inline)) inline void blend16(uint8_t* d, const uint8_t* s, const Rule& r,
                                                   const Wide& v, int done) {
    const __m128i a = load16(s), b = load16(s + 16), c = load16(s + 32);
    const uint64_t skip = kPixelStarts & ((uint64_t(1) << (3 * done)) - 1);
    const uint64_t keyPixels = pixelsOf(_mm_cmpeq_epi8(a, v.key[0]), _mm_cmpeq_epi8(b, v.key[1]),
                                        _mm_cmpeq_epi8(c, v.key[2])) |
                               skip;
    if (mode == Mode::fading) {
        const uint64_t near = pixelsOf(inBox(a, v.lo3[0], v.hi3[0]), inBox(b, v.lo3[1], v.hi3[1]),
                                       inBox(c, v.lo3[2], v.hi3[2]));
        if (near & ~keyPixels) return blendRun(d + 3 * done, s + 3 * done, 16 - done, r);
        if (r.j >= 240) return;
    }
    if (keyPixels == kPixelStarts) return;
    constexpr bool blending = mode == Mode::translucent;
    const bool blends = blending || (mode == Mode::fading && r.j > 0);
    __m128i x = a, y = b, z = c, old0, old1, old2;  // new bytes; the destination's
    if (blends) {
        old0 = load16(d), old1 = load16(d + 16), old2 = load16(d + 32);
        x = blendBytes(a, old0, v.weight2);
        y = blendBytes(b, old1, v.weight2);
        z = blendBytes(c, old2, v.weight2);
    }
    if (keyPixels == 0) {
        store16(d, x);
        store16(d + 16, y);
        store16(d + 32, z);
        return;
    }
    if (!blends) old0 = load16(d), old1 = load16(d + 16), old2 = load16(d + 32);
    const uint64_t keyBytes = keyPixels | keyPixels << 1 | keyPixels << 2;
    store16(d, keepMasked(x, old0, bytesOfBits(uint32_t(keyBytes) & 0xFFFF)));
    store16(d + 16, keepMasked(y, old1, bytesOfBits(uint32_t(keyBytes >> 16) & 0xFFFF)));
    store16(d + 32, keepMasked(z, old2, bytesOfBits(uint32_t(keyBytes >> 32))));
}

// The last pixels of an opaque row, from pixel `done` of the sixteen at s on. The
// destination is not read: the group drawn just before overlaps these bytes, and reading
// back a fresh partial write stalls the processor.
inline void copyKeyedTail(uint8_t* d, const uint8_t* s, const Wide& v, int done) {
    copyRuns(d, s,
             pixelsOf(_mm_cmpeq_epi8(load16(s), v.key[0]), _mm_cmpeq_epi8(load16(s + 16), v.key[1]),
                      _mm_cmpeq_epi8(load16(s + 32), v.key[2])) |
                 (kPixelStarts & ((uint64_t(1) << (3 * done)) - 1)));
}

// All rows of a block of at least sixteen pixels' width, in groups of sixteen; the last
// group of a row overlaps the one before and leaves alone the pixels that group drew.
template <Mode mode>
void blendWide(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
               const Rule& rule) {
    const Rule r = rule;
    const Wide v(r);
    const int last = w - 16, done = 16 - (w % 16 == 0 ? 16 : w % 16);
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0;
        for (; x <= last; x += 16) blend16<mode>(dst + 3 * x, src + 3 * x, r, v, 0);
        if (x == w) continue;
        if (mode == Mode::copy)
            copyKeyedTail(dst + 3 * last, src + 3 * last, v, done);
        else
            blend16<mode>(dst + 3 * last, src + 3 * last, r, v, done);
    }
}

// Five pixels copied through the key: `k` marks their key pixels (bits 0, 3, 6, 9, 12).
inline void copy5(uint8_t* d, const uint8_t* s, uint32_t k) {
    if (k == 0) {
        std::memcpy(d, s, 8);
        std::memcpy(d + 7, s + 7, 8);
    } else if (k != 0x1249) {
        for (int i = 0; i < 5; ++i)
            if (!(k & (1u << (3 * i)))) std::memcpy(d + 3 * i, s + 3 * i, 3);
    }
}

// Opaque narrow sprites without fading: five pixels are classified at a time and a
// group without key pixels is copied in two overlapping 8-byte moves. A row of at least
// six pixels ends with the group of its last five, read from one byte before them so
// that nothing past the row is read; copying again what the group before copied writes
// the same bytes. Returns how many pixels of the row are done.
inline int copyKeyed5(uint8_t* dst, const uint8_t* src, int w, __m128i pattern,
                      __m128i lastPattern) {
    int x = 0;
    for (; x + 6 <= w; x += 5)  // the 16-byte read stays inside this row's pixels
        copy5(dst + 3 * x, src + 3 * x, keyBits5(src + 3 * x, pattern));
    if (x == w || w < 6) return x;
    const uint8_t* s = src + 3 * (w - 5);
    const uint32_t m = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(s - 1), lastPattern)));
    copy5(dst + 3 * (w - 5), s, (m >> 1) & (m >> 2) & (m >> 3) & 0x1249);
    return w;
}
#endif

}  // namespace

void blendPixels(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
                 int translucency, uint32_t key, int tolerance) {
    if (!dst || !src || w <= 0 || h <= 0) return;
    const Rule r(translucency & 0xFF, key & 0xFFFFFF, tolerance);
    if (r.tolerance == 0 && r.j >= 240) return;  // so translucent that nothing shows
#ifdef __SSE2__
    if (w >= 16) {
        if (r.tolerance > 0)
            return blendWide<Mode::fading>(dst, dstStride, src, srcStride, w, h, r);
        if (r.j > 0) return blendWide<Mode::translucent>(dst, dstStride, src, srcStride, w, h, r);
        return blendWide<Mode::copy>(dst, dstStride, src, srcStride, w, h, r);
    }
    const __m128i pattern = tripletPattern(r.key, 0), lastPattern = tripletPattern(r.key, 2);
#endif
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0;
#ifdef __SSE2__
        if (r.j == 0 && r.tolerance == 0) x = copyKeyed5(dst, src, w, pattern, lastPattern);
#endif
        blendRun(dst + 3 * x, src + 3 * x, w - x, r);
    }
}
