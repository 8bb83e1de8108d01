/*
 * Keeps a graph object's pixels, fills them from a BMP file, a clip record, a plain colour or
 * another bitmap, and hands the visible part to the window. A clone shares the buffer and is
 * counted in its owner's useCount; while that is above zero, the owner refuses to load, read,
 * create or copy. A visible bitmap that moves by a pixel or is resized hides first and shows again
 * afterwards, so both rectangles are reported. The stretched copy for a scaled window is cached
 * and belongs to its original.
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

// Assembles the value little-endian: the 24-bit bytes 0x10, 0x20, 0x30 give 0x302010. Depths other
// than 16, 24 and 32 read as 0.
uint32_t readValue(const uint8_t* p, int32_t bpp) {
    switch (bpp) {
        case 16:
            return p[0] | (p[1] << 8);
        case 24:
            return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
        case 32:
            return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        default:
            return 0;
    }
}

std::shared_ptr<BitmapPixels> makePixels(int32_t w, int32_t h, int32_t bpp) {
    auto p = std::make_shared<BitmapPixels>();
    p->width = w;
    p->height = h;
    p->bitsPerPixel = bpp;
    p->stride = BitmapPixels::strideFor(w, bpp);
    p->bytes.assign(size_t(std::abs(h)) * p->stride + 4, 0);
    return p;
}

}  // namespace

OBitmap::OBitmap() = default;

OBitmap::~OBitmap() {
    if (isLiveGraph(scaledFrom)) scaledFrom->scaledCopy = nullptr;
    dropScaledCopy();
}

void OBitmap::dropScaledCopy() {
    OBitmap* copy = scaledCopy.get();
    scaledCopy = nullptr;
    if (!copy) return;
    // The back link is cut before the release, so the copy's destructor has no original to write
    // to.
    copy->scaledFrom = nullptr;
    copy->release();
}

void OBitmap::unload() {
    if (isLiveGraph(scaledFrom)) scaledFrom->scaledCopy = nullptr;
    scaledFrom = nullptr;
    dropScaledCopy();
    if (useCount > 0) return;  // clones still draw these pixels
    const bool wasVisible = visible;
    // Hidden while the size still stands, so the report covers what was on screen; showing it
    // again at the end reports the zero size.
    if (visible) setVisible(false);
    width = height = 0;
    if (isLiveGraph(source)) {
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
    // absX + nx - x is the new absolute place: at absX 110 with x 10, moving to nx 15 gives 115.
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

bool OBitmap::followParent(double, double, double) {
    if (!isLiveGraph(parent)) return true;
    // Worked out afresh from the parent instead of the passed deltas, so the parent's absX and
    // absY must be up to date first. The depth is the parent's z alone.
    const double nx = parent->absX + x, ny = parent->absY + y, nz = parent->z;
    const bool hide = visible && movesAPixel(nx, ny, nz);
    if (hide) setVisible(false);
    absX = nx;
    absY = ny;
    absZ = nz;
    if (hide) setVisible(true);
    return true;
}

bool OBitmap::load(const char* path) {
    if (useCount > 0) return false;
    // The old pixels go before the file is looked at, so a failure below leaves the bitmap empty.
    unload();
    if (!path || std::strlen(path) < 2) return false;
    std::vector<uint8_t> file;
    if (!readWholeFile(resolveDataPath(path), file)) return false;
    DecodedImage image;
    if (!decodeBmp(file.data(), file.size(), image)) return false;
    if (image.width <= 0 || image.height <= 0 || image.width > maxSide || image.height > maxSide)
        return false;
    auto p = makePixels(image.width, image.height, 24);
    // The smaller size bounds the copy; whatever the decoded image does not supply stays zero.
    const size_t n = std::min(p->bytes.size() - 4, image.pixels.size());
    std::memcpy(p->bytes.data(), image.pixels.data(), n);
    pixels = p;
    width = image.width;
    height = image.height;
    keyFromFirstPixel();
    return true;
}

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
    // The depth is the sum of three bytes: 8, 8 and 8 make 24.
    const int32_t bpp = head[12] + head[13] + head[14];
    if (w < 0 || w > maxSide || h < -maxSide || h > maxSide || bpp <= 0 || bpp > 32) return false;
    const int64_t imageSize = int64_t(std::abs(h)) * BitmapPixels::strideFor(w, bpp);
    if (imageSize > int64_t(size) - 16) return false;  // the record cannot hold its rows
    auto p = makePixels(w, h, bpp);
    if (imageSize > 0 && !in.read(reinterpret_cast<char*>(p->bytes.data()), imageSize))
        return false;
    // Assigned only once the rows are in, so a short stream leaves no pixels behind. The buffer
    // keeps the sign of h for its row order, while `height` takes the magnitude.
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
    // The last two arguments are the offset into the bitmap: with absX 100 and a clipped rectangle
    // starting at 130, drawing begins at column 30.
    window->blitBitmap(this, left, top, w, h, left - roundPixel(absX), top - roundPixel(absY));
}

void OBitmap::setVisible(bool b) {
    if (b == visible) return;
    visible = b;
    notifyChanged(this, b ? 0 : 1, screenRect());
}

void OBitmap::setTranslucency(int32_t v) {
    translucency = v;
    // The copy took its translucency when it was made, so a later change has to be passed on to
    // it.
    if (isLiveGraph(scaledCopy)) scaledCopy->translucency = v;
    if (visible) notifyChanged(this, 0, screenRect());
}

void OBitmap::create(double w, double h, int32_t bitsPerPixel, int32_t fill) {
    if (useCount > 0) return;
    unload();
    const int32_t iw = std::clamp(roundPixel(w), 0, maxSide);
    const int32_t ih = std::clamp(roundPixel(h), -maxSide, maxSide);
    pixels = makePixels(iw, ih, bitsPerPixel);
    width = iw;
    height = std::abs(ih);
    if (fill != 0) {
        for (int py = 0; py < std::abs(ih); ++py)
            for (int px = 0; px < iw; ++px) setPixel(px, py, uint32_t(fill));
    }
    colourKey = fill;
    keyTolerance = 0;
}

// Writes go to the shared buffer, so clones see them too. Points outside the bitmap are ignored.
void OBitmap::setPixel(int px, int py, uint32_t value) {
    if (!pixels) return;
    const BitmapPixels& p = *pixels;
    if (px < 0 || py < 0 || px >= p.width || py >= std::abs(p.height)) return;
    uint8_t* at = pixels->bytes.data() + p.rowOffset(py);
    switch (p.bitsPerPixel) {
        case 16:
            at += 2 * px;
            break;
        case 24:
            at += 3 * px;
            break;
        case 32:
            at += 4 * px;
            break;
        default:
            return;
    }
    const int n = p.bitsPerPixel / 8;
    for (int i = 0; i < n; ++i) at[i] = uint8_t(value >> (8 * i));
}

// Unlike in setPixel, points outside are pulled to the edge: on a row of 10 pixels, px -3 reads
// column 0 and px 12 column 9.
uint32_t OBitmap::getPixel(int px, int py) const {
    if (!pixels || pixels->width <= 0 || pixels->height == 0) return 0;
    const BitmapPixels& p = *pixels;
    px = std::clamp(px, 0, p.width - 1);
    py = std::clamp(py, 0, std::abs(p.height) - 1);
    return readValue(p.bytes.data() + p.rowOffset(py) + px * (p.bitsPerPixel / 8), p.bitsPerPixel);
}

bool OBitmap::copyFrom(OBitmap* b) {
    if (useCount > 0 || !isLiveGraph(b) || b == this) return false;
    unload();
    // A clone of a clone is counted on the first owner, so `source` leads straight to the bitmap
    // whose pixels are shared.
    OGraph* owner = isLiveGraph(b->source) ? b->source : b;
    ++owner->useCount;
    source = owner;
    moveTo(b->x, b->y, b->z);
    width = b->width;
    height = b->height;
    depth = b->depth;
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

// Takes the first pixel in memory: with bottom-up rows, as load() makes them, that is the bottom
// left corner.
void OBitmap::keyFromFirstPixel() {
    colourKey = hasPixels() ? int32_t(readValue(pixels->bytes.data(), pixels->bitsPerPixel)) : 0;
    keyTolerance = 0;
}

// The copy stays owned by this bitmap and is released when another size is asked for, so callers
// must not release it.
OBitmap* OBitmap::getScaledCopy(double w, double h) {
    if (!window) return nullptr;
    // The request is rounded before comparing: 50.4 is served by a copy 50 wide, while 51 builds a
    // new one.
    if (isLiveGraph(scaledCopy) && std::abs(scaledCopy->width - roundPixel(w)) < 1 &&
        std::abs(scaledCopy->height - roundPixel(h)) < 1)
        return scaledCopy;
    dropScaledCopy();
    const int32_t bpp = pixels ? pixels->bitsPerPixel : 24;
    auto* c = new OBitmap;
    // create() gives the copy our key: the smoothing filter keeps a plain image plain, so the
    // key stretches to itself.
    c->create(w, h, bpp, colourKey);
    c->translucency = translucency;
    stretchInto(c, this);
    c->scaledFrom = this;
    // Stretching blends key pixels with their neighbours into values near the key, hence the wider
    // tolerance: 0 becomes 25. It must follow create(), which resets it.
    c->keyTolerance = std::abs(keyTolerance + 25);
    scaledCopy = c;
    return c;
}

void OBitmap::stretchInto(OBitmap* to, OBitmap* from) {
    if (!to || !from || !to->hasPixels() || !from->hasPixels()) return;
    BitmapPixels& t = *to->pixels;
    const BitmapPixels& f = *from->pixels;
    if (t.width == f.width && std::abs(t.height) == std::abs(f.height) &&
        t.bitsPerPixel == f.bitsPerPixel) {
        // Equal width and depth mean equal strides. Going through rowOffset lets one side be
        // bottom-up and the other top-down.
        for (int y = 0; y < std::abs(t.height); ++y)
            std::memcpy(t.bytes.data() + t.rowOffset(y), f.bytes.data() + f.rowOffset(y),
                        size_t(t.stride));
        return;
    }
    if (t.bitsPerPixel != 24 || f.bitsPerPixel != 24) return;
    // Bilinear filter through the pixel centres: smooth edges, and a plain image stays plain.
    const int tw = t.width, th = std::abs(t.height), fw = f.width, fh = std::abs(f.height);
    for (int y = 0; y < th; ++y) {
        // From 4 rows to 8, target row 1 gives 1.5 x 4 / 8 - 0.5 = 0.25: three parts of row 0 and
        // one of row 1. Rows 0 and 7 give -0.25 and 3.25, which the clamp brings to 0 and 3.
        const double fy = std::clamp((y + 0.5) * fh / th - 0.5, 0.0, double(fh - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, fh - 1);
        const double wy = fy - y0;
        const uint8_t* r0 = f.bytes.data() + f.rowOffset(y0);
        const uint8_t* r1 = f.bytes.data() + f.rowOffset(y1);
        uint8_t* out = t.bytes.data() + t.rowOffset(y);
        for (int x = 0; x < tw; ++x) {
            const double fx = std::clamp((x + 0.5) * fw / tw - 0.5, 0.0, double(fw - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, fw - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 3; ++c) {
                const double top = r0[3 * x0 + c] * (1 - wx) + r0[3 * x1 + c] * wx;
                const double bottom = r1[3 * x0 + c] * (1 - wx) + r1[3 * x1 + c] * wx;
                out[3 * x + c] = uint8_t(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
}
