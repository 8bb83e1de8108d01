#pragma once
// How the engine's picture becomes a window's pixels, on every desktop: the rows of the
// engine's bottom-up 24-bit buffer, the part of a rectangle that both the buffer and the
// window hold, and 24-bit rows turned into a 32-bit surface's pixels.

#include <cstddef>
#include <cstdint>

#include "engine/platform/Platform.h"

namespace platform {

// A 32-bit window surface and where its channels sit in a pixel. The default layout,
// 0x00RRGGBB with no alpha, is the one the headless desktop keeps its screen in.
struct Surface32 {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0, height = 0;
    int rshift = 16, gshift = 8, bshift = 0;
    uint32_t amask = 0;
};

// Row y of the buffer counted from the top (the buffer stores its bottom line first).
inline const uint8_t* bufferRow(const PixelBuffer& b, int y) {
    return b.pixels + size_t(b.height - 1 - y) * size_t(b.stride);
}

// The part of `r` that lies both in the buffer and in a window of width x height; empty
// when the buffer has no pixels.
Rect clipToBuffer(const Rect& r, const PixelBuffer& b, int width, int height);

// Turns n pixels (n > 0) of a 24-bit row (blue, green, red) into the surface's pixels.
void convertRow(const uint8_t* src, uint32_t* dst, int n, const Surface32& format);

// Copies rectangle `r` of the buffer to the same place in the surface, clipped to both;
// returns the rectangle written (empty when none of it lies in both).
Rect copyRect(const PixelBuffer& src, const Rect& r, const Surface32& dst);

}  // namespace platform
