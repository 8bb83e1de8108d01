// The window icon is read by the game's own BMP reader: its alpha is kept, and a file that is
// no icon (too large, claiming a huge picture, a pipe, missing, damaged) is skipped with the
// reason while the game starts.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/BmpFile.h"
#include "engine/WindowIcon.h"
#include "engine/platform/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {

// Appends the low byte first, the order BMP fields use; the casts drop everything above bit 15, so
// put32 can pass a plain shift.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 32-bit BMP with a V4 header whose masks name an alpha channel, as the icon maker writes
// it; `pixels` (0xAARRGGBB, rows top-down) may be left out for a file that only claims a size.
std::vector<uint8_t> bmp32(int w, int h, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> b;
    put16(b, 0x4D42);
    // The total size is 122 bytes of headers plus four per pixel: a 2 x 2 picture gives 138. With
    // no pixels it stays 122, whatever width and height claim.
    put32(b, uint32_t(122 + pixels.size() * 4));
    put32(b, 0);
    // Pixel data starts after the 14-byte file header and the 108-byte V4 header.
    put32(b, 122);
    put32(b, 108);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, 32);
    put32(b, 3);  // bit masks
    put32(b, uint32_t(pixels.size() * 4));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) put32(b, mask);
    put32(b, 0x73524742);
    // These 48 zero bytes complete the 108-byte header; with fewer, the pixels would start before
    // the offset given above.
    for (int i = 0; i < 12; ++i) put32(b, 0);
    // A positive height means the rows are stored bottom-up, so the last row goes first. The check
    // for empty pixels keeps a size-only file from indexing into nothing.
    for (int y = h - 1; y >= 0 && !pixels.empty(); --y)
        for (int x = 0; x < w; ++x) put32(b, pixels[size_t(y) * size_t(w) + size_t(x)]);
    return b;
}

// A plain 24-bit picture of one colour.
std::vector<uint8_t> bmp24(int w, int h) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    // Rows are padded to a multiple of four bytes: a width of 2 needs 48 bits, which rounds up to
    // 8 bytes.
    image.stride = ((w * 24 + 31) / 32) * 4;
    image.pixels.assign(size_t(image.stride) * size_t(h), 0x40);
    return encodeBmp24(image);
}

// A scratch directory that lives as long as the object. The process id in its name keeps test
// processes running at the same time apart.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("grubler_icon_" + std::to_string(::getpid()));
    Folder() {
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path to read.
        std::ofstream(path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (path / name).string();
    }
};

}  // namespace

TEST(BmpAlpha, A32BitFileWithAnAlphaMaskKeepsItsOpacity) {
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x40FFFFFF};
    const std::vector<uint8_t> file = bmp32(2, 2, pixels);
    DecodedImage image;
    ASSERT_TRUE(decodeBmp(file.data(), file.size(), image));
    // Opacity comes back in top-down order, although the file holds the bottom row first.
    EXPECT_EQ(image.alpha, (std::vector<uint8_t>{0xFF, 0x80, 0x00, 0x40}));
    EXPECT_EQ(image.rgbAt(0, 0), 0xFF0000u);
    EXPECT_EQ(image.rgbAt(1, 1), 0xFFFFFFu);
    const std::vector<uint8_t> plain = bmp24(2, 2);
    // Decodes into the image that still holds four alpha values, so the check below also shows
    // that old ones are dropped.
    ASSERT_TRUE(decodeBmp(plain.data(), plain.size(), image));
    EXPECT_TRUE(image.alpha.empty()) << "a picture without an alpha channel is opaque";
}

TEST(WindowIcon, AnIconIsSetAndAnythingElseIsSkippedWithItsReason) {
    platform::HeadlessBackend* desktop = platform::installHeadlessBackend();
    Folder folder;
    const struct {
        const char* what;
        std::function<std::string()> make;  // the path of the icon file
        const char* why;                    // "" when it becomes the icon
    } cases[] = {
        {"the game's own kind of icon",
         [&] {
             return folder.write("icon.bmp",
                                 bmp32(64, 64, std::vector<uint32_t>(64 * 64, 0x80112233)));
         },
         ""},
        {"the largest icon", [&] { return folder.write("big.bmp", bmp24(256, 256)); }, ""},
        {"a header claiming 30000 x 30000",
         [&] { return folder.write("claim.bmp", bmp32(30000, 30000, {})); },
         "is no picture the game can read (BMP width out of range)"},
        {"a picture larger than an icon", [&] { return folder.write("wide.bmp", bmp24(300, 20)); },
         "is 300 x 20 pixels, larger than an icon of 256 x 256"},
        {"a file larger than an icon's", [&] { return folder.write("huge.bmp", bmp24(1024, 512)); },
         "is larger than 1048576 bytes"},
        {"a FIFO",
         [&] {
             ::mkfifo((folder.path / "fifo.bmp").c_str(), 0600);
             // Opening a FIFO for reading normally blocks until a writer appears, and here there
             // is none.
             return (folder.path / "fifo.bmp").string();
         },
         "is not a regular file"},
        {"no file", [&] { return (folder.path / "missing.bmp").string(); }, "does not exist"},
        {"a damaged file",
         [&] {
             return folder.write("bad.bmp", {'B', 'M', 1, 2, 3});
         },
         "is no picture the game can read (file too short for a BMP header)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        // Starts empty for each case, so a success must also leave no reason behind.
        std::string why;
        const int widthBefore = desktop->iconWidth();
        EXPECT_EQ(loadWindowIcon(path, why), *c.why == 0);
        EXPECT_EQ(why, c.why);
        if (*c.why == 0) {
            EXPECT_GT(desktop->iconWidth(), 0);
        } else {
            EXPECT_EQ(desktop->iconWidth(), widthBefore) << "the icon stays as it was";
            testing::internal::CaptureStderr();
            // Loads the same path a second time, through the call that reports to stderr instead
            // of returning the reason.
            setWindowIconOrSayWhy(path);
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "grubler: the window icon '" + path + "' " + c.why +
                          "; the windows keep the desktop's icon\n");
        }
    }
    // The 256 x 256 case is the last one accepted, so its size must survive all the refusals after
    // it.
    EXPECT_EQ(desktop->iconWidth(), 256);
    EXPECT_EQ(desktop->iconHeight(), 256);
}
