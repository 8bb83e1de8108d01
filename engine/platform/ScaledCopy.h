#pragma once
// Copying the engine's picture into a window surface of another size: pixel for pixel
// multiplied at whole multiples (sharp), smoothly filtered at any other scale, and only the
// part of the window that shows the changed logical rectangle.

#include <cstdint>

#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"

namespace platform {

// A 32-bit window surface and where its channels sit in a pixel.
struct Surface32 {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0, height = 0;
    int rshift = 16, gshift = 8, bshift = 0;
    uint32_t amask = 0;
};

// Draws the logical rectangle `logical` of `src` (the engine's bottom-up BGR buffer of the
// letterbox's logical size) into `dst` through `box`; returns the window rectangle written
// (empty when nothing of it lies in the picture).
Rect copyScaled(const PixelBuffer& src, const Letterbox& box, const Rect& logical,
                const Surface32& dst);
// Paints the bars around the picture in the frame colour (0x00BBGGRR).
void fillBars(const Letterbox& box, const Surface32& dst, uint32_t colour);

}  // namespace platform
