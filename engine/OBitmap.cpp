/*
 * Holds pictures as rows of 32-bit pixels, fills them from a BMP file, a stream record, a plain
 * fill or another bitmap, and hands them to the window to draw. Whatever replaces the pixels first
 * refuses while useCount is above zero, because clones share them, and then calls unload().
 * Changes on screen travel through notifyChanged() with the current screenRect(), so a visible
 * bitmap is hidden before its geometry changes and shown again afterwards. One stretched copy is
 * kept per bitmap, linked both ways by scaledCopy and scaledFrom, and both links must be cut
 * together.
 */
#include "engine/OBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/BmpFile.h"
#include "engine/DataPath.h"
#include "engine/OWindow.h"

namespace {

// Largest side of a bitmap we accept from a file or a caller.
constexpr int32_t maxSide = 1 << 15;

// The height must not be negative here, since it is cast to size_t; callers with a signed height
// pass its absolute value. The pixels start as zero, which create() relies on when its fill is 0.
std::shared_ptr<BitmapPixels> makePixels(int32_t w, int32_t h) {
    auto p = std::make_shared<BitmapPixels>();
    p->width = w;
    p->height = h;
    p->stride = BitmapPixels::strideFor(w);
    p->bytes.assign(size_t(h) * size_t(p->stride), 0);
    return p;
}

// n pixels of 3 bytes (blue, green, red) as the composer's 0x00RRGGBB.
void widenRow(const uint8_t* from, uint32_t* to, int n) {
    for (int x = 0; x < n; ++x, from += 3)
        to[x] = uint32_t(from[0]) | uint32_t(from[1]) << 8 | uint32_t(from[2]) << 16;
}

}  // namespace

// Remembers the answer for the last key only, so asking about two keys in turn scans the picture
// again each time. The top byte is ignored, and a picture without pixels gives true.
bool BitmapPixels::noPixelIs(uint32_t key) const {
    key &= 0xFFFFFF;
    if (keyFreeKnown && keyLookedFor == key) return keyFree;
    keyFree = true;
    for (int y = 0; y < height && keyFree; ++y) {
        const uint32_t* r = row(y);
        // The row is always finished without an early exit; the outer loop stops after the first
        // row that holds the key.
        for (int x = 0; x < width; ++x) keyFree &= (r[x] & 0xFFFFFF) != key;
    }
    keyLookedFor = key;
    keyFreeKnown = true;
    return keyFree;
}

OBitmap::OBitmap() = default;

OBitmap::~OBitmap() {
    if (isLiveGraph(scaledFrom)) scaledFrom->scaledCopy = nullptr;
    dropScaledCopy();
}

// Both links are cleared before release(), so if that deletes the copy, its destructor finds no
// scaledFrom to reach back through.
void OBitmap::dropScaledCopy() {
    OBitmap* copy = scaledCopy.get();
    scaledCopy = nullptr;
    if (!copy) return;
    copy->scaledFrom = nullptr;
    copy->release();
}

// The stretched copy goes even when clones keep the pixels themselves in place.
void OBitmap::unload() {
    if (isLiveGraph(scaledFrom)) scaledFrom->scaledCopy = nullptr;
    scaledFrom = nullptr;
    dropScaledCopy();
    if (useCount > 0) return;  // clones still draw these pixels
    const bool wasVisible = visible;
    // Hidden while the old size still stands, so the reported rectangle covers what was on screen.
    if (visible) setVisible(false);
    width = height = 0;
    if (isLiveGraph(source)) {
        // A plain pointer is taken because clearing source would lose the owner, which still has
        // to be counted down and released.
        OGraph* s = source;
        source = nullptr;
        --s->useCount;
        s->release();
    }
    source = nullptr;
    pixels.reset();
    if (wasVisible) setVisible(true);
}

OGraph* OBitmap::clone() {
    auto* b = new OBitmap;
    b->copyFrom(this);
    return b;
}

bool OBitmap::moveTo(double nx, double ny, double nz) {
    // absX + nx - x is the new absolute position: with absX 110 and x 10, a move to 15 gives 115.
    if (visible && movesAPixel(absX + nx - x, absY + ny - y, absZ + nz - z)) {
        setVisible(false);
        OGraph::moveTo(nx, ny, nz);
        setVisible(true);
        return true;
    }
    return OGraph::moveTo(nx, ny, nz);
}

bool OBitmap::setSize(double w, double h, double d) {
    const bool was = visible;
    if (was) setVisible(false);
    OGraph::setSize(w, h, d);
    if (was) setVisible(true);
    return visible == was;
}

// The position is worked out afresh from the parent, not by adding the passed steps, so rounding
// errors cannot build up over many moves.
bool OBitmap::followParent(double, double, double) {
    if (!isLiveGraph(parent)) return true;
    const double nx = parent->absX + x, ny = parent->absY + y, nz = parent->z;
    const bool hide = visible && movesAPixel(nx, ny, nz);
    if (hide) setVisible(false);
    absX = nx;
    absY = ny;
    absZ = nz;
    if (hide) setVisible(true);
    return true;
}

// The old picture is dropped before the file is opened, so a failed load leaves the bitmap empty.
bool OBitmap::load(const char* path) {
    if (useCount > 0) return false;
    unload();
    if (!path || std::strlen(path) < 2) return false;
    std::vector<uint8_t> file;
    if (!readWholeFile(resolveDataPath(path), file)) return false;
    DecodedImage image;
    if (!decodeBmp(file.data(), file.size(), image)) return false;
    if (image.width <= 0 || image.height <= 0 || image.width > maxSide || image.height > maxSide)
        return false;
    auto p = makePixels(image.width, image.height);
    // The file's rows are bottom-up.
    for (int y = 0; y < image.height; ++y) {
        // With a height of 3, y = 0 takes stored row 2, the furthest offset.
        const size_t at = size_t(image.height - 1 - y) * size_t(image.stride);
        if (at + size_t(image.width) * 3 > image.pixels.size()) break;
        widenRow(image.pixels.data() + at, p->row(y), image.width);
    }
    pixels = p;
    width = image.width;
    height = image.height;
    keyFromFirstPixel();
    return true;
}

// size counts the whole record, including its 16-byte head. Pixels and size are set only once
// every row has arrived, so a stream that ends early leaves the bitmap empty.
bool OBitmap::read(std::istream& in, int32_t size) {
    if (useCount > 0) return false;
    unload();
    if (size <= 16) return false;
    uint8_t head[16];
    if (!in.read(reinterpret_cast<char*>(head), 16)) return false;
    int32_t w, h, key;
    std::memcpy(&w, head, 4);
    std::memcpy(&h, head + 4, 4);
    std::memcpy(&key, head + 8, 4);
    const int32_t bpp = head[12] + head[13] + head[14];
    // Only 24-bit pictures exist in clip files (the parser refuses the others).
    if (w < 0 || w > maxSide || h < -maxSide || h > maxSide || bpp != 24) return false;
    // File rows are padded to 4 bytes: a width of 5 needs 15 bytes and takes (120 + 31) / 32 * 4 =
    // 16.
    const int32_t fileStride = ((w * 24 + 31) / 32) * 4;
    // 64 bits are needed: the largest sides give 32768 * 98304 bytes, more than an int32_t holds.
    const int64_t imageSize = int64_t(std::abs(h)) * fileStride;
    if (imageSize > int64_t(size) - 16) return false;  // the record cannot hold its rows
    const int rows = std::abs(h);
    auto p = makePixels(w, rows);
    // One row at a time through a row of the file's own, so that no second copy of the
    // picture is ever held; rows are stored bottom-up when the height is positive.
    std::vector<uint8_t> line(static_cast<size_t>(fileStride));
    for (int i = 0; i < rows; ++i) {
        if (!in.read(reinterpret_cast<char*>(line.data()), fileStride)) return false;
        widenRow(line.data(), p->row(h > 0 ? rows - 1 - i : i), w);
    }
    pixels = p;
    width = w;
    height = std::abs(h);
    colourKey = key;
    keyTolerance = 0;
    return true;
}

int32_t OBitmap::spare() {
    return 0;
}

void OBitmap::draw(GraphRect& r) {
    if (!visible || !window || !hasPixels()) return;
    if (isLiveGraph(parent) && !parent->visible) return;
    clipToBounds(r);
    const int left = roundPixel(r.left), top = roundPixel(r.top);
    int w = roundPixel(r.right - r.left), h = roundPixel(r.bottom - r.top);
    if (w <= 0 || h <= 0) return;
    w = std::min(w, roundPixel(width));
    h = std::min(h, roundPixel(height));
    // The last two arguments are the offset inside the picture: a bitmap at 10 whose clipped
    // rectangle starts at 30 passes 20.
    window->blitBitmap(this, left, top, w, h, left - roundPixel(absX), top - roundPixel(absY));
}

void OBitmap::setVisible(bool b) {
    if (b == visible) return;
    visible = b;
    // The rectangle is taken at this moment, so callers must hide before and show after they
    // change position or size.
    notifyChanged(this, b ? 0 : 1, screenRect());
}

void OBitmap::setTranslucency(int32_t v) {
    translucency = v;
    // Passed on directly because getScaledCopy() reuses the copy by size alone and would otherwise
    // return it with the old value.
    if (isLiveGraph(scaledCopy)) scaledCopy->translucency = v;
    if (visible) notifyChanged(this, 0, screenRect());
}

// A negative height counts by its absolute value. The key keeps all bits of fill, while the pixels
// take only the low 24.
void OBitmap::create(double w, double h, int32_t bitsPerPixel, int32_t fill) {
    if (useCount > 0) return;
    unload();
    const int32_t iw = std::clamp(roundPixel(w), 0, maxSide);
    const int32_t ih = std::clamp(roundPixel(h), -maxSide, maxSide);
    (void)bitsPerPixel;
    pixels = makePixels(iw, std::abs(ih));
    width = iw;
    height = std::abs(ih);
    if (fill != 0) {
        for (int py = 0; py < height; ++py)
            std::fill(pixels->row(py), pixels->row(py) + iw, uint32_t(fill) & 0xFFFFFF);
        pixels->changed();
    }
    colourKey = fill;
    keyTolerance = 0;
}

// Clones share these pixels and change too. Nothing is reported to the window here, and positions
// outside the picture are ignored, whereas getPixel() clamps them to the nearest edge.
void OBitmap::setPixel(int px, int py, uint32_t value) {
    if (!pixels) return;
    const BitmapPixels& p = *pixels;
    if (px < 0 || py < 0 || px >= p.width || py >= p.height) return;
    pixels->row(py)[px] = value & 0xFFFFFF;
    pixels->changed();
}

uint32_t OBitmap::getPixel(int px, int py) const {
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return 0;
    const BitmapPixels& p = *pixels;
    return p.row(std::clamp(py, 0, p.height - 1))[std::clamp(px, 0, p.width - 1)];
}

bool OBitmap::copyFrom(OBitmap* b) {
    if (useCount > 0 || !isLiveGraph(b) || b == this) return false;
    unload();
    // A clone of a clone refers to the first owner: if B was copied from A, copying B gives A as
    // source, so useCount gathers on the bitmap that owns the pixels.
    OGraph* owner = isLiveGraph(b->source) ? b->source : b;
    ++owner->useCount;
    source = owner;
    moveTo(b->x, b->y, b->z);
    width = b->width;
    height = b->height;
    depth = b->depth;
    // Comes after position and size, because showing the bitmap reports the rectangle they give.
    setVisible(b->visible);
    translucency = b->translucency;
    commands = b->commands;
    align = b->align;
    auto* ownerBitmap = dynamic_cast<OBitmap*>(owner);
    pixels = ownerBitmap ? ownerBitmap->pixels : b->pixels;
    colourKey = b->colourKey;
    keyTolerance = std::abs(b->keyTolerance);
    return true;
}

void OBitmap::keyFromFirstPixel() {
    // The first pixel a BMP file stores: the bottom-left one.
    colourKey = hasPixels() ? int32_t(pixels->row(pixels->height - 1)[0]) : 0;
    keyTolerance = 0;
}

// The copy stays owned by this bitmap and is released when another size is asked for or the
// picture is unloaded, so callers should not keep the plain pointer.
OBitmap* OBitmap::getScaledCopy(double w, double h) {
    if (!window) return nullptr;
    if (isLiveGraph(scaledCopy) && std::abs(scaledCopy->width - roundPixel(w)) < 1 &&
        std::abs(scaledCopy->height - roundPixel(h)) < 1)
        return scaledCopy;
    dropScaledCopy();
    auto* c = new OBitmap;
    // create() gives the copy our key: the smoothing filter keeps a plain image plain, so the
    // key stretches to itself.
    c->create(w, h, 24, colourKey);
    c->translucency = translucency;
    stretchInto(c, this);
    // Link and tolerance are set after create(), which clears the one through unload() and resets
    // the other to 0.
    c->scaledFrom = this;
    // Smoothing blends key pixels with their neighbours, so the copy accepts a wider range around
    // the key: 0 becomes 25.
    c->keyTolerance = std::abs(keyTolerance + 25);
    scaledCopy = c;
    return c;
}

void OBitmap::stretchInto(OBitmap* to, OBitmap* from) {
    if (!to || !from || !to->hasPixels() || !from->hasPixels()) return;
    BitmapPixels& t = *to->pixels;
    const BitmapPixels& f = *from->pixels;
    t.changed();
    if (t.width == f.width && t.height == f.height) {
        // Equal widths give equal strides, so the bytes can be copied whole.
        t.bytes = f.bytes;
        return;
    }
    // Bilinear filter through the pixel centres: smooth edges, and a plain image stays plain.
    const int tw = t.width, th = t.height, fw = f.width, fh = f.height;
    for (int y = 0; y < th; ++y) {
        // Stretching 2 rows to 4, y = 1 gives 1.5 * 2 / 4 - 0.5 = 0.25: three quarters of row 0
        // and one quarter of row 1. y = 0 would give -0.25 and y = 3 gives 1.25, which the clamp
        // brings back to rows 0 and 1.
        const double fy = std::clamp((y + 0.5) * fh / th - 0.5, 0.0, double(fh - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, fh - 1);
        const double wy = fy - y0;
        const uint32_t* r0 = f.row(y0);
        const uint32_t* r1 = f.row(y1);
        uint32_t* out = t.row(y);
        for (int x = 0; x < tw; ++x) {
            const double fx = std::clamp((x + 0.5) * fw / tw - 0.5, 0.0, double(fw - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, fw - 1);
            const double wx = fx - x0;
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                auto at = [c](uint32_t p) { return double((p >> (8 * c)) & 0xFF); };
                const double top = at(r0[x0]) * (1 - wx) + at(r0[x1]) * wx;
                const double bottom = at(r1[x0]) * (1 - wx) + at(r1[x1]) * wx;
                // The weights add up to 1, so each channel stays within 0 to 255 and cannot spill
                // into the next; 100 above and 200 below with wy 0.25 give 125.
                v |= uint32_t(std::lround(top * (1 - wy) + bottom * wy)) << (8 * c);
            }
            out[x] = v;
        }
    }
}
