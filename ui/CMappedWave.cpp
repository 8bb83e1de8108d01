/*
 * Keeps a whole wave file in memory and hands out its samples piece by piece. Opening by name
 * loads the bytes and passes them to openImage, which locates the format record and the samples
 * and sets the fields that reading relies on only once both are known to lie inside the file. An
 * empty view means no file is open. The format pointer points into view, so the two must change
 * together.
 */
#include "ui/CMappedWave.h"

#include <cstring>

#include "engine/DataPath.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool CMappedWave::open(const std::string& fileName) {
    close();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(resolveDataPath(fileName), bytes, kMaxWaveFileBytes)) return false;
    return openImage(std::move(bytes));
}

bool CMappedWave::openImage(std::vector<uint8_t> image) {
    close();
    view = std::move(image);
    const size_t size = view.size();
    size_t formatAt = 0, dataAt = 0;
    uint64_t dataBytes = 0;
    if (size >= 12 && std::memcmp(view.data(), "RIFF", 4) == 0 &&
        std::memcmp(view.data() + 8, "WAVE", 4) == 0) {
        // Walk the chunks: "fmt " holds the format record, "data" the samples.
        size_t at = 12;
        // Zero can mean "not found yet", since the first chunk's body starts at byte 20.
        while (at + 8 <= size && (formatAt == 0 || dataAt == 0)) {
            const uint32_t chunkSize = le32(view.data() + at + 4);
            if (std::memcmp(view.data() + at, "fmt ", 4) == 0 && chunkSize >= 16)
                formatAt = at + 8;
            else if (std::memcmp(view.data() + at, "data", 4) == 0) {
                dataAt = at + 8;
                dataBytes = chunkSize;
            }
            // Chunks are padded to even length: one of 5 bytes at 12 puts the next at 26.
            at += 8 + uint64_t(chunkSize) + (chunkSize & 1);
        }
    } else if (size >= 44) {
        // Without chunk names, the canonical layout.
        formatAt = 20;
        dataAt = 44;
        dataBytes = le32(view.data() + 40);
    }
    // The samples must lie inside the file, or reading them would run past its end.
    if (formatAt == 0 || dataAt == 0 || formatAt + 16 > size || dataAt + dataBytes > size) {
        close();
        return false;
    }
    format = view.data() + formatAt;
    dataOffset = static_cast<int32_t>(dataAt);
    dataLength = static_cast<uint32_t>(dataBytes);
    readPos = dataOffset;
    return true;
}

void CMappedWave::close() {
    // Swapping with a temporary frees the storage, where clear() would keep its capacity.
    std::vector<uint8_t>().swap(view);  // gives the file's bytes back
    format = nullptr;
    readPos = 0;
    dataLength = 0;
    dataOffset = 0;
}

void CMappedWave::rewind() {
    if (!view.empty()) readPos = dataOffset;
}

int32_t CMappedWave::read(uint8_t* destination, int32_t length) {
    if (view.empty() || length <= 0) return 0;
    const int64_t end = int64_t(dataOffset) + dataLength;
    if (readPos >= end) return 0;
    const int64_t remaining = end - readPos;
    if (remaining < length) {
        std::memcpy(destination, view.data() + readPos, static_cast<size_t>(remaining));
        // With 30 bytes left and 100 asked for, 30 are copied, 70 filled and 30 returned; unsigned
        // 8-bit samples rest at 128.
        const uint8_t silence = bitsPerSample() == 8 ? 128 : 0;
        std::memset(destination + remaining, silence, static_cast<size_t>(length - remaining));
        length = static_cast<int32_t>(remaining);
    } else {
        std::memcpy(destination, view.data() + readPos, static_cast<size_t>(length));
    }
    readPos += length;
    return length;
}

uint32_t CMappedWave::dataSize() const {
    return view.empty() ? 0 : dataLength;
}

int CMappedWave::bitsPerSample() const {
    return format ? format[14] | format[15] << 8 : 0;
}
