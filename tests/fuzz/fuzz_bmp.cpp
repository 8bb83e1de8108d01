// Any bytes given to the BMP reader: refused or decoded into a well-formed picture,
// never a crash or a read outside the bytes. A decoded picture survives a round trip.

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
        back.height != img.height)
        std::abort();
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (back.rgbAt(x, y) != img.rgbAt(x, y)) std::abort();
        }
    }
    return 0;
}
