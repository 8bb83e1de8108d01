#pragma once
// The one graph object that owns pixels: every frame of every clip, the text
// labels, carets and fills. Drawn through a colour key (pixels of that value
// never show), with an optional fading near the key and a translucency. Clones
// share one pixel buffer.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/OGraph.h"

// The pixels of a bitmap in DIB layout: rows bottom-up when `height` > 0,
// top-down when it is negative; `stride` bytes per row (a multiple of 4).
struct BitmapPixels {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    int32_t stride = 0;
    std::vector<uint8_t> bytes;  // |height| x stride, plus 4 spare bytes

    static int32_t strideFor(int32_t width, int32_t bitsPerPixel) {
        return ((width * bitsPerPixel + 31) / 32) * 4;
    }
    // Byte offset of the row `y` counted from the top.
    long rowOffset(int y) const { return long(height > 0 ? height - 1 - y : y) * stride; }
};

class OBitmap : public OGraph {
  public:
    OBitmap();
    ~OBitmap() override;

    // --- Graph operations -------------------------------------------------------------
    // Drops the pixels (kept while clones still share them) and the scaled copy.
    void unload() override;
    // A new bitmap sharing these pixels.
    OGraph* clone() override;
    // A visible bitmap that moves by at least a pixel reports its old and new places.
    bool moveTo(double nx, double ny, double nz) override;
    bool setSize(double w, double h, double d) override;
    bool followParent(double dx, double dy, double dz) override;
    // Reads a BMP file of the game's data; the first pixel becomes the key.
    bool load(const char* path) override;
    // Reads one bitmap record of a clip file (16-byte head, then the rows).
    bool read(std::istream& in, int32_t size) override;
    int32_t spare() override;
    void draw(GraphRect& r) override;
    void setVisible(bool b) override;
    void setTranslucency(int32_t v) override;

    // --- Own operations -------------------------------------------------------------------
    // A new w x h bitmap filled with `fill`, which is also its key: invisible until
    // painted. Refused while clones share the pixels.
    void create(double w, double h, int32_t bitsPerPixel, int32_t fill);
    // Pixel values by depth (24 bits: blue in the low byte); y counts from the top.
    void setPixel(int px, int py, uint32_t value);
    uint32_t getPixel(int px, int py) const;
    // Becomes a clone of `b`: shares its pixels, takes its place, size and look.
    bool copyFrom(OBitmap* b);
    void keyFromFirstPixel();
    // The cached copy of this bitmap stretched to w x h for a scaled window.
    OBitmap* getScaledCopy(double w, double h);
    // Fills `to` with `from` resized to `to`'s size, smoothly.
    static void stretchInto(OBitmap* to, OBitmap* from);
    // Whether the bitmap has pixels to draw.
    bool hasPixels() const { return pixels && !pixels->bytes.empty(); }

    // --- Fields -------------------------------------------------------------------------------
    int32_t colourKey = 0;
    int32_t keyTolerance = 0;
    GraphRef<OBitmap> scaledCopy;
    GraphRef<OBitmap> scaledFrom;
    std::shared_ptr<BitmapPixels> pixels;  // shared with the clones

  private:
    // Disposes of the cached stretched copy, if there is one.
    void dropScaledCopy();
};
