#pragma once
// The layout of a clip file (the sprites of the game: CLP\*.clp) and the one checked
// parser that every reader of such files uses. A damaged, truncated or hostile file
// is refused with a message naming what is wrong; nothing is read outside the bytes.
//
// The file: a 32-byte head (magic 137, directory size, frames per second, number of
// bitmap and frame entries), the directory (12-byte bitmap entries, then frame
// entries of 32 bytes plus their command words), and the bitmap records the bitmap
// entries point at (16-byte head: width, height, key, three bit counts; then rows).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One picture of a clip: 24-bit pixels, 3 bytes per pixel (blue, green, red), rows
// from top to bottom without padding. Pixels equal to `key` (blue in the low byte)
// are never drawn.
struct ClipBitmapData {
    int width = 0, height = 0;
    uint32_t key = 0;
    std::vector<uint8_t> bgrTopDown;
};

// One frame: which picture it shows, where inside the clip, and the commands run
// when the clip enters it (1 stop, 2 dispose, 3 n go on to frame n, 4 n play to n and stop).
struct ClipFrameData {
    int bitmap = 0;
    double x = 0, y = 0, z = 0;
    std::vector<int32_t> commands;
};

// A whole clip as the content tools build it and readClip returns it.
struct ClipData {
    float framesPerSecond = 0;
    std::vector<ClipBitmapData> bitmaps;
    std::vector<ClipFrameData> frames;
};

// The things a clip file is built of, with every offset already checked.
namespace clipfile {

constexpr int32_t magic = 137;
constexpr size_t headSize = 32;
constexpr size_t bitmapEntrySize = 12;
constexpr size_t frameEntrySize = 32;
constexpr size_t recordHeadSize = 16;
// Limits beyond which a file is refused as not one of the game's (bounds every allocation).
constexpr int32_t maxSide = 16384;
// The most pixels one frame may have: 2048 x 2048 (12 MB of 24-bit pixels); the game's own
// frames are at most the 800 x 600 of the game window.
constexpr int64_t maxFramePixels = int64_t(1) << 22;
constexpr float maxFramesPerSecond = 1000;

// A bitmap record of type 1: where it is and what its head says.
struct BitmapRecord {
    size_t offset = 0;   // of the record, from the start of the file
    int32_t size = 0;    // of the record, as the entry gives it (> 16)
    int32_t width = 0;   // > 0
    int32_t height = 0;  // non-zero; negative: rows stored top-down
    uint32_t key = 0;
    int32_t bitsPerPixel = 0;  // always 24 in a file that passed the checks
    int32_t stride = 0;        // bytes per row, a multiple of 4
    size_t pixelOffset() const { return offset + recordHeadSize; }
    size_t pixelBytes() const { return size_t(height < 0 ? -height : height) * size_t(stride); }
};

struct FrameEntry {
    double x = 0, y = 0, z = 0;
    int32_t bitmap = 0;  // index into Layout::bitmaps (entries of type 1 in directory order)
    std::vector<int32_t> commands;
};

struct Layout {
    float framesPerSecond = 0;
    int32_t frameRate = 0;  // frames per second truncated toward zero, never negative
    int32_t directorySize = 0;
    int32_t bitmapEntryCount = 0;       // all entries, whatever their type
    std::vector<BitmapRecord> bitmaps;  // the entries of type 1 only, in order
    std::vector<FrameEntry> frames;
};

// Checks the whole file and describes it; false with `error` saying what is wrong.
bool parse(const uint8_t* data, size_t size, Layout& out, std::string& error);

}  // namespace clipfile

// Reads a clip file's bytes into the structures the writer takes; the same checks as
// the game's own reading.
bool readClip(const uint8_t* data, size_t size, ClipData& out, std::string& error);
