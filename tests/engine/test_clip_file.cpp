// The clip file format: what the writer produces reads back, and every kind of
// damaged file is refused with a message instead of being trusted.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/ClipWriter.h"

namespace {

// Rows are packed without padding, w * h * 3 bytes in all. Steps of 7 modulo 256 do not repeat
// within 256 bytes, so in these small pictures a swapped row or channel shows up as a difference.
ClipBitmapData picture(int w, int h, uint8_t seed) {
    ClipBitmapData b;
    b.width = w;
    b.height = h;
    b.key = 0xFF00FF;
    for (int i = 0; i < w * h * 3; ++i) b.bgrTopDown.push_back(uint8_t(seed + i * 7));
    return b;
}

// Two pictures (one with an odd width, so rows are padded) and three frames, the
// second picture used twice.
ClipData sampleClip() {
    ClipData c;
    // 12.5 and the coordinates below are exact in binary, so the tests can compare them with plain
    // equality. The half also shows where the rate gets truncated.
    c.framesPerSecond = 12.5f;
    c.bitmaps = {picture(3, 2, 1), picture(4, 5, 100)};
    c.frames = {{0, 1.5, -2, 3, {}}, {1, 0, 0, 0, {3, 0}}, {1, 10, 20, 30, {1}}};
    return c;
}

// Takes a signed value so that tests can write negative sizes and offsets. It overwrites in place
// and needs at + 3 to be inside b.
void put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}
// Only the low 16 bits are stored, so -1 and 65535 both become FF FF; which one is meant depends
// on the field.
void put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Offsets in the sample file: head 32, two bitmap entries of 12, three frame entries.
constexpr size_t dir = 32, frame0 = dir + 24, frame1 = frame0 + 32, frame2 = frame1 + 40;

}  // namespace

TEST(ClipFile, WrittenClipReadsBackTheSame) {
    ClipData in = sampleClip();
    std::vector<uint8_t> bytes = writeClip(in);
    // The one-argument writeClip reports a refusal as an empty result.
    ASSERT_FALSE(bytes.empty());
    ClipData out;
    std::string error;
    ASSERT_TRUE(readClip(bytes.data(), bytes.size(), out, error)) << error;
    EXPECT_EQ(out.framesPerSecond, in.framesPerSecond);
    ASSERT_EQ(out.bitmaps.size(), in.bitmaps.size());
    for (size_t i = 0; i < in.bitmaps.size(); ++i) {
        EXPECT_EQ(out.bitmaps[i].width, in.bitmaps[i].width);
        EXPECT_EQ(out.bitmaps[i].height, in.bitmaps[i].height);
        EXPECT_EQ(out.bitmaps[i].key, in.bitmaps[i].key);
        // Compares packed, top-down rows: the padding and the bottom-up order used in the file
        // must both be undone by the reader.
        EXPECT_EQ(out.bitmaps[i].bgrTopDown, in.bitmaps[i].bgrTopDown);
    }
    ASSERT_EQ(out.frames.size(), in.frames.size());
    for (size_t i = 0; i < in.frames.size(); ++i) {
        EXPECT_EQ(out.frames[i].bitmap, in.frames[i].bitmap);
        EXPECT_EQ(out.frames[i].x, in.frames[i].x);
        EXPECT_EQ(out.frames[i].y, in.frames[i].y);
        EXPECT_EQ(out.frames[i].z, in.frames[i].z);
        EXPECT_EQ(out.frames[i].commands, in.frames[i].commands);
    }
}

TEST(ClipFile, LayoutIsTheGameFormat) {
    std::vector<uint8_t> b = writeClip(sampleClip());
    clipfile::Layout l;
    std::string error;
    ASSERT_TRUE(clipfile::parse(b.data(), b.size(), l, error)) << error;
    EXPECT_EQ(b[0], 137);
    // Two bitmap entries take 24 bytes. A frame entry takes 32 plus 4 per command word, so none,
    // two and one commands give 32, 40 and 36, in total 132.
    EXPECT_EQ(l.directorySize, 24 + 32 + 40 + 36);
    // 12.5 is cut to a whole 12 here, while readClip keeps the fraction.
    EXPECT_EQ(l.frameRate, 12);
    ASSERT_EQ(l.bitmaps.size(), 2u);
    // Records follow the directory; rows bottom-up, padded to 4 bytes, bit counts 8, 8, 8.
    EXPECT_EQ(l.bitmaps[0].offset, 32u + 132u);
    EXPECT_EQ(l.bitmaps[0].height, 2);
    // Three pixels take 9 bytes, padded to 12.
    EXPECT_EQ(l.bitmaps[0].stride, 12);
    EXPECT_EQ(b[l.bitmaps[0].offset + 12], 8);
    // The top row of the first picture is the second row in the file.
    EXPECT_EQ(b[l.bitmaps[0].pixelOffset() + 12], 1);
    // Each record is a 16-byte header and its padded rows: 164 + 40 + 76 = 280 bytes.
    EXPECT_EQ(b.size(), 32u + 132u + (16 + 2 * 12) + (16 + 5 * 12));
}

TEST(ClipFile, EntriesOfOtherTypesAreSkippedAndNotNumbered) {
    std::vector<uint8_t> b = writeClip(sampleClip());
    // The type of an entry is at its byte 8. The skipped entry gets no number, so the only picture
    // left is number 0.
    put16(b, dir + 8, 2);  // the first bitmap entry is no longer a picture
    // Every frame has to be pointed at picture 0, since number 1 no longer exists and would have
    // the file refused.
    put16(b, frame0 + 24, 0);
    put16(b, frame1 + 24, 0);
    put16(b, frame2 + 24, 0);
    ClipData out;
    std::string error;
    ASSERT_TRUE(readClip(b.data(), b.size(), out, error)) << error;
    ASSERT_EQ(out.bitmaps.size(), 1u);
    EXPECT_EQ(out.bitmaps[0].width, 4);  // number 0 is now the second entry
}

TEST(ClipFile, TopDownRecordsReadTheRightWayUp) {
    ClipData in = sampleClip();
    std::vector<uint8_t> b = writeClip(in);
    clipfile::Layout l;
    std::string error;
    ASSERT_TRUE(clipfile::parse(b.data(), b.size(), l, error));
    // Turn the first record into a top-down one: negative height, rows swapped.
    size_t px = l.bitmaps[0].pixelOffset();
    // The height is at byte 4 of the record. The reader must take its sign as the row order and
    // still report a height of 2.
    put32(b, l.bitmaps[0].offset + 4, -2);
    // Swaps whole stored rows of 12 bytes, padding included.
    for (int i = 0; i < 12; ++i) std::swap(b[px + i], b[px + 12 + i]);
    ClipData out;
    ASSERT_TRUE(readClip(b.data(), b.size(), out, error)) << error;
    EXPECT_EQ(out.bitmaps[0].height, 2);
    EXPECT_EQ(out.bitmaps[0].bgrTopDown, in.bitmaps[0].bgrTopDown);
}

TEST(ClipFile, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        // Changes one thing in a fresh copy of the sample file.
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;  // a piece of the message
    };
    // The first bitmap record starts right after the 32-byte head and the 132-byte directory.
    const size_t rec0 = 32 + 132;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A directory as long as the whole file overruns it by the 32 bytes of the head. An offset 20
    // bytes before the end leaves too little room for the 40-byte record. A record size of 16
    // covers the header alone, with no pixels. Clearing the third bit count makes 8 + 8 + 0 = 16
    // bits. Frame 2 is the last entry, so a second command word there would lie beyond the
    // directory.
    const Case cases[] = {
        {"bad magic", [](auto& b) { b[0] = 138; }, "magic"},
        {"shorter than the head", [](auto& b) { b.resize(31); }, "head"},
        {"directory past the end", [](auto& b) { put32(b, 8, int32_t(b.size())); }, "directory"},
        {"negative directory", [](auto& b) { put32(b, 8, -4); }, "directory"},
        {"short directory", [](auto& b) { put32(b, 8, 24 + 32); }, "do not fit"},
        {"offset past the end", [](auto& b) { put32(b, dir, int32_t(b.size()) - 20); },
         "past the end"},
        {"negative offset", [](auto& b) { put32(b, dir, -8); }, "negative offset"},
        {"record size 16", [](auto& b) { put32(b, dir + 4, 16); }, "exceed 16"},
        {"record too small for its rows", [](auto& b) { put32(b, dir + 4, 20); },
         "bytes of pixels"},
        {"huge height", [=](auto& b) { put32(b, rec0 + 4, 1 << 30); }, "height"},
        {"zero width", [=](auto& b) { put32(b, rec0, 0); }, "width"},
        {"16-bit pixels", [=](auto& b) { b[rec0 + 14] = 0; }, "bits per pixel"},
        {"bitmap number out of range", [](auto& b) { put16(b, frame1 + 24, 2); }, "names bitmap 2"},
        {"negative bitmap number", [](auto& b) { put16(b, frame0 + 24, -1); }, "names bitmap -1"},
        {"commands past the directory", [](auto& b) { put16(b, frame2 + 26, 2); }, "command words"},
        {"huge command count", [](auto& b) { put16(b, frame2 + 26, 65535); }, "command words"},
        {"huge bitmap count", [](auto& b) { put32(b, 24, 0x7FFFFFFF); }, "do not fit"},
        {"huge frame count", [](auto& b) { put32(b, 28, 0x7FFFFFFF); }, "do not fit"},
        {"negative frame count", [](auto& b) { put32(b, 28, -1); }, "negative"},
        {"one frame too many", [](auto& b) { put32(b, 28, 4); }, "do not fit"},
        {"frame rate not a number", [=](auto& b) { std::memcpy(&b[20], &nan, 4); }, "frame rate"},
        {"absurd frame rate",
         [](auto& b) {
             float f = 1e30f;
             std::memcpy(&b[20], &f, 4);
         },
         "frame rate"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = writeClip(sampleClip());
        c.damage(b);
        ClipData out;
        std::string error;
        EXPECT_FALSE(readClip(b.data(), b.size(), out, error)) << c.name;
        // Checking a piece of the message makes sure the file was refused for this damage and not
        // for some side effect of it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // The output must stay empty, even when the fault lies in a late entry.
        EXPECT_TRUE(out.frames.empty() && out.bitmaps.empty()) << c.name;
    }
}

TEST(ClipFile, EveryTruncationIsRefused) {
    std::vector<uint8_t> b = writeClip(sampleClip());
    // Runs from 0 to 279 bytes. The last record ends exactly at the end of the file, so losing
    // even one byte cuts into its pixels.
    for (size_t n = 0; n < b.size(); ++n) {
        std::vector<uint8_t> cut(b.begin(), b.begin() + long(n));
        ClipData out;
        std::string error;
        EXPECT_FALSE(readClip(cut.data(), cut.size(), out, error)) << n << " bytes";
    }
}

TEST(ClipFile, NegativeFrameRateMeansNone) {
    ClipData c = sampleClip();
    std::vector<uint8_t> b = writeClip(c);
    float f = -5;
    // The frame rate is a float at byte 20 of the head, copied in as raw bytes. Unlike a value
    // that is not a number or is absurdly large, a negative one is accepted and read as 0.
    std::memcpy(&b[20], &f, 4);
    clipfile::Layout l;
    std::string error;
    ASSERT_TRUE(clipfile::parse(b.data(), b.size(), l, error)) << error;
    EXPECT_EQ(l.frameRate, 0);
}

TEST(ClipWriter, RefusesClipsItCannotWrite) {
    struct Case {
        const char* name;
        std::function<void(ClipData&)> spoil;
    };
    // The sample has pictures 0 and 1, so 2 is the first number that is missing. 70000 commands do
    // not fit the 16-bit count, which ends at 65535.
    const Case cases[] = {
        {"frame names a missing picture", [](ClipData& c) { c.frames[0].bitmap = 2; }},
        {"pixel bytes do not match the size",
         [](ClipData& c) { c.bitmaps[0].bgrTopDown.pop_back(); }},
        {"empty picture", [](ClipData& c) { c.bitmaps[0].width = 0; }},
        {"negative frame rate", [](ClipData& c) { c.framesPerSecond = -1; }},
        {"too many commands", [](ClipData& c) { c.frames[0].commands.resize(70000); }},
    };
    for (const Case& c : cases) {
        ClipData clipData = sampleClip();
        c.spoil(clipData);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(writeClip(clipData, bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Both forms of writeClip must refuse: one with false and a message, the other with an
        // empty result.
        EXPECT_TRUE(writeClip(clipData).empty()) << c.name;
    }
}
