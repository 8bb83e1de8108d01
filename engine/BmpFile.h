#pragma once
// Windows BMP files as picture files of the game (and of the tools that make its art).
// Whatever the file's depth, the picture comes out as 24-bit rows in the layout of the
// window's back buffer, so it can be drawn without conversion.
//
// OBitmap::load reads the file through resolveDataPath/readWholeFile (engine/DataPath.h)
// and hands the bytes to decodeBmp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A decoded picture: 3 bytes per pixel (blue, green, red), rows stored bottom-up (the
// first row in memory is the bottom line), `stride` = ((width x 24 + 31) / 32) x 4.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> pixels;  // height x stride bytes
    // The opacity of each pixel (0 clear to 255 opaque), width x height bytes with the rows
    // top-down, for a 16- or 32-bit file whose bit masks name an alpha channel; empty for a
    // picture without one (every pixel opaque).
    std::vector<uint8_t> alpha;

    // The pixel at (x, y), y counted from the top, as 0xRRGGBB.
    uint32_t rgbAt(int x, int y) const;
};

// Largest picture accepted, in pixels per side and in all (bounds every allocation).
constexpr int bmpMaxSide = 16384;
constexpr long bmpMaxPixels = 1L << 24;

// Reads a BMP file image: 1, 4 and 8 bits with palettes (also RLE-compressed), 16 and
// 32 bits with or without bit masks, 24 bits; bottom-up or top-down; the core, info,
// V4 and V5 headers. False (with `error`, if given, saying why) for anything else or
// for a damaged file; `out` is then empty.
bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);

// A 24-bit BMP file (info header, rows bottom-up) of the picture.
std::vector<uint8_t> encodeBmp24(const DecodedImage& image);
