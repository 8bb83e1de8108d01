/*
 * Builds the bytes of a clip file from pictures and frames, in the form clipfile::parse reads
 * back. The main writeClip first checks everything and adds up the exact file size, then allocates
 * once and fills the buffer at computed offsets. The other two functions wrap it, one returning
 * just the bytes and one storing them on disk. Because the put helpers write in place and never
 * grow the buffer, the sizes summed in the checking pass must match what the filling pass writes.
 */
#include "engine/ClipWriter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "data/SafeFile.h"

namespace {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void putF64(std::vector<uint8_t>& b, size_t at, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    put32(b, at, uint32_t(bits));
    put32(b, at + 4, uint32_t(bits >> 32));
}

// Must agree with the stride parse computes, or rows would be read from the wrong places. A width
// of 4 needs 12 bytes and no padding; a width of 5 needs 16, one of them padding.
int32_t strideOf(int width) {
    return ((width * 24 + 31) / 32) * 4;
}

}  // namespace

bool writeClip(const ClipData& clip, std::vector<uint8_t>& bytes, std::string& error) {
    using namespace clipfile;
    // Cleared before any check, so a refused clip leaves no bytes behind.
    bytes.clear();
    if (!std::isfinite(clip.framesPerSecond) || clip.framesPerSecond < 0 ||
        clip.framesPerSecond > maxFramesPerSecond) {
        error = "frame rate " + std::to_string(clip.framesPerSecond) + " is not in 0 … 1000";
        return false;
    }
    // Frames store the picture number in 16 bits and parse reads it as signed, so a higher number
    // would come back negative.
    if (clip.bitmaps.size() > 32767) {
        error = "a clip holds at most 32767 pictures";
        return false;
    }
    uint64_t dirSize = uint64_t(clip.bitmaps.size()) * bitmapEntrySize;
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        const ClipFrameData& f = clip.frames[i];
        std::string which = "frame " + std::to_string(i);
        if (f.bitmap < 0 || size_t(f.bitmap) >= clip.bitmaps.size()) {
            error = which + " names picture " + std::to_string(f.bitmap) + " of " +
                    std::to_string(clip.bitmaps.size());
            return false;
        }
        if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) {
            error = which + " has a position that is not a number";
            return false;
        }
        // The count is stored in an unsigned 16-bit field and would wrap beyond this.
        if (f.commands.size() > 65535) {
            error = which + " has more than 65535 command words";
            return false;
        }
        dirSize += frameEntrySize + f.commands.size() * 4;
    }
    uint64_t total = headSize + dirSize;
    for (size_t i = 0; i < clip.bitmaps.size(); ++i) {
        const ClipBitmapData& b = clip.bitmaps[i];
        std::string which = "picture " + std::to_string(i);
        if (b.width <= 0 || b.height <= 0 || b.width > maxSide || b.height > maxSide ||
            int64_t(b.width) * b.height > maxFramePixels) {
            error = which + " has the size " + std::to_string(b.width) + " x " +
                    std::to_string(b.height);
            return false;
        }
        if (b.bgrTopDown.size() != size_t(b.width) * size_t(b.height) * 3) {
            error = which + " has " + std::to_string(b.bgrTopDown.size()) + " pixel bytes, not " +
                    std::to_string(size_t(b.width) * size_t(b.height) * 3);
            return false;
        }
        total += recordHeadSize + uint64_t(strideOf(b.width)) * uint64_t(b.height);
    }
    // parse reads offsets and sizes as signed 32-bit numbers. Bounding the whole file bounds every
    // one of them, the directory size included.
    if (total > uint64_t(std::numeric_limits<int32_t>::max())) {
        error = "the clip would be larger than 2 GB";
        return false;
    }

    // The zero fill matters: row padding and the head and entry bytes not written below keep this
    // value.
    bytes.assign(size_t(total), 0);
    put32(bytes, 0, uint32_t(magic));
    put32(bytes, 8, uint32_t(dirSize));
    uint32_t fpsBits;
    std::memcpy(&fpsBits, &clip.framesPerSecond, 4);
    put32(bytes, 20, fpsBits);
    put32(bytes, 24, uint32_t(clip.bitmaps.size()));
    put32(bytes, 28, uint32_t(clip.frames.size()));

    // Two positions advance side by side: `entry` through the directory, `record` through the
    // pixel records behind it. For one 5 x 2 picture and one frame without commands, the directory
    // takes 12 + 32 = 44 bytes, the record starts at 32 + 44 = 76 and is 16 + 2 x 16 = 48 long,
    // and the file ends at 124.
    size_t entry = headSize;
    size_t record = size_t(headSize + dirSize);
    for (const ClipBitmapData& b : clip.bitmaps) {
        int32_t stride = strideOf(b.width);
        size_t recSize = recordHeadSize + size_t(stride) * size_t(b.height);
        put32(bytes, entry, uint32_t(record));
        put32(bytes, entry + 4, uint32_t(recSize));
        put16(bytes, entry + 8, 1);
        entry += bitmapEntrySize;

        put32(bytes, record, uint32_t(b.width));
        put32(bytes, record + 4, uint32_t(b.height));  // positive: rows bottom-up
        put32(bytes, record + 8, b.key & 0xFFFFFF);
        // parse adds these three counts and accepts only a sum of 24.
        bytes[record + 12] = 8;
        bytes[record + 13] = 8;
        bytes[record + 14] = 8;
        size_t rowBytes = size_t(b.width) * 3;
        for (int y = 0; y < b.height; ++y) {
            // The top line goes into the last stored row, which readClip undoes for a positive
            // height.
            size_t to = record + recordHeadSize + size_t(b.height - 1 - y) * size_t(stride);
            std::memcpy(bytes.data() + to, b.bgrTopDown.data() + size_t(y) * rowBytes, rowBytes);
        }
        record += recSize;
    }
    // `entry` has passed all bitmap entries and now stands at the first frame entry. Each frame's
    // command words follow it directly, so frame entries have no fixed spacing.
    for (const ClipFrameData& f : clip.frames) {
        putF64(bytes, entry, f.x);
        putF64(bytes, entry + 8, f.y);
        putF64(bytes, entry + 16, f.z);
        put16(bytes, entry + 24, uint16_t(int16_t(f.bitmap)));
        put16(bytes, entry + 26, uint16_t(f.commands.size()));
        entry += frameEntrySize;
        for (int32_t c : f.commands) {
            put32(bytes, entry, uint32_t(c));
            entry += 4;
        }
    }
    error.clear();
    return true;
}

// An empty result is unambiguous, since even a clip without pictures or frames has its 32-byte
// head. The reason for a refusal is lost here.
std::vector<uint8_t> writeClip(const ClipData& clip) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!writeClip(clip, bytes, error)) bytes.clear();
    return bytes;
}

bool writeClipFile(const std::string& path, const ClipData& clip, std::string& error) {
    std::vector<uint8_t> bytes;
    // The bytes are complete before the disk is touched, so an invalid clip leaves an existing
    // file as it was.
    if (!writeClip(clip, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    // Through a new file beside it, never through a link at the name.
    if (!replaceFileContents(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}
