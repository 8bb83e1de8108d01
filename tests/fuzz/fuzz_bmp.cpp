// Any bytes given to the BMP reader: refused or decoded into a well-formed picture,
// never a crash or a read outside the bytes. A decoded picture survives a round trip.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedImage img;
    std::string error;
    if (!decodeBmp(data, size, img, &error)) {
        if (!img.pixels.empty() || error.empty()) std::abort();
        return 0;
    }
    if (img.width <= 0 || img.height <= 0 || img.stride != ((img.width * 24 + 31) / 32) * 4 ||
        img.pixels.size() != size_t(img.stride) * size_t(img.height))
        std::abort();
    std::vector<uint8_t> file = encodeBmp24(img);
    DecodedImage back;
    if (!decodeBmp(file.data(), file.size(), back) || back.width != img.width ||
        back.height != img.height || back.stride != img.stride ||
        back.pixels.size() != img.pixels.size())
        std::abort();
    // Every pixel the same: both pictures are 24-bit rows of the same stride, so each row's
    // pixel bytes (not the padding) must match.
    const size_t rowBytes = size_t(img.width) * 3;
    for (int y = 0; y < img.height; ++y) {
        const size_t at = size_t(y) * size_t(img.stride);
        if (!std::equal(img.pixels.begin() + long(at), img.pixels.begin() + long(at + rowBytes),
                        back.pixels.begin() + long(at)))
            std::abort();
    }
    if (back.rgbAt(img.width - 1, 0) != img.rgbAt(img.width - 1, 0)) std::abort();
    return 0;
}
