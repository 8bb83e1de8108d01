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

// Opaque sprite without fading: runs of non-key pixels are copied whole. The runs are
// found five pixels at a time where the processor allows it.
void copyKeyed(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
               uint32_t key) {
#ifdef __SSE2__
    alignas(16) uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(key >> (8 * (i % 3)));
    const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
#endif
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0, run = -1;
        auto flush = [&] {
            if (run >= 0) std::memcpy(dst + 3 * run, src + 3 * run, size_t(x - run) * 3);
            run = -1;
        };
        while (x < w) {
#ifdef __SSE2__
            if (x + 6 <= w) {  // the 16-byte read stays inside this row's pixels
                const uint32_t k = keyBits5(src + 3 * x, pattern);
                if (k == 0) {
                    if (run < 0) run = x;
                    x += 5;
                    continue;
                }
                if (k == 0x1249) {
                    flush();
                    x += 5;
                    continue;
                }
                for (int i = 0; i < 5; ++i, ++x) {  // a mix: the bits tell each pixel
                    if (k & (1u << (3 * i)))
                        flush();
                    else if (run < 0)
                        run = x;
                }
                continue;
            }
#endif
            if (pixelAt(src + 3 * x) == key) {
                flush();
            } else if (run < 0) {
                run = x;
            }
            ++x;
        }
        flush();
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
