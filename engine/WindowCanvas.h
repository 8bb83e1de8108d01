#pragma once
// A window's picture: its logical size, the back buffer and the composer that redraws only
// what changed, text drawn in the game's fonts and bitmaps blended in, and the frame handed
// to the desktop to be shown. Everything here is in the window's logical coordinates; a
// window shown larger draws at its scale.

#include <cstdint>

#include "engine/FontRecord.h"
#include "engine/FrameComposer.h"
#include "engine/OGraphNotify.h"
#include "engine/platform/PlatformTypes.h"

class OBitmap;
class OGraph;

class WindowCanvas {
  public:
    // Makes the back buffer for a window of width x height logical pixels, cleared with the
    // background (0x00BBGGRR).
    void create(int width, int height, uint32_t background);
    // The size the window's sprites are placed in.
    double logicalWidth() const { return logicalWidth_; }
    double logicalHeight() const { return logicalHeight_; }

    // The composer: the dirty rectangles, the frames and what they cost.
    FrameComposer& composer() { return composer_; }
    const FrameComposer& composer() const { return composer_; }
    // With drawing off, frames are thrown away instead of composed (a world of the solver's
    // search moves its sprites all the same).
    bool drawingOff() const { return drawingOff_; }
    void setDrawingOff(bool off) { drawingOff_ = off; }

    // Draws what changed since the last frame (everything with `full`) and presents it in
    // the system window `presentTo` (nowhere for 0).
    void compose(bool full, platform::WindowId presentTo);
    // A change of `changed` under the top object `top` (kind 0 appeared, 1 went) in the
    // rectangle `r`: redrawn in the next frame.
    void queueChange(OGraph* top, OGraph* changed, uint8_t kind, GraphRect r);
    void addDirtyRect(const GraphRect& r) { composer_.addDirtyRect(r); }
    void fillBackground(platform::Rect d) { composer_.fillBackground(d); }
    // Extent of `s` in the font, in logical pixels; 0 when it cannot be measured.
    int32_t textWidth(const char* s, const FontRecord& font) const;
    int32_t textHeight(const char* s, const FontRecord& font) const;
    // Draws `s` with its top-left at (x, y), inside `clip` (the whole window for none);
    // characters [selA, selB) are drawn as selected in the colours of `box`.
    void drawText(const TextBox* box, const char* s, const FontRecord& font, int32_t x, int32_t y,
                  const GraphRect* clip, int32_t selA, int32_t selB);
    // Draws the block (dx, dy, w, h) of the window from the bitmap's pixels at (sx, sy),
    // through its key, tolerance and translucency.
    void blitBitmap(OBitmap* b, int dx, int dy, int w, int h, int sx, int sy);

  private:
    double logicalWidth_ = 0, logicalHeight_ = 0;
    bool drawingOff_ = false;
    FrameComposer composer_;
};
