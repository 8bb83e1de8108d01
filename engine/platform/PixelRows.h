#pragma once
// How the engine's picture becomes a window's pixels, on every desktop: the rows of the
// engine's buffer, the part of a rectangle that both the buffer and the window hold, and
// the engine's rows written into a 32-bit surface of any channel layout.

#include <cstddef>
#include <cstdint>

#include "engine/platform/Platform.h"

namespace platform {

// A 32-bit window surface and where its channels sit in a pixel. The default layout,
// 0x00RRGGBB with no alpha, is the engine's own: a surface of it takes the engine's rows
// byte for byte.
struct Surface32 {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0, height = 0;
    int rshift = 16, gshift = 8, bshift = 0;
    uint32_t amask = 0;
    // The engine's own layout: rows are copied as they are.
    bool enginesLayout() const { return rshift == 16 && gshift == 8 && bshift == 0 && !amask; }
};

// Row y of the buffer counted from the top.
inline const uint32_t* bufferRow(const PixelBuffer& b, int y) {
    return reinterpret_cast<const uint32_t*>(b.pixels + size_t(y) * size_t(b.stride));
}

// The part of `r` that lies both in the buffer and in a window of width x height; empty
// when the buffer has no pixels.
Rect clipToBuffer(const Rect& r, const PixelBuffer& b, int width, int height);

// Writes n of the engine's pixels (0x00RRGGBB) as the surface's pixels.
void convertRow(const uint32_t* src, uint32_t* dst, int n, const Surface32& format);

// Copies rectangle `r` of the buffer to the same place in the surface, clipped to both;
// returns the rectangle written (empty when none of it lies in both).
Rect copyRect(const PixelBuffer& src, const Rect& r, const Surface32& dst);

}  // namespace platform
