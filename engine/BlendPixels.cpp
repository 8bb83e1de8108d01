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
// Which of the five pixels at p (15 bytes; 16 are read) equal the key: bits 0, 3, 6, 9
// and 12 of the result. `pattern` holds the key's bytes repeated.
inline uint32_t keyBits5(const uint8_t* p, __m128i pattern) {
    const __m128i eq =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pattern);
    const uint32_t m = uint32_t(_mm_movemask_epi8(eq));
    return m & (m >> 1) & (m >> 2) & 0x1249;
}
#endif

// Opaque sprite without fading: every pixel that is not the key is copied. Where the
// processor allows it, five pixels are classified at a time and a group without key
// pixels is copied in two overlapping 8-byte moves.
void copyKeyed(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
               uint32_t key) {
#ifdef __SSE2__
    alignas(16) uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(key >> (8 * (i % 3)));
    const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
#endif
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0;
#ifdef __SSE2__
        for (; x + 6 <= w; x += 5) {  // the 16-byte read stays inside this row's pixels
            const uint8_t* s = src + 3 * x;
            uint8_t* d = dst + 3 * x;
            const uint32_t k = keyBits5(s, pattern);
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
