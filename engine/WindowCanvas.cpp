/*
 * Turns a window's changes into finished frames and draws text and bitmaps into them. queueChange
 * passes changed rectangles to the composer; compose later has them redrawn and presents what was
 * touched. drawText and blitBitmap take logical coordinates and, while the composer is scaled,
 * convert them to buffer pixels before clipping and drawing into its drawing buffer. create has to
 * come first: it makes the buffers and sets the logical size that drawText clips to when it is
 * given no clip.
 */
#include "engine/WindowCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/BlendPixels.h"
#include "engine/OBitmap.h"
#include "engine/OGraph.h"

namespace {

platform::Font toFont(const FontRecord& r, double sx = 1.0, double sy = 1.0) {
    platform::Font f;
    // The face name may fill its array without a terminating zero, so the read is bounded by the
    // array's size.
    f.face = std::string(r.face, strnlen(r.face, sizeof r.face));
    // Scaled sizes are cut towards zero, not rounded: a height of 15 at scale 1.5 gives 22.
    f.height = int(r.height * sy);
    f.width = int(r.width * sx);
    f.weight = r.weight;
    f.italic = r.italic != 0;
    f.underline = r.underline != 0;
    return f;
}

// Cuts off what lies before 0 on one axis of a copy: `start` moves up to 0, the copy's
// `other` end (source or destination) moves with it, and `size` shrinks by as much.
void clipStart(int& start, int& other, int& size) {
    // For example start -3, other 5 and size 10 become 0, 8 and 7. The size can end at zero or
    // below, so callers must test it before copying.
    if (start >= 0) return;
    size += start;
    other -= start;
    start = 0;
}

}  // namespace

void WindowCanvas::create(int width, int height, uint32_t background) {
    logicalWidth_ = width;
    logicalHeight_ = height;
    composer_.createBuffers(width, height, background);
}

void WindowCanvas::compose(bool full, platform::WindowId presentTo) {
    if (drawingOff_) {
        composer_.discardFrame();
        return;
    }
    // Where the desktop lends the picture it shows, the frame is composed straight into it.
    platform::PixelBuffer canvas;
    uint32_t generation = 0;
    if (presentTo) canvas = platform::videoPort().canvas(presentTo, generation);
    // A true answer overrides the caller's choice: the whole frame is then drawn, not just the
    // changed rectangles.
    if (composer_.composeInto(canvas, generation)) full = true;
    const std::vector<platform::Rect>& rects = composer_.compose(full);
    if (!rects.empty() && presentTo)
        platform::videoPort().present(presentTo, composer_.drawingBuffer(), rects.data(),
                                      rects.size());
}

void WindowCanvas::queueChange(OGraph* top, OGraph* changed, uint8_t kind, GraphRect r) {
    const GraphRect i = roundRect(r);
    // A rectangle that is empty once rounded covers no pixel and queues nothing.
    if (i.empty()) return;
    OGraphNotify n;
    n.topObject = top;
    // The top object may be null and then counts as order 0; the changed object may not, as its
    // depth is read below.
    n.order = top ? top->order : 0;
    n.object = changed;
    n.left = i.left;
    n.top = i.top;
    n.right = i.right;
    n.bottom = i.bottom;
    n.depth = changed->absZ;
    n.removal = kind;
    composer_.queue(n);
}

int32_t WindowCanvas::textWidth(const char* s, const FontRecord& font) const {
    int cx = 0, cy = 0;
    // Measured with the unscaled font, so the result stays logical even when the window is shown
    // larger.
    if (!s || !platform::textExtent(toFont(font), s, cx, cy)) return 0;
    return cx;
}

int32_t WindowCanvas::textHeight(const char* s, const FontRecord& font) const {
    int cx = 0, cy = 0;
    if (!s || !platform::textExtent(toFont(font), s, cx, cy)) return 0;
    return cy;
}

void WindowCanvas::drawText(const TextBox* box, const char* s, const FontRecord& font, int32_t tx,
                            int32_t ty, const GraphRect* clip, int32_t selA, int32_t selB) {
    if (!s || !*s) return;
    const bool scaled = composer_.scaled();
    const double sx = scaled ? composer_.scaleX() : 1.0, sy = scaled ? composer_.scaleY() : 1.0;
    GraphRect c = clip ? *clip : GraphRect{0, 0, logicalWidth_, logicalHeight_};
    // The clip is scaled like the text position, then rounded to whole buffer pixels.
    c = roundRect({c.left * sx, c.top * sy, c.right * sx, c.bottom * sy});
    int x = int(tx * sx), y = int(ty * sy);
    const platform::Font f = toFont(font, sx, sy);
    if (scaled && box) {
        // The text is centred in the scaled box of its object. The clip stays the piece
        // being drawn: the caller's clip already keeps the text inside its box.
        int cx = 0, cy = 0;
        // Centring goes by wholeText when there is one, so the offset does not depend on which
        // piece is drawn. A box 100 wide at scale 1.5 with text 130 wide shifts x by (150 - 130) /
        // 2 = 10.
        platform::textExtent(f, box->wholeText ? box->wholeText : s, cx, cy);
        x += roundPixel((box->width * sx - cx) / 2);
        y += roundPixel((box->height * sy - cy) / 2);
    }
    const platform::Rect ic{int(c.left), int(c.top), int(c.right), int(c.bottom)};
    const int n = int(std::strlen(s));
    // The selection ends may come in either order or lie outside the text: 5 and 2 in a text of 4
    // characters give a = 2 and b = 4.
    const int a = std::clamp(std::min(selA, selB), 0, n);
    const int b = std::clamp(std::max(selA, selB), 0, n);
    const std::string_view text(s, size_t(n));
    const platform::PixelBuffer& target = composer_.drawingBuffer();
    const uint32_t selColour = box ? box->selectionColour : 0xAAAAAA;
    const uint32_t selBack = box ? box->selectionBackground : 0x555555;
    const std::string_view runs[3] = {
        text.substr(0, size_t(a)), text.substr(size_t(a), size_t(b - a)), text.substr(size_t(b))};
    // The runs are before, inside and after the selection. Each starts where the last drawn one
    // ended, and only the middle one gets the selection colours.
    for (int i = 0; i < 3; ++i) {
        if (runs[i].empty()) continue;
        int cx = 0, cy = 0;
        if (!platform::textExtent(f, runs[i], cx, cy) || cx <= 0) continue;
        if (i == 1)
            platform::drawText(target, f, runs[i], x, y, ic, selColour, true, selBack);
        else
            platform::drawText(target, f, runs[i], x, y, ic, font.colour);
        x += cx;
    }
}

void WindowCanvas::blitBitmap(OBitmap* b, int dx, int dy, int w, int h, int sx, int sy) {
    if (!b) return;
    OBitmap* src = b;
    const platform::PixelBuffer& dst = composer_.drawingBuffer();
    if (composer_.scaled()) {
        const double kx = composer_.scaleX(), ky = composer_.scaleY();
        src = b->getScaledCopy(b->width * kx, b->height * ky);
        if (!src) return;
        const int l = roundPixel(dx * kx), t = roundPixel(dy * ky);
        // The far edges are rounded on their own and the size is the difference, so blocks that
        // touch in logical pixels still meet without a gap or overlap.
        const int r = roundPixel(kx * (dx + w)), btm = roundPixel(ky * (dy + h));
        // The caller's source offset is in unscaled pixels, so it is replaced by the distance from
        // the bitmap's own scaled corner.
        sx = l - roundPixel(kx * roundPixel(b->absX));
        sy = t - roundPixel(ky * roundPixel(b->absY));
        dx = l;
        dy = t;
        w = r - l;
        h = btm - t;
    }
    if (!src->hasPixels() || !dst.pixels) return;
    const BitmapPixels& p = *src->pixels;
    // Clip the destination to the buffer and the source to the bitmap.
    clipStart(dx, sx, w);
    clipStart(dy, sy, h);
    // Now the roles are swapped: sx -2, dx 5 and w 10 become 0, 7 and 8.
    clipStart(sx, dx, w);
    clipStart(sy, dy, h);
    w = std::min({w, dst.width - dx, p.width - sx});
    h = std::min({h, dst.height - dy, p.height - sy});
    if (w <= 0 || h <= 0) return;
    // The stride counts bytes, so the row offset is added before the cast; dx counts pixels and is
    // added after it.
    auto* d = reinterpret_cast<uint32_t*>(dst.pixels + long(dy) * dst.stride) + dx;
    if ((src->translucency & 0xFF) == 0 && src->keyTolerance <= 0 &&
        p.noPixelIs(uint32_t(src->colourKey))) {
        // Opaque and without a key pixel (a background, a tile): its rows as they are.
        for (int y = 0; y < h; ++y)
            std::memcpy(d + long(y) * (dst.stride / 4), p.row(sy + y) + sx, size_t(w) * 4);
    } else {
        blendPixels(d, dst.stride / 4, p.row(sy) + sx, p.stride / 4, w, h, src->translucency & 0xFF,
                    uint32_t(src->colourKey), src->keyTolerance);
    }
    // Counts bytes, four per pixel; widening w first keeps the product in 64 bits.
    composer_.counters.drawn += uint64_t(w) * h * 4;
}
