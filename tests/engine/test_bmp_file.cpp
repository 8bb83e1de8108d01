// BMP files as common tools write them all read as the same 24-bit picture. The
// files are made by ImageMagick in the set-up, and ImageMagick's own reading of each
// file (as a plain PPM) is the expected picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/BmpFile.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they index into it.
std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before convert is started on the file. An existing file is replaced.
void writeBytes(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), long(b.size()));
}

// Little-endian on any host. There is no bounds check: at + 3 must lie inside b. Each byte is
// widened to unsigned first, so a top byte of 128 or more is not shifted into a sign bit.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
// Overwrites four bytes in place and does not grow b. Negative values are passed as their two's
// complement, so uint32_t(-5) is stored as FB FF FF FF.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A binary PPM (P6, maxval 255) as ImageMagick writes it: width, height, RGB rows top-down.
bool readPpm(const fs::path& p, int& w, int& h, std::vector<uint8_t>& rgb) {
    std::ifstream in(p, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
    // general could swallow pixel bytes that happen to be 10 or 32.
    in.get();
    // With maxval 255 each sample is one byte, which the size below relies on. A missing file
    // leaves magic empty and is turned away here too.
    if (magic != "P6" || maxval != 255) return false;
    rgb.resize(size_t(w) * size_t(h) * 3);
    // A short read sets the stream's fail state, so a truncated picture returns false.
    return bool(in.read(reinterpret_cast<char*>(rgb.data()), long(rgb.size())));
}

bool haveConvert() {
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

}  // namespace

// Gives each test an empty scratch directory and a way to run convert inside it.
class BmpFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping leaves SetUp at once with dir still empty. The test body does not run, but
        // TearDown does.
        if (!haveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
        // The process id keeps test processes running side by side apart; the removal below clears
        // what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("grubler_bmp_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // dir is empty when SetUp skipped, and then there is nothing to delete.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs convert with `args` (the output file named last, relative to the temp dir).
    bool convert(const std::string& args) {
        // The cd happens in the shell that std::system starts, so the test's own working directory
        // stays put. The arguments go in unquoted because they carry their own shell quotes, as in
        // 'point 0,0'.
        std::string cmd = "cd '" + dir.string() + "' && convert " + args + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }
    fs::path dir;
};

// Each case has convert write a file, checks its depth, edits it if asked, and then compares
// decodeBmp with convert's PPM pixel by pixel. A width of 7 makes 24-bit rows of 21 bytes padded
// to 24, so wrong row padding shows up as shifted colours.
TEST_F(BmpFileTest, EveryDepthAndHeaderReadsAsImageMagickSeesIt) {
    // A picture with three corners told apart, and one with 40 colours (8-bit palette).
    const std::string corners =
        "-size 7x5 xc:red -fill blue -draw 'point 0,0' -fill lime -draw 'point 6,4' "
        "-fill '#808000' -draw 'point 6,0'";
    // The gradient runs down 40 rows, which gives more than the 16 colours a 4-bit palette can
    // hold.
    const std::string ramp = "-size 7x40 gradient:red-blue -fill white -draw 'point 0,0'";
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* name;
        std::string args;  // convert arguments, writing out.bmp
        int bits;          // the depth the file must have, to be sure the case is what it says
        int tolerance;     // per channel, for depths that cannot hold 8 bits
        Edit edit;         // a change to the file written (to reach forms convert never writes)
        std::string reference = "";  // the picture expected, when convert misreads its own file
    };
    // 24-bit rows turned top-down: negative height, rows in reverse order.
    Edit topDown = [](std::vector<uint8_t>& b) {
        // These offsets are those of the 40-byte info header: pixel offset at 10, width at 18,
        // height at 22. A core header has its fields elsewhere, so this edit must not be used on
        // one.
        int32_t h = int32_t(get32(b, 22));
        uint32_t off = get32(b, 10), w = get32(b, 18);
        size_t stride = ((w * 24 + 31) / 32) * 4;
        // The rows are copied out first because the loop writes over the same bytes it would
        // otherwise still have to read. With h = 5, row 0 receives old row 4 and row 4 receives
        // old row 0.
        std::vector<uint8_t> rows(b.begin() + off, b.begin() + off + stride * size_t(h));
        for (int r = 0; r < h; ++r) {
            std::copy_n(rows.begin() + long(stride) * (h - 1 - r), stride,
                        b.begin() + off + long(stride) * r);
        }
        put32(b, 22, uint32_t(-h));
    };
    // The V4 case relabels a V5 header as 108 bytes long; V5 only adds fields after those of V4,
    // and the pixels are found through the offset field. The 16-bit cases allow a difference of 8
    // because 5-bit levels lie about 255 / 31 = 8.2 apart. Setting offset 30 to 0 changes the
    // compression field from masks to plain, which means 5-5-5.
    const Case cases[] = {
        {"24-bit, info header", corners + " BMP3:out.bmp", 24, 0, nullptr},
        {"24-bit, top-down", corners + " BMP3:out.bmp", 24, 0, topDown},
        {"24-bit, core header", corners + " BMP2:out.bmp", 24, 0, nullptr},
        {"24-bit, V5 header", corners + " -alpha off BMP:out.bmp", 24, 0, nullptr},
        {"24-bit, V4 header", corners + " -alpha off BMP:out.bmp", 24, 0,
         [](std::vector<uint8_t>& b) { put32(b, 14, 108); }},
        {"1-bit palette", corners + " -colors 2 -type palette BMP3:out.bmp", 1, 0, nullptr},
        {"4-bit palette", corners + " -type palette BMP3:out.bmp", 4, 0, nullptr},
        {"4-bit palette, core header", corners + " -type palette BMP2:out.bmp", 4, 0, nullptr},
        {"8-bit palette", ramp + " -type palette BMP3:out.bmp", 8, 0, nullptr},
        {"8-bit palette, run-length", ramp + " -type palette -compress RLE BMP3:out.bmp", 8, 0,
         nullptr},
        {"16-bit 5-6-5 masks, V5 header",
         ramp + " -alpha off -define bmp:subtype=RGB565 BMP:out.bmp", 16, 8, nullptr},
        {"16-bit 5-5-5, masks flagged but left out",
         ramp + " -alpha off -define bmp:subtype=RGB555 BMP3:out.bmp", 16, 8, nullptr, ramp},
        {"16-bit 5-5-5 without masks", ramp + " -alpha off -define bmp:subtype=RGB555 BMP3:out.bmp",
         16, 8, [](std::vector<uint8_t>& b) { put32(b, 30, 0); }},
        {"32-bit with alpha, V5 masks", corners + " -alpha on BMP:out.bmp", 32, 0, nullptr},
        {"32-bit without masks", corners + " -alpha on -define bmp3:alpha=true BMP3:out.bmp", 32, 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the picture of the case before could be mistaken for this one's output.
        fs::remove(dir / "out.bmp");
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace above
        // names the case that stopped it.
        ASSERT_TRUE(convert(c.args));
        std::vector<uint8_t> bytes = fileBytes(dir / "out.bmp");
        ASSERT_GT(bytes.size(), 30u);
        // A core header is 12 bytes long with 16-bit width and height, which puts the bit count at
        // 24 instead of 28. The low byte is enough, as depths go up to 32.
        int bits = get32(bytes, 14) == 12 ? bytes[24] : bytes[28];
        ASSERT_EQ(bits, c.bits) << "convert wrote another depth";
        // The edit comes after the depth check and before the reference is made, so convert
        // normally reads the same edited bytes as decodeBmp.
        if (c.edit) {
            c.edit(bytes);
            writeBytes(dir / "out.bmp", bytes);
        }
        std::string input = c.reference.empty() ? "out.bmp" : c.reference;
        // A PPM has no alpha, and 8 bits per channel gives the maxval of 255 that readPpm insists
        // on.
        ASSERT_TRUE(convert(input + " -alpha off -depth 8 ppm:ref.ppm"));
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(readPpm(dir / "ref.ppm", w, h, rgb));

        DecodedImage img;
        std::string error;
        ASSERT_TRUE(decodeBmp(bytes.data(), bytes.size(), img, &error)) << error;
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        EXPECT_EQ(img.stride, ((w * 24 + 31) / 32) * 4);
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // rgbAt gives 0xRRGGBB, so shifts of 16, 8 and 0 follow the PPM's red, green, blue
                // order: 0x808000 splits into 128, 128, 0.
                uint32_t got = img.rgbAt(x, y);
                const uint8_t* e = &rgb[(size_t(y) * w + x) * 3];
                for (int ch = 0; ch < 3; ++ch) {
                    int g = int(got >> (16 - 8 * ch)) & 255;
                    // wrong++ is reached only for a channel outside the tolerance, so the first
                    // three differences are printed and the rest stay quiet. The test has failed
                    // by then anyway.
                    if (std::abs(g - e[ch]) > c.tolerance && wrong++ < 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " channel " << ch << ": " << g
                                      << " instead of " << int(e[ch]);
                    }
                }
            }
        }
    }
}

// The expected colours are written out here, so orientation and channel order are checked without
// relying on convert's reader.
TEST_F(BmpFileTest, CornersLandInTheirPlaces) {
    ASSERT_TRUE(
        convert("-size 7x5 xc:red -fill blue -draw 'point 0,0' -fill lime "
                "-draw 'point 6,4' BMP3:out.bmp"));
    std::vector<uint8_t> bytes = fileBytes(dir / "out.bmp");
    DecodedImage img;
    ASSERT_TRUE(decodeBmp(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.rgbAt(0, 0), 0x0000FFu);
    EXPECT_EQ(img.rgbAt(6, 4), 0x00FF00u);
    EXPECT_EQ(img.rgbAt(3, 2), 0xFF0000u);
    // Bottom-up in memory: the first bytes are the bottom-left pixel (red), blue first.
    EXPECT_EQ(img.pixels[0], 0);
    EXPECT_EQ(img.pixels[2], 255);
}

TEST(BmpFile, EncodedPictureDecodesTheSame) {
    DecodedImage img;
    img.width = 3;
    img.height = 2;
    img.stride = 12;
    img.pixels.resize(24);
    // Each 12-byte row holds 9 pixel bytes and 3 of padding. The padding is zero because the whole
    // buffers are compared below. The largest pixel byte is 20 * 10 = 200, so nothing wraps.
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i % 12 < 9 ? i * 10 : 0);
    std::vector<uint8_t> bytes = encodeBmp24(img);
    DecodedImage back;
    ASSERT_TRUE(decodeBmp(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(BmpFile, RunLengthFourBitPackets) {
    // 4 x 2, 4-bit RLE: bottom line a run of colour 1, 2, 1, 2; top line absolute 3, 3, 0, 1.
    std::vector<uint8_t> b(14 + 40 + 16 * 4, 0);
    b[0] = 'B', b[1] = 'M';
    // Taken before the stream is appended, so the pixel offset is 14 + 40 + 64 = 118, just past
    // the palette.
    put32(b, 10, uint32_t(b.size()));
    put32(b, 14, 40);
    put32(b, 18, 4);
    put32(b, 22, 2);
    b[26] = 1, b[28] = 4;
    put32(b, 30, 2);
    // Palette entry n lies at 54 + 4n, stored blue first. Entry 0 is left as zeros, which is
    // black.
    put32(b, 54 + 4, 0x0000FF);   // colour 1: blue
    put32(b, 54 + 8, 0x00FF00);   // colour 2: green
    put32(b, 54 + 12, 0xFF0000);  // colour 3: red
    // 4, 0x12 repeats the two nibbles over four pixels; 0, 0 ends the line. 0, 4 announces four
    // literal pixels, held in 0x33 0x01 as 3, 3, 0, 1; two bytes are already an even count, so no
    // padding follows. 0, 1 ends the picture.
    std::vector<uint8_t> stream = {4, 0x12, 0, 0, 0, 4, 0x33, 0x01, 0, 1};
    b.insert(b.end(), stream.begin(), stream.end());
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(decodeBmp(b.data(), b.size(), img, &error)) << error;
    const uint32_t expected[2][4] = {{0xFF0000, 0xFF0000, 0, 0x0000FF},
                                     {0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.rgbAt(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(BmpFile, DamagedFilesAreRefused) {
    DecodedImage good;
    good.width = 5;
    good.height = 3;
    good.stride = 16;
    good.pixels.assign(48, 200);
    const std::vector<uint8_t> file = encodeBmp24(good);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Header size is at 14, width at 18, height at 22, depth at 28 and compression at 30. Cutting
    // to 17 bytes ends inside the header size field, and cutting 20 bytes takes more than one
    // 16-byte row. The huge picture would need 16000 * 16000 * 3 = 768 million bytes.
    const Case cases[] = {
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"too short", [](auto& b) { b.resize(17); }},
        {"pixels cut short", [](auto& b) { b.resize(b.size() - 20); }},
        {"header past the end", [](auto& b) { put32(b, 14, 4000); }},
        {"zero width", [](auto& b) { put32(b, 18, 0); }},
        {"negative width", [](auto& b) { put32(b, 18, uint32_t(-5)); }},
        {"zero height", [](auto& b) { put32(b, 22, 0); }},
        {"huge picture", [](auto& b) { put32(b, 18, 16000), put32(b, 22, 16000); }},
        {"depth 7", [](auto& b) { b[28] = 7; }},
        {"JPEG inside", [](auto& b) { put32(b, 30, 4); }},
        {"RLE on 24 bits", [](auto& b) { put32(b, 30, 1); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy of a valid file, so the refusal comes from that one
        // change.
        std::vector<uint8_t> b = file;
        c.damage(b);
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(decodeBmp(b.data(), b.size(), img, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A refusal must not leave a partly decoded picture behind.
        EXPECT_TRUE(img.pixels.empty()) << c.name;
    }
}
