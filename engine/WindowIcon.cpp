/*
 * Reads an icon file, checks it step by step and hands its pixels to the desktop. Each failed step
 * in loadWindowIcon fills `why` with a phrase that setWindowIconOrSayWhy puts after the file's
 * path in its message.
 */
#include "engine/WindowIcon.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/SafeFile.h"
#include "engine/BmpFile.h"
#include "engine/Words.h"
#include "engine/platform/Platform.h"

bool loadWindowIcon(const std::string& path, std::string& why) {
    std::vector<uint8_t> bytes;
    const FileReadStatus read = readRegularFile(path, bytes, kMaxIconBytes);
    if (read != FileReadStatus::ok) {
        // errno is passed on only for an unreadable file; the other results get 0.
        why = describeFileRead(read, kMaxIconBytes, read == FileReadStatus::unreadable ? errno : 0);
        return false;
    }
    DecodedImage image;
    std::string error;
    if (!decodeBmp(bytes.data(), bytes.size(), image, &error)) {
        why = trUtf8("is no picture the game can read");
        why += " (" + error + ")";
        return false;
    }
    if (image.width > kMaxIconSide || image.height > kMaxIconSide) {
        char text[200];
        std::snprintf(text, sizeof text,
                      trUtf8("is %d x %d pixels, larger than an icon of %d x %d"), image.width,
                      image.height, kMaxIconSide, kMaxIconSide);
        why = text;
        return false;
    }
    // One 32-bit value per pixel, row by row from y = 0: in a picture 16 wide, x = 3, y = 2 lands
    // at 35.
    std::vector<uint32_t> argb(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(image.width) + std::size_t(x);
            // A picture without an alpha table is fully opaque.
            const uint32_t alpha = image.alpha.empty() ? 0xFF : image.alpha[at];
            argb[at] = alpha << 24 | image.rgbAt(x, y);
        }
    }
    // Without a backend the file is still read and checked, and a good one still gives true.
    if (platform::hasBackend())
        platform::windowPort().setWindowIcon(image.width, image.height, argb);
    return true;
}

void setWindowIconOrSayWhy(const std::string& path) {
    std::string why;
    if (loadWindowIcon(path, why)) return;
    std::fprintf(stderr,
                 trUtf8("grubler: the window icon '%s' %s; the windows keep the desktop's icon\n"),
                 path.c_str(), why.c_str());
    std::fflush(stderr);
}
