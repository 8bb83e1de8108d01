/*
 * Decodes the bytes of a clip file in two stages. The small readers at the top assemble
 * little-endian values from single bytes, so a record may start at an unaligned offset.
 * clipfile::parse uses them to check the head, then the bitmap entries with their records, then
 * the frame entries, and fills a Layout that refers to pixels by offset without copying them.
 * readClip runs parse first and copies pixels out of the same bytes, relying on the ranges parse
 * has established. Every refusal in parse goes through fail, which sets the message.
 */
#include "engine/ClipFile.h"

#include <cmath>
#include <cstring>

namespace clipfile {
namespace {

int32_t i32(const uint8_t* p) {
    // Each byte is widened to uint32_t before the shift, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}
int16_t i16(const uint8_t* p) {
    return int16_t(uint16_t(p[0] | p[1] << 8));
}
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
float f32(const uint8_t* p) {
    // The bits are copied rather than cast through a pointer, which would break the aliasing rules
    // of the language.
    uint32_t bits = uint32_t(i32(p));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
double f64(const uint8_t* p) {
    uint64_t bits = uint64_t(uint32_t(i32(p))) | uint64_t(uint32_t(i32(p + 4))) << 32;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

}  // namespace

// The order of the checks matters: each size or count is proven against the bytes available before
// it is used to form a pointer or reserve memory. On failure `out` may already hold the entries
// that were read before the bad one, so use it only after true.
bool parse(const uint8_t* data, size_t size, Layout& out, std::string& error) {
    out = Layout{};
    if (!data && size > 0) return fail(error, "no data");
    if (size < headSize) {
        return fail(error, "file of " + std::to_string(size) + " bytes is shorter than the " +
                               std::to_string(headSize) + "-byte head");
    }
    int32_t m = i32(data);
    if (m != magic) return fail(error, "bad magic " + std::to_string(m) + " (a clip has 137)");
    int32_t dirSize = i32(data + 8);
    float fps = f32(data + 20);
    int32_t nb = i32(data + 24);
    int32_t nf = i32(data + 28);
    if (dirSize < 0) return fail(error, "negative directory size " + std::to_string(dirSize));
    // The head check above keeps `size - headSize` from wrapping below zero.
    if (uint64_t(dirSize) > size - headSize) {
        return fail(error, "directory of " + std::to_string(dirSize) + " bytes runs past the end " +
                               "of the " + std::to_string(size) + "-byte file");
    }
    // This must come before the limit test, because a NaN compares false with everything and would
    // pass it.
    if (!std::isfinite(fps)) return fail(error, "frame rate is not a number");
    if (fps > maxFramesPerSecond) {
        return fail(error, "frame rate " + std::to_string(fps) + " is above " +
                               std::to_string(int(maxFramesPerSecond)));
    }
    if (nb < 0) return fail(error, "negative number of bitmap entries " + std::to_string(nb));
    if (nf < 0) return fail(error, "negative number of frame entries " + std::to_string(nf));
    // The product is taken in 64 bits, as a large count times 12 would overflow 32. Only the fixed
    // part of the frame entries is counted here; their command words are checked one frame at a
    // time below.
    uint64_t bitmapBytes = uint64_t(nb) * bitmapEntrySize;
    if (bitmapBytes + uint64_t(nf) * frameEntrySize > uint64_t(dirSize)) {
        return fail(error, std::to_string(nb) + " bitmap entries and " + std::to_string(nf) +
                               " frame entries do not fit in a directory of " +
                               std::to_string(dirSize) + " bytes");
    }
    out.framesPerSecond = fps;
    // The cast is defined because the rate is finite and at most 1000. For example 12.5 gives 12,
    // while zero and negative rates give 0.
    out.frameRate = fps > 0 ? int32_t(fps) : 0;
    out.directorySize = dirSize;
    out.bitmapEntryCount = nb;

    const uint8_t* dir = data + headSize;
    for (int32_t i = 0; i < nb; ++i) {
        const uint8_t* e = dir + size_t(i) * bitmapEntrySize;
        // A skipped entry takes no place in out.bitmaps, and frames count without it: with entry
        // types 1, 2, 1 the third entry is bitmap 1.
        if (i16(e + 8) != 1) continue;  // only bitmaps of type 1 are pictures
        std::string which = "bitmap entry " + std::to_string(i);
        int32_t offset = i32(e);
        int32_t recSize = i32(e + 4);
        if (offset < 0) return fail(error, which + " has a negative offset");
        if (recSize <= int32_t(recordHeadSize)) {
            return fail(error, which + " has a record size of " + std::to_string(recSize) +
                                   " (it must exceed 16)");
        }
        // Both values are positive 32-bit numbers here, so their 64-bit sum cannot wrap.
        if (uint64_t(offset) + uint64_t(recSize) > size) {
            return fail(error, which + " (offset " + std::to_string(offset) + ", size " +
                                   std::to_string(recSize) + ") runs past the end of the file");
        }
        const uint8_t* r = data + offset;
        BitmapRecord b;
        b.offset = size_t(offset);
        b.size = recSize;
        b.width = i32(r);
        b.height = i32(r + 4);
        b.key = uint32_t(i32(r + 8));
        b.bitsPerPixel = int32_t(r[12]) + r[13] + r[14];
        if (b.width <= 0 || b.width > maxSide) {
            return fail(error, which + " has width " + std::to_string(b.width));
        }
        if (b.height == 0 || b.height > maxSide || b.height < -maxSide) {
            return fail(error, which + " has height " + std::to_string(b.height));
        }
        // This bounds the area as well as the sides: 16384 x 256 is exactly the limit and passes,
        // 16384 x 257 does not.
        if (int64_t(b.width) * (b.height < 0 ? -int64_t(b.height) : b.height) > maxFramePixels) {
            return fail(error, which + " of " + std::to_string(b.width) + " x " +
                                   std::to_string(b.height < 0 ? -b.height : b.height) +
                                   " pixels is larger than the " + std::to_string(maxFramePixels) +
                                   " pixels a frame may have");
        }
        if (b.bitsPerPixel != 24) {
            return fail(error, which + " has " + std::to_string(b.bitsPerPixel) +
                                   " bits per pixel (frames are 24-bit)");
        }
        // Rows are padded to whole 32-bit words: a width of 5 gives (120 + 31) / 32 = 4 words, or
        // 16 bytes, of which 15 are pixels.
        b.stride = ((b.width * b.bitsPerPixel + 31) / 32) * 4;
        if (b.pixelBytes() > size_t(recSize) - recordHeadSize) {
            return fail(error, which + " needs " + std::to_string(b.pixelBytes()) +
                                   " bytes of pixels but its record holds " +
                                   std::to_string(recSize - int32_t(recordHeadSize)));
        }
        out.bitmaps.push_back(b);
    }

    size_t pos = size_t(bitmapBytes);
    const size_t dirEnd = size_t(dirSize);
    out.frames.reserve(size_t(nf));
    for (int32_t i = 0; i < nf; ++i) {
        std::string which = "frame entry " + std::to_string(i);
        // `pos` never exceeds `dirEnd`, so the subtraction cannot wrap; the test on the command
        // words below keeps that true for the next round.
        if (dirEnd - pos < frameEntrySize) return fail(error, which + " runs past the directory");
        const uint8_t* e = dir + pos;
        FrameEntry f;
        f.x = f64(e);
        f.y = f64(e + 8);
        f.z = f64(e + 16);
        f.bitmap = i16(e + 24);
        uint16_t nc = u16(e + 26);
        pos += frameEntrySize;
        if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) {
            return fail(error, which + " has a position that is not a number");
        }
        if (f.bitmap < 0 || size_t(f.bitmap) >= out.bitmaps.size()) {
            return fail(error, which + " names bitmap " + std::to_string(f.bitmap) + " of " +
                                   std::to_string(out.bitmaps.size()));
        }
        // Dividing the bytes left by 4 compares whole words: with 10 bytes left, 2 command words
        // fit and 3 are refused.
        if ((dirEnd - pos) / 4 < nc) {
            return fail(error, which + " has " + std::to_string(nc) +
                                   " command words that run past the directory");
        }
        f.commands.resize(nc);
        for (uint16_t c = 0; c < nc; ++c) f.commands[c] = i32(dir + pos + size_t(c) * 4);
        pos += size_t(nc) * 4;
        out.frames.push_back(std::move(f));
    }
    error.clear();
    return true;
}

}  // namespace clipfile

bool readClip(const uint8_t* data, size_t size, ClipData& out, std::string& error) {
    out = ClipData{};
    clipfile::Layout layout;
    // parse fills a local layout, so `out` stays empty when the file is refused.
    if (!clipfile::parse(data, size, layout, error)) return false;
    out.framesPerSecond = layout.framesPerSecond;
    for (const clipfile::BitmapRecord& b : layout.bitmaps) {
        ClipBitmapData s;
        s.width = b.width;
        s.height = b.height < 0 ? -b.height : b.height;
        s.key = b.key & 0xFFFFFF;
        s.bgrTopDown.resize(size_t(s.width) * size_t(s.height) * 3);
        for (int y = 0; y < s.height; ++y) {
            // A positive height means the bottom line is stored first, so with 3 rows the top line
            // is read from stored row 2. Only the pixel bytes of a row are copied, which drops its
            // padding.
            int row = b.height > 0 ? s.height - 1 - y : y;
            const uint8_t* src = data + b.pixelOffset() + size_t(row) * size_t(b.stride);
            std::memcpy(s.bgrTopDown.data() + size_t(y) * size_t(s.width) * 3, src,
                        size_t(s.width) * 3);
        }
        out.bitmaps.push_back(std::move(s));
    }
    for (const clipfile::FrameEntry& f : layout.frames) {
        out.frames.push_back({f.bitmap, f.x, f.y, f.z, f.commands});
    }
    return true;
}
