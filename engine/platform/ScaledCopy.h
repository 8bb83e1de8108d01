#pragma once
// Copying the engine's picture into a window surface of another size: pixel for pixel
// multiplied at whole multiples (sharp), smoothly filtered at any other scale, and only the
// part of the window that shows the changed logical rectangle.

#include <cstdint>

#include "engine/platform/Letterbox.h"
#include "engine/platform/PixelRows.h"
#include "engine/platform/Platform.h"

namespace platform {

// Draws the logical rectangle `logical` of `src` (the engine's buffer of the
// letterbox's logical size) into `dst` through `box`; returns the window rectangle written
// (empty when nothing of it lies in the picture).
Rect copyScaled(const PixelBuffer& src, const Letterbox& box, const Rect& logical,
                const Surface32& dst);
// The colour of the pixel in the middle of the picture's left edge (0x00BBGGRR), where a
// window's own frame is: the bars around a scaled picture take it, so that they look like
// more of the frame.
// `fallback` when the buffer is empty.
uint32_t edgeColour(const PixelBuffer& src, uint32_t fallback);
// Paints the bars around the picture in the frame colour (0x00BBGGRR).
void fillBars(const Letterbox& box, const Surface32& dst, uint32_t colour);

}  // namespace platform
