#pragma once
// The inner loop of all sprite drawing: pixels copied through a colour key, with the
// fading near the key and the translucency of the sprite.

#include <cstdint>

// Draws a w x h block of source pixels over the destination, both in the engine's layout
// (0x00RRGGBB, the fourth byte 0). `dst` and `src` point at the top-left pixel of each
// block; the strides (in pixels) step one row down. Pixels equal to `key` (low 24 bits,
// blue in the low byte) are skipped; with `tolerance` > 0 pixels near the key fade out;
// `translucency` (0 … 255) lets that much of the destination show through.
void blendPixels(uint32_t* dst, long dstStride, const uint32_t* src, long srcStride, int w, int h,
                 int translucency, uint32_t key, int tolerance);
