#pragma once
// The one graph object that owns pixels: every frame of every clip, the text
// labels, carets and fills. Drawn through a colour key (pixels of that value
// never show), with an optional fading near the key and a translucency. Clones
// share one pixel buffer.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/OGraph.h"

// The pixels of a bitmap in the layout the window's frames are composed in, so that
// drawing one copies them as they are: rows top-down, `stride` bytes per row, one 32-bit
// value per pixel, 0x00RRGGBB (blue in the low byte, the fourth byte 0).
struct BitmapPixels {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t> bytes;  // height x stride

    static int32_t strideFor(int32_t width) { return width * 4; }
    // Byte offset of the row `y` counted from the top.
    long rowOffset(int y) const { return long(y) * stride; }
    // The pixels of row `y` counted from the top.
    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(bytes.data() + rowOffset(y));
    }
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(bytes.data() + rowOffset(y)); }
    // Whether no pixel has the colour `key` (24 bits), so that the picture can be copied
    // as it is: found once for a key, asked again after `changed`.
    bool noPixelIs(uint32_t key) const;
    // The pixels were written: what noPixelIs found no longer holds.
    void changed() { keyFreeKnown = false; }

  private:
    mutable bool keyFreeKnown = false, keyFree = false;
    mutable uint32_t keyLookedFor = 0;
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
    // Reads one bitmap record of a clip file (16-byte head, then 24-bit rows), into the
    // composer's layout.
    bool read(std::istream& in, int32_t size) override;
    int32_t spare() override;
    void draw(GraphRect& r) override;
    void setVisible(bool b) override;
    void setTranslucency(int32_t v) override;

    // --- Own operations -------------------------------------------------------------------
    // A new w x h bitmap filled with `fill`, which is also its key: invisible until
    // painted. Refused while clones share the pixels. Only 24 bits of colour exist in the
    // game; `bitsPerPixel` is kept for the callers and the pixels are stored as 32 bits.
    void create(double w, double h, int32_t bitsPerPixel, int32_t fill);
    // Pixel values, 24 bits (blue in the low byte); y counts from the top.
    void setPixel(int px, int py, uint32_t value);
    uint32_t getPixel(int px, int py) const;
    // Becomes a clone of `b`: shares its pixels, takes its place, size and look.
    bool copyFrom(OBitmap* b);
    // The key becomes the first pixel of a BMP file: the bottom-left one.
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
