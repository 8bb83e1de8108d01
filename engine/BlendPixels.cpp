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

#ifdef __SSE2__
inline __m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The key's bytes repeated, starting with its byte `phase` (0, 1 or 2).
inline __m128i keyPattern(uint32_t key, int phase) {
    alignas(16) uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(key >> (8 * ((i + phase) % 3)));
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Which of the five pixels at p (15 bytes; 16 are read) equal the key: bits 0, 3, 6, 9
// and 12 of the result. `pattern` holds the key's bytes repeated.
inline uint32_t keyBits5(const uint8_t* p, __m128i pattern) {
    const uint32_t m = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(p), pattern)));
    return m & (m >> 1) & (m >> 2) & 0x1249;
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

// The source bytes where `keep` is clear, the destination's (unchanged) where it is set.
inline __m128i keepMasked(__m128i from, __m128i to, __m128i keep) {
    return _mm_or_si128(_mm_andnot_si128(keep, from), _mm_and_si128(keep, to));
}

constexpr uint64_t kPixelStarts = 0x249249249249;  // bit 3i for each of 16 pixels

// Sixteen pixels (48 bytes, exactly the pixels themselves) copied through the key. A
// group of only key pixels is not touched; in a mixed group the destination bytes under
// the key pixels are written back as they were.
inline void copyKeyed16(uint8_t* d, const uint8_t* s, const __m128i pattern[3]) {
    const __m128i a = load16(s), b = load16(s + 16), c = load16(s + 32);
    const uint64_t m = uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, pattern[0])))) |
                       uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, pattern[1])))) << 16 |
                       uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(c, pattern[2])))) << 32;
    const uint64_t keyPixels = m & (m >> 1) & (m >> 2) & kPixelStarts;
    if (keyPixels == 0) {
        store16(d, a);
        store16(d + 16, b);
        store16(d + 32, c);
    } else if (keyPixels != kPixelStarts) {
        const uint64_t keyBytes = keyPixels | keyPixels << 1 | keyPixels << 2;
        store16(d, keepMasked(a, load16(d), bytesOfBits(uint32_t(keyBytes) & 0xFFFF)));
        store16(d + 16,
                keepMasked(b, load16(d + 16), bytesOfBits(uint32_t(keyBytes >> 16) & 0xFFFF)));
        store16(d + 32, keepMasked(c, load16(d + 32), bytesOfBits(uint32_t(keyBytes >> 32))));
    }
}
#endif

// Opaque sprite without fading: every pixel that is not the key is copied. Where the
// processor allows it, sixteen pixels are classified at a time (the last group of a row
// overlapping the one before, which repeats the same copies); narrow sprites go by five.
void copyKeyed(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
               uint32_t key) {
#ifdef __SSE2__
    const __m128i pattern[3] = {keyPattern(key, 0), keyPattern(key, 1), keyPattern(key, 2)};
#endif
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0;
#ifdef __SSE2__
        if (w >= 16) {
            for (; x + 16 <= w; x += 16) copyKeyed16(dst + 3 * x, src + 3 * x, pattern);
            if (x < w) copyKeyed16(dst + 3 * (w - 16), src + 3 * (w - 16), pattern);
            continue;
        }
        for (; x + 6 <= w; x += 5) {  // the 16-byte read stays inside this row's pixels
            const uint8_t* s = src + 3 * x;
            uint8_t* d = dst + 3 * x;
            const uint32_t k = keyBits5(s, pattern[0]);
            if (k == 0) {
                std::memcpy(d, s, 8);
                std::memcpy(d + 7, s + 7, 8);
            } else if (k != 0x1249) {
                for (int i = 0; i < 5; ++i)
                    if (!(k & (1u << (3 * i)))) std::memcpy(d + 3 * i, s + 3 * i, 3);
            }
        }
#endif
        for (; x < w; ++x)
            if (pixelAt(src + 3 * x) != key) std::memcpy(dst + 3 * x, src + 3 * x, 3);
    }
}

}  // namespace

void blendPixels(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
                 int translucency, uint32_t key, int tolerance) {
    if (!dst || !src || w <= 0 || h <= 0) return;
    key &= 0xFFFFFF;
    const int j = translucency & 0xFF;
    if (tolerance <= 0) {
        if (j == 0) return copyKeyed(dst, dstStride, src, srcStride, w, h, key);
        if (j >= 240) return;  // so translucent that nothing shows
    }
    const int k[3] = {int(key & 0xFF), int((key >> 8) & 0xFF), int(key >> 16)};
    int lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
    int fade = 0;
    if (tolerance > 0) {
        for (int c = 0; c < 3; ++c) {
            lo[c] = k[c] - tolerance < 0 ? 0 : k[c] - tolerance;
            hi[c] = k[c] + tolerance > 255 ? 255 : k[c] + tolerance;
        }
        fade = (255 - j) / (3 * tolerance);
    }
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        const uint8_t* s = src;
        uint8_t* d = dst;
        for (int x = 0; x < w; ++x, s += 3, d += 3) {
            if (pixelAt(s) == key) continue;
            int weight = j;
            if (tolerance > 0 && s[0] >= lo[0] && s[0] <= hi[0] && s[1] >= lo[1] && s[1] <= hi[1] &&
                s[2] >= lo[2] && s[2] <= hi[2]) {
                weight = 255 - fade * (std::abs(k[0] - s[0]) + std::abs(k[1] - s[1]) +
                                       std::abs(k[2] - s[2]));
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
}
