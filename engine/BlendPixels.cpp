#include "engine/BlendPixels.h"

#include <cstdlib>
#include <cstring>

namespace {

inline uint32_t pixelAt(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
}

// Opaque sprite without fading: runs of non-key pixels are copied whole.
void copyKeyed(uint8_t* dst, long dstStride, const uint8_t* src, long srcStride, int w, int h,
               uint32_t key) {
    for (int row = 0; row < h; ++row, dst += dstStride, src += srcStride) {
        int x = 0;
        while (x < w) {
            while (x < w && pixelAt(src + 3 * x) == key) ++x;
            const int start = x;
            while (x < w && pixelAt(src + 3 * x) != key) ++x;
            if (x > start) std::memcpy(dst + 3 * start, src + 3 * start, size_t(x - start) * 3);
        }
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
