// Bitmaps: the blend arithmetic, keys, clipping at the window's edge, sharing of
// pixels between clones, and the bitmap record of a clip file.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "engine/BlendPixels.h"
#include "engine/BmpFile.h"
#include "engine/DataPath.h"
#include "tests/engine/CoreFixture.h"

namespace {

// Blends one source pixel over one destination pixel; values are blue-low.
uint32_t blendOne(uint32_t src, uint32_t dst, int translucency, uint32_t key, int tolerance) {
    // Both rows are two pixels long but only one is drawn. The second destination pixel holds a
    // marker that shows a write past the width.
    const uint32_t s[2] = {src & 0xFFFFFF, 0};
    uint32_t d[2] = {dst & 0xFFFFFF, 0xEEEEEE};
    blendPixels(d, 2, s, 2, 1, 1, translucency, key, tolerance);
    EXPECT_EQ(d[1], 0xEEEEEEu) << "wrote past the pixel";
    return d[0];
}

}  // namespace

// Translucency is the weight of the destination out of 256: 200 over 100 at 128 gives 200 + (100 -
// 200) x 128 / 256 = 150, or 0x96. Near the key the weight comes from the distance instead: with
// tolerance 25 the fade is 255 / 75 = 3 a step, so a distance of 10 gives 255 - 30 = 225. From 240
// up the destination stays as it is.
TEST(BlendPixels, KeyToleranceAndTranslucencyArithmetic) {
    struct Case {
        const char* what;
        uint32_t src, dst;
        int translucency;
        uint32_t key;
        int tolerance;
        uint32_t expected;
    } cases[] = {
        {"the key is never drawn", 0x102030, 0x445566, 0, 0x102030, 0, 0x445566},
        {"the key is never drawn, even translucent", 0x102030, 0x445566, 100, 0x102030, 0,
         0x445566},
        {"only the low 24 bits of the key count", 0x102030, 0x445566, 0, 0xFF102030, 0, 0x445566},
        {"opaque pixels are copied unchanged", 0x0A0B0C, 0x445566, 0, 0, 0, 0x0A0B0C},
        {"translucency 128: 200 over 100 gives 150", 0xC8C8C8, 0x646464, 128, 0, 0, 0x969696},
        {"translucency 128: 100 over 200 gives 150", 0x646464, 0xC8C8C8, 128, 0, 0, 0x969696},
        {"translucency 239 still blends", 0x000000 + 0x10, 0xF0, 239, 0xFFFFFF, 0,
         0x10 + ((0xF0 - 0x10) * 239 >> 8)},
        {"translucency 240 leaves the destination", 0x000010, 0x0000F0, 240, 0xFFFFFF, 0, 0x0000F0},
        {"tolerance 25: (10,0,0) near key 0 fades to W 225", 0x00000A, 0x0000FA, 0, 0, 25,
         0x0A + ((0xFA - 0x0A) * 225 >> 8)},
        {"tolerance 25: (30,0,0) is outside the box and opaque", 0x00001E, 0x0000FA, 0, 0, 25,
         0x00001E},
        // Key white, pixel (250, 255, 255): D = 255 div 30 = 8, W = 255 - 8 x 5 = 215,
        // and over black each channel c becomes c + floor(-c x 215 / 256) = 40.
        {"the tolerance box is clamped at 255", 0xFFFFFA, 0x000000, 0, 0xFFFFFF, 10, 0x282828},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendOne(c.src, c.dst, c.translucency, c.key, c.tolerance), c.expected) << c.what;
}

TEST(BlendPixels, RowsAndStridesInBothDirections) {
    // Two rows of three pixels; the middle column is key.
    const uint32_t src[2][4] = {{0x010101, 0x090909, 0x020202, 0},
                                {0x030303, 0x090909, 0x040404, 0}};
    uint32_t dst[2][4] = {};
    // Strides count pixels, not bytes. Starting at the second destination row with a stride of -4
    // puts source row 0 into row 1 and source row 1 into row 0.
    blendPixels(&dst[1][0], -4, &src[0][0], 4, 3, 2, 0, 0x090909, 0);  // flipped
    EXPECT_EQ(dst[1][0], 0x010101u);
    EXPECT_EQ(dst[1][1], 0u);
    EXPECT_EQ(dst[1][2], 0x020202u);
    EXPECT_EQ(dst[0][0], 0x030303u);
    EXPECT_EQ(dst[0][2], 0x040404u);
    EXPECT_EQ(dst[0][3], 0u) << "wrote past the block";
}

namespace {

// The drawing rule written out plainly, one pixel and one colour at a time: the yardstick
// for the fast paths of blendPixels.
void blendReference(uint32_t* dst, long dstStride, const uint32_t* src, long srcStride, int w,
                    int h, int translucency, uint32_t key, int tolerance) {
    // Only the low byte counts, so 0x100 is the same as 0. The key's top byte is dropped in the
    // same way on the next line.
    const int j = translucency & 0xFF;
    const int k[3] = {int(key & 0xFF), int((key >> 8) & 0xFF), int((key >> 16) & 0xFF)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t s = src[y * srcStride + x];
            uint32_t& d = dst[y * dstStride + x];
            int p[3], q[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = int((s >> (8 * c)) & 0xFF);
                q[c] = int((d >> (8 * c)) & 0xFF);
            }
            // An exact match with the key is left out before any weight is worked out, whatever
            // the tolerance.
            if (p[0] == k[0] && p[1] == k[1] && p[2] == k[2]) continue;
            int weight = j;
            // The box needs all three channels within the tolerance, with its limits held to 0 and
            // 255. A tolerance of 0 has no box, which also keeps the division below from dividing
            // by zero.
            bool inBox = tolerance > 0;
            for (int c = 0; c < 3 && inBox; ++c)
                inBox = p[c] >= std::max(0, k[c] - tolerance) &&
                        p[c] <= std::min(255, k[c] + tolerance);
            if (inBox) {
                // Whole-number division, so fade may be 0, and then the whole box gets weight 255
                // and is not drawn. The distance is at most 3 x tolerance, so the weight runs from
                // 255 near the key down to no less than j at the corners of the box.
                const int fade = (255 - j) / (3 * tolerance);
                weight = 255 - fade * (std::abs(k[0] - p[0]) + std::abs(k[1] - p[1]) +
                                       std::abs(k[2] - p[2]));
            }
            if (weight >= 240) continue;
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                // Plain division rounds towards zero, so negative differences need their own
                // branch. With diff -1 and weight 128 the product is -128: the branch gives -((128
                // + 255) / 256) = -1, where -128 / 256 would give 0.
                const int diff = q[c] - p[c];
                // floor((d - p) x W / 256), also for negative differences
                const int f =
                    diff * weight >= 0 ? diff * weight / 256 : -((-diff * weight + 255) / 256);
                // The weight is below 240 here, so p + f lies between the source and destination
                // values and fits a byte. The top byte of the result is left 0.
                out |= uint32_t(uint8_t(p[c] + f)) << (8 * c);
            }
            d = out;
        }
}

}  // namespace

TEST(BlendPixels, EveryPathAgreesWithThePlainRuleOnRandomSprites) {
    // A fixed seed gives the same rounds in each run, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 rng(20261218);
    // Both ends are included: pick(1, 4) gives 1, 2, 3 or 4.
    auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    for (int round = 0; round < 4000; ++round) {
        // Every third round stays at 20 pixels or fewer, so short rows come up often beside the
        // long ones.
        const int w = round % 3 == 0 ? pick(1, 20) : pick(1, 300);
        const int h = pick(1, 4);
        const int tolerance = round % 2 == 0 ? 0 : pick(1, 40);
        // Opaque is listed twice to come up more often. 239 and 240 are the two sides of the limit
        // where drawing stops, and the last entry sets a bit above the low byte, which must make
        // no difference.
        const int translucency[] = {0, 0, pick(1, 255), 239, 240, pick(0, 255) | 0x100};
        const int j = translucency[rng() % 6];
        // The last key has its top byte set, which the comparison with a pixel has to ignore.
        const uint32_t keys[] = {0x000000, 0xFFFFFF, 0x00FF00, uint32_t(rng()),
                                 0x000001 | 0xAB000000};
        const uint32_t key = keys[rng() % 5];
        // Source rows as runs of key pixels, pixels near the key and other colours.
        const long srcStride = w + pick(0, 5);
        // With w 5, a stride of 8 and h 2 this is 13 pixels: the last row has no padding, so
        // reading a full stride there would run off the end.
        std::vector<uint32_t> src(size_t(srcStride) * (h - 1) + w);  // nothing after the last
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w;) {
                // Kind 1 gives key pixels, kind 2 colours near the key, and kinds 0 and 3 random
                // ones. Kind 0 makes runs of up to 24 pixels, the others up to 6.
                const int kind = pick(0, 3), run = pick(1, kind == 0 ? 24 : 6);
                for (int i = 0; i < run && x < w; ++i, ++x) {
                    uint32_t v = 0;
                    for (int c = 0; c < 3; ++c) {
                        const int kc = int((key >> (8 * c)) & 0xFF);
                        // An offset of up to 45 goes past the largest tolerance of 40, so these
                        // pixels fall on both sides of the box's edge.
                        const int b = kind == 1   ? kc
                                      : kind == 2 ? std::clamp(kc + pick(-45, 45), 0, 255)
                                                  : int(rng() & 0xFF);
                        v |= uint32_t(b) << (8 * c);
                    }
                    // A single changed bit in an otherwise random colour.
                    if (kind == 3 && i % 5 == 4) v ^= 1u << (8 * pick(0, 2));  // one bit off
                    src[size_t(y * srcStride + x)] = v;
                }
            }
        // The destination block sits inside a larger buffer whose margins must stay intact.
        const long dstStride = w + pick(0, 9);
        const int margin = pick(0, 7);
        std::vector<uint32_t> dst(size_t(dstStride) * h + 2 * margin);
        // The top byte is cleared because a drawn pixel gets 0 there. Both buffers start out
        // equal, so any difference afterwards comes from the drawing.
        for (uint32_t& p : dst) p = uint32_t(rng()) & 0xFFFFFF;
        std::vector<uint32_t> expected = dst;
        const bool flip = rng() % 2;
        // A flipped block starts at its last row and walks up through the negative stride.
        uint32_t* d = dst.data() + margin + (flip ? dstStride * (h - 1) : 0);
        uint32_t* e = expected.data() + margin + (flip ? dstStride * (h - 1) : 0);
        const long ds = flip ? -dstStride : dstStride;
        blendPixels(d, ds, src.data(), srcStride, w, h, j, key, tolerance);
        blendReference(e, ds, src.data(), srcStride, w, h, j, key, tolerance);
        // Compares the whole buffers, so a write into a margin or into the gap between two rows
        // fails as well.
        ASSERT_EQ(dst, expected) << "round " << round << ": " << w << " x " << h << ", key "
                                 << std::hex << key << std::dec << ", translucency " << j
                                 << ", tolerance " << tolerance;
    }
}

class BitmapTest : public CoreTest {};

// A new bitmap's pixels are all 0 and so is its key, so none of them is drawn. With key 1 black is
// an ordinary colour and covers the background.
TEST_F(BitmapTest, ANewBitmapIsAllKeyAndInvisible) {
    OWindow* w = makeWindow(50, 50, 0x00FF00);
    auto* b = new OBitmap;
    b->create(10, 10, 24, 0);
    EXPECT_EQ(b->colourKey, 0);
    EXPECT_EQ(b->width, 10);
    w->addGraph(b);
    w->compose(false);
    EXPECT_EQ(backPixel(*w, 5, 5), backgroundPixel(0x00FF00));
    b->colourKey = 1;  // now its black pixels show
    w->compose(true);
    EXPECT_EQ(backPixel(*w, 5, 5), 0u);
}

// A picture without a key pixel is copied as it is; once a pixel takes the key colour (or the
// key becomes one of its colours) that pixel is left out again.
TEST_F(BitmapTest, APictureWithoutKeyPixelsIsCopiedUntilOneAppears) {
    OWindow* w = makeWindow(20, 20, 0x00FF00);
    auto* b = solidBitmap(8, 8, 0x123456, 0xFF00FF);
    w->addGraph(b);
    w->compose(true);
    EXPECT_EQ(backPixel(*w, 3, 3), 0x123456u);
    // The first compose has already drawn the bitmap as one without key pixels. What was found out
    // about it then must not outlive this change, nor the change of key below.
    b->setPixel(3, 3, 0xFF00FF);
    w->compose(true);
    EXPECT_EQ(backPixel(*w, 3, 3), backgroundPixel(0x00FF00)) << "the new key pixel shows through";
    EXPECT_EQ(backPixel(*w, 4, 3), 0x123456u);
    b->colourKey = 0x123456;
    w->compose(true);
    EXPECT_EQ(backPixel(*w, 4, 3), backgroundPixel(0x00FF00)) << "the new key";
    // The former key is now an ordinary colour and is drawn.
    EXPECT_EQ(backPixel(*w, 3, 3), 0xFF00FFu);
}

TEST_F(BitmapTest, PixelsReadBackAndClampAtTheEdges) {
    auto* b = solidBitmap(4, 3, 0x010203);
    b->setPixel(3, 2, 0xABCDEF);
    b->setPixel(4, 0, 0x111111);   // outside: ignored
    b->setPixel(-1, 0, 0x111111);  // outside: ignored
    EXPECT_EQ(b->getPixel(3, 2), 0xABCDEFu);
    // Reading outside clamps to the nearest pixel, while writing outside does nothing: (99, 99)
    // reads the corner (3, 2), and (-5, 0) reads (0, 0).
    EXPECT_EQ(b->getPixel(99, 99), 0xABCDEFu);  // clamped to the corner
    EXPECT_EQ(b->getPixel(-5, 0), 0x010203u);
    // Rows count from the top and are stored top-down, four bytes a pixel.
    EXPECT_EQ(b->pixels->bytes[0], 0x03);
    // Rows are 4 x 4 = 16 bytes long, so pixel (3, 2) starts at byte 44. Blue is stored first,
    // hence 0xEF from 0xABCDEF, and the fourth byte is 0.
    EXPECT_EQ(b->pixels->bytes[2 * 16 + 3 * 4], 0xEF);
    EXPECT_EQ(b->pixels->bytes[2 * 16 + 3 * 4 + 3], 0x00);
    // A bitmap without pixels has nothing to clamp to and reads as 0.
    OBitmap empty;
    EXPECT_EQ(empty.getPixel(0, 0), 0u);
    // This bitmap was not given to a window, so the test releases it itself.
    b->release();
}

TEST_F(BitmapTest, ABitmapLeftOfTheWindowDrawsItsVisiblePart) {
    OWindow* w = makeWindow(50, 20);
    auto* b = new OBitmap;
    b->create(10, 2, 24, 0);
    // Each column has its own value, 0x10 x (x + 1), so a pixel tells which source column it came
    // from: column 4 is 0x50 and column 9 is 0xA0.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 2; ++y) b->setPixel(x, y, uint32_t(0x10 * (x + 1)));
    b->colourKey = 0xFFFFFF;
    w->addGraph(b);
    b->moveTo(-4, 0, 0);
    w->compose(false);
    // Window column 0 shows source column 4.
    EXPECT_EQ(backPixel(*w, 0, 0), 0x50u);
    // The last source column, 9, lands in window column 9 - 4 = 5. Column 6 is past the bitmap and
    // shows the background.
    EXPECT_EQ(backPixel(*w, 5, 1), 0xA0u);
    EXPECT_EQ(backPixel(*w, 6, 1), 0u);
}

// Clones hold on to the bitmap that owns the pixels, and useCount is the number of clones, not
// counting the owner itself. As long as it is above 0 the owner must stay alive, since the clones
// draw from its buffer.
TEST_F(BitmapTest, ClonesShareOnePixelBufferAndReleaseTheirSource) {
    OWindow* w = makeWindow(50, 50);
    OBitmap* proto = solidBitmap(8, 8, 0x336699);
    auto* a = static_cast<OBitmap*>(proto->clone());
    auto* b = static_cast<OBitmap*>(a->clone());  // a clone of a clone shares the owner
    EXPECT_EQ(proto->useCount, 2);
    EXPECT_EQ(a->source, proto);
    EXPECT_EQ(b->source, proto);
    EXPECT_EQ(a->pixels.get(), proto->pixels.get());
    EXPECT_EQ(b->colourKey, proto->colourKey);
    // The owner refuses to be re-made while shared, and survives a release.
    proto->create(2, 2, 24, 0);
    // The create() call above was ignored: the size is still 8 and not 2.
    EXPECT_EQ(proto->width, 8);
    proto->release();
    ASSERT_TRUE(isLiveGraph(proto));
    w->addGraph(a);
    w->compose(false);
    EXPECT_EQ(backPixel(*w, 3, 3), 0x336699u);
    // Releasing one of two clones only lowers the count. The owner was released earlier but stays
    // for the clone that is left.
    a->release();
    EXPECT_EQ(proto->useCount, 1);
    EXPECT_TRUE(isLiveGraph(proto));
    // The last clone's release releases the source, which is then deleted.
    b->release();
    EXPECT_FALSE(isLiveGraph(proto));
    // The window must draw without the released clone, leaving its black background.
    w->compose(false);
    EXPECT_EQ(backPixel(*w, 3, 3), 0u);
}

TEST_F(BitmapTest, AKeptSourceSurvivesItsLastClone) {
    OBitmap* proto = solidBitmap(4, 4, 0x123456);
    // Keep stops the last clone's release from taking the source along. The count still falls to
    // 0, and once keep is off an ordinary release deletes the bitmap.
    proto->setKeep(true);
    OGraph* c = proto->clone();
    c->release();
    EXPECT_TRUE(isLiveGraph(proto));
    EXPECT_EQ(proto->useCount, 0);
    proto->setKeep(false);
    proto->release();
    EXPECT_FALSE(isLiveGraph(proto));
}

namespace {

// Builds a 16-byte header and the pixel bytes after it: width, height and key as 32-bit numbers at
// 0, 4 and 8, the three bit counts at 12 to 14, and a zero at 15. The pixel bytes count up from 0,
// so a value read back tells its place in the record.
std::string record(int32_t w, int32_t h, int32_t key, uint8_t b0, uint8_t b1, uint8_t b2,
                   size_t pixelBytes) {
    std::string s(16, '\0');
    std::memcpy(s.data(), &w, 4);
    std::memcpy(s.data() + 4, &h, 4);
    std::memcpy(s.data() + 8, &key, 4);
    s[12] = char(b0);
    s[13] = char(b1);
    s[14] = char(b2);
    for (size_t i = 0; i < pixelBytes; ++i) s.push_back(char(i));
    return s;
}

}  // namespace

// The size passed to read() covers header and pixels. Two pixels of 3 bytes make 6, padded to a
// stride of 8, so two rows need 16 bytes and the record 32. A size of 20 leaves only 4 for the
// rows and is refused even though the stream holds them all.
TEST_F(BitmapTest, ReadsTheBitmapRecordOfAClipFile) {
    struct Case {
        const char* what;
        std::string bytes;
        int32_t size;
        bool ok;
    } cases[] = {
        {"2 x 2, 24 bits, bottom-up", record(2, 2, 0x0A0B0C, 8, 8, 8, 16), 32, true},
        {"top-down rows", record(2, -2, 0, 8, 8, 8, 16), 32, true},
        {"a record of 16 bytes has no pixels", record(2, 2, 0, 8, 8, 8, 0), 16, false},
        {"rows missing from the stream", record(2, 2, 0, 8, 8, 8, 10), 32, false},
        {"a record too small for its rows", record(2, 2, 0, 8, 8, 8, 16), 20, false},
        {"a huge size is refused, not allocated", record(1 << 30, 1 << 30, 0, 8, 8, 8, 0), 1 << 30,
         false},
        {"a negative width is refused", record(-2, 2, 0, 8, 8, 8, 16), 32, false},
    };
    for (const Case& c : cases) {
        // A fresh bitmap for each case, so hasPixels() speaks only for the read just made.
        OBitmap b;
        std::istringstream in(c.bytes);
        EXPECT_EQ(b.read(in, c.size), c.ok) << c.what;
        EXPECT_EQ(b.hasPixels(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(b.width, 2) << c.what;
            EXPECT_EQ(b.height, 2) << c.what;
            EXPECT_EQ(b.pixels->stride, 8) << c.what;
        }
    }
    OBitmap b;
    std::istringstream in(record(2, 2, 0x0A0B0C, 8, 8, 8, 16));
    ASSERT_TRUE(b.read(in, 32));
    EXPECT_EQ(b.colourKey, 0x0A0B0C);
    // Bottom-up: the first bytes in the record are the bottom row.
    EXPECT_EQ(b.getPixel(0, 1), 0x020100u);
    // The top row comes second in the record, at pixel byte 8. Bytes 8, 9 and 10 are blue, green
    // and red, which makes 0x0A0908.
    EXPECT_EQ(b.getPixel(0, 0), 0x0A0908u);
}

TEST_F(BitmapTest, TheScaledCopyIsMadeOncePerScale) {
    OWindow* w = makeWindow(40, 40);
    OBitmap* b = solidBitmap(10, 10, 0x00FF00);
    w->addGraph(b);
    OBitmap* c = b->getScaledCopy(20, 20);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width, 20);
    // The copy gets a key tolerance of its own, so colours close to the key fade out at its edges.
    EXPECT_EQ(c->keyTolerance, 25);
    EXPECT_EQ(c->getPixel(10, 10), 0x00FF00u);
    // 20.4 and 19.6 both round to 20, so the same copy comes back and no new one is made.
    EXPECT_EQ(b->getScaledCopy(20.4, 19.6), c);
    // A different size calls for a new copy. The old pointer c is not used from here on.
    OBitmap* d = b->getScaledCopy(30, 30);
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(d->width, 30);
    // Scaled copies belong to their source: unloading it deletes them, so a pointer to one must
    // not be kept past this.
    b->unload();
    EXPECT_FALSE(isLiveGraph(d));
}

TEST_F(BitmapTest, ABmpFileOfTheGameDataLoadsWithItsFirstPixelAsKey) {
    char tmpl[] = "/tmp/grubler-bmp-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = std::string(tmpl) + "/";
    DecodedImage image;
    image.width = 3;
    image.height = 2;
    // Three pixels of 3 bytes are 9, padded to a multiple of 4 gives 12. Two such rows make the 24
    // bytes below.
    image.stride = 12;
    image.pixels.assign(24, 0);
    // Bottom-up rows: the first pixel in memory is the bottom-left one.
    const uint8_t bottom[9] = {1, 2, 3, 40, 50, 60, 70, 80, 90};
    const uint8_t top[9] = {9, 9, 9, 1, 2, 3, 200, 100, 50};
    std::memcpy(image.pixels.data(), bottom, 9);
    std::memcpy(image.pixels.data() + 12, top, 9);
    const std::vector<uint8_t> file = encodeBmp24(image);
    std::FILE* f = std::fopen((dir + "Pic.bmp").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    setDataDirectory(dir);
    OBitmap b;
    EXPECT_TRUE(b.load("pic.BMP"));  // found whatever the case
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    // The bottom-left pixel has the bytes 1, 2, 3 with blue first, which reads as 0x030201.
    EXPECT_EQ(b.colourKey, 0x030201);
    // Row 0 is the top one, second in memory. Its third pixel is 200, 100, 50, or 0xC8, 0x64, 0x32
    // from blue to red.
    EXPECT_EQ(b.getPixel(2, 0), 0x3264C8u);
    EXPECT_FALSE(b.load("missing.bmp"));
    // A failed load also drops the picture loaded before, so the bitmap does not go on showing the
    // old one.
    EXPECT_FALSE(b.hasPixels());
    EXPECT_FALSE(b.load("x"));
    // The data directory outlives this test, so it is set again before the folder it names is
    // deleted.
    setDataDirectory("");
    std::system(("rm -rf '" + dir + "'").c_str());
}
