// The logical picture in a window of another size: where it sits, how logical and window
// pixels map both ways, and what the scaled copy writes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Letterbox.h"
#include "engine/platform/ScaledCopy.h"

namespace {

using platform::Letterbox;
using platform::Rect;

TEST(LetterboxTest, PlacesAndMapsThePictureBothWays) {
    struct Case {
        const char* what;
        int windowW, windowH;
        Rect picture;
        // Sample points: a logical column/row and the window column/row where it begins.
        int lx, wx, ly, wy;
        // A window point and the logical pixel it lands on.
        int px, py, plx, ply;
    };
    const Case cases[] = {
        {"1x", 800, 600, {0, 0, 800, 600}, 799, 799, 599, 599, 0, 0, 0, 0},
        {"2x", 1600, 1200, {0, 0, 1600, 1200}, 10, 20, 5, 10, 21, 11, 10, 5},
        {"1.5x", 1200, 900, {0, 0, 1200, 900}, 3, 4, 2, 3, 5, 4, 3, 3},
        {"bars left and right", 1920, 1080, {240, 0, 1680, 1080}, 0, 240, 0, 0, 239, 0, -1, 0},
        {"bars top and bottom", 800, 800, {0, 100, 800, 700}, 400, 400, 0, 100, 10, 99, 10, -1},
        {"1x with bars", 1000, 600, {100, 0, 900, 600}, 0, 100, 300, 300, 900, 300, 800, 300},
        {"2x with bars", 1700, 1200, {50, 0, 1650, 1200}, 1, 52, 1, 2, 1649, 1199, 799, 599},
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::fit(800, 600, c.windowW, c.windowH);
        const Rect p = b.picture();
        EXPECT_EQ(p.left, c.picture.left) << c.what;
        EXPECT_EQ(p.top, c.picture.top) << c.what;
        EXPECT_EQ(p.right, c.picture.right) << c.what;
        EXPECT_EQ(p.bottom, c.picture.bottom) << c.what;
        EXPECT_EQ(b.windowX(c.lx), c.wx) << c.what;
        EXPECT_EQ(b.windowY(c.ly), c.wy) << c.what;
        EXPECT_EQ(b.logicalX(c.px), c.plx) << c.what;
        EXPECT_EQ(b.logicalY(c.py), c.ply) << c.what;
        // Every window pixel of a logical pixel maps back to it, and the ones beside belong
        // to its neighbours.
        for (int l = 0; l < 800; ++l) {
            ASSERT_EQ(b.logicalX(b.windowX(l)), l) << c.what << " column " << l;
            ASSERT_EQ(b.logicalX(b.windowX(l + 1) - 1), l) << c.what << " column " << l;
        }
        for (int l = 0; l < 600; ++l) {
            ASSERT_EQ(b.logicalY(b.windowY(l)), l) << c.what << " row " << l;
            ASSERT_EQ(b.logicalY(b.windowY(l + 1) - 1), l) << c.what << " row " << l;
        }
    }
    EXPECT_TRUE(Letterbox::fit(800, 600, 800, 600).identity());
    EXPECT_TRUE(Letterbox::fit(800, 600, 1700, 1200).whole());
    EXPECT_FALSE(Letterbox::fit(800, 600, 1200, 900).whole());
}

// A small picture with a different colour in every pixel, in the engine's layout.
struct Picture {
    Picture(int w, int h) : bytes(size_t(w) * 4 * size_t(h)) {
        buf.width = w;
        buf.height = h;
        buf.stride = w * 4;
        buf.pixels = bytes.data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, uint8_t(x * 40), uint8_t(y * 40), 7);
    }
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = buf.pixels + size_t(y) * size_t(buf.stride) + size_t(x) * 4;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    std::vector<uint8_t> bytes;
    platform::PixelBuffer buf;
};

struct Screen {
    Screen(int w, int h) : px(size_t(w * h), 0xDEADBEEF) {
        s.pixels = reinterpret_cast<uint8_t*>(px.data());
        s.pitch = w * 4;
        s.width = w;
        s.height = h;
    }
    uint32_t at(int x, int y) const { return px[size_t(y * s.width + x)]; }
    std::vector<uint32_t> px;
    platform::Surface32 s;
};

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

TEST(ScaledCopyTest, WholeMultiplesCopyPixelBlocksAndBarsTakeTheFrameColour) {
    Picture pic(4, 3);
    Screen scr(10, 6);  // 2x (8 x 6) with a bar of one column each side
    const Letterbox box = Letterbox::fit(4, 3, 10, 6);
    ASSERT_TRUE(box.whole());
    platform::fillBars(box, scr.s, 0x00332211);
    const Rect w = platform::copyScaled(pic.buf, box, {1, 1, 3, 2}, scr.s);
    EXPECT_EQ(w.left, 3);
    EXPECT_EQ(w.top, 2);
    EXPECT_EQ(w.right, 7);
    EXPECT_EQ(w.bottom, 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            uint32_t want = 0xDEADBEEF;  // outside the changed rectangle: untouched
            if (x == 0 || x == 9) want = rgb(0x11, 0x22, 0x33);
            if (x >= 3 && x < 7 && y >= 2 && y < 4)
                want = rgb(uint32_t((x - 1) / 2 * 40), uint32_t(y / 2 * 40), 7);
            EXPECT_EQ(scr.at(x, y), want) << x << "," << y;
        }
}

// At whole multiples every window pixel of the copied rectangle shows the logical pixel it maps
// back to, whatever the row's length (the doubling goes four pixels at a time), the surface's
// layout or where the rectangle starts; nothing else is written.
TEST(ScaledCopyTest, EveryWindowPixelOfAWholeMultipleShowsItsLogicalPixel) {
    Picture pic(37, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x)
            pic.set(x, y, uint8_t(x * 7 + y), uint8_t(x * 3 + 40 * y), uint8_t(255 - x));
    struct Case {
        int scale;
        Rect logical;
        uint32_t amask;
        int rshift, bshift;
    } cases[] = {{2, {0, 0, 37, 5}, 0, 16, 0},
                 {2, {3, 1, 30, 4}, 0xFF000000u, 16, 0},
                 {2, {5, 0, 6, 5}, 0, 16, 0},
                 {3, {1, 1, 36, 5}, 0, 16, 0},
                 {2, {2, 2, 33, 3}, 0xFF000000u, 0, 16}};
    for (const Case& c : cases) {
        Screen scr(37 * c.scale, 5 * c.scale);
        scr.s.amask = c.amask;
        scr.s.rshift = c.rshift;
        scr.s.bshift = c.bshift;
        const Letterbox box = Letterbox::fit(37, 5, 37 * c.scale, 5 * c.scale);
        ASSERT_TRUE(box.whole());
        const Rect w = platform::copyScaled(pic.buf, box, c.logical, scr.s);
        for (int y = 0; y < scr.s.height; ++y)
            for (int x = 0; x < scr.s.width; ++x) {
                const bool inside = x >= w.left && x < w.right && y >= w.top && y < w.bottom;
                uint32_t want = 0xDEADBEEF;
                if (inside) {
                    const uint32_t p =
                        platform::bufferRow(pic.buf, box.logicalY(y))[box.logicalX(x)];
                    want = ((p >> 16) & 0xFF) << c.rshift | (p & 0xFF00) | (p & 0xFF) << c.bshift |
                           c.amask;
                }
                ASSERT_EQ(scr.at(x, y), want) << c.scale << "x, at " << x << "," << y;
            }
        EXPECT_EQ(w.left, c.logical.left * c.scale);
        EXPECT_EQ(w.right, c.logical.right * c.scale);
    }
}

TEST(ScaledCopyTest, TheBarsColourIsThatOfTheMiddleOfThePicturesLeftEdge) {
    Picture pic(4, 3);
    pic.set(0, 1, 0x2C, 0x24, 0x28);
    pic.set(0, 0, 0xFF, 0xFF, 0xFF);  // the corners are not the frame's side
    pic.set(0, 2, 0xFF, 0xFF, 0xFF);
    EXPECT_EQ(platform::edgeColour(pic.buf, 0x123456), 0x0028242Cu) << "0x00BBGGRR";
    EXPECT_EQ(platform::edgeColour(platform::PixelBuffer{}, 0x123456), 0x123456u)
        << "no picture yet";
}

TEST(ScaledCopyTest, SmoothScalingKeepsFlatColoursAndReachesOnePixelAround) {
    Picture pic(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) pic.set(x, y, 200, 100, 50);
    Screen scr(12, 9);  // 1.5x
    const Letterbox box = Letterbox::fit(8, 6, 12, 9);
    ASSERT_FALSE(box.whole());
    const Rect w = platform::copyScaled(pic.buf, box, {3, 2, 4, 3}, scr.s);
    // One logical pixel around the rectangle, in window pixels.
    EXPECT_EQ(w.left, box.windowX(2));
    EXPECT_EQ(w.right, box.windowX(5));
    EXPECT_EQ(w.top, box.windowY(1));
    EXPECT_EQ(w.bottom, box.windowY(4));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= w.left && x < w.right && y >= w.top && y < w.bottom;
            EXPECT_EQ(scr.at(x, y), inside ? rgb(200, 100, 50) : 0xDEADBEEF) << x << "," << y;
        }
}

}  // namespace
