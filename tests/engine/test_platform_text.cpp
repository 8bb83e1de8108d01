// Text on this machine: which file a face resolves to, the cell height of a font, measuring,
// and drawing that stays inside its clip rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace {

using platform::Font;

// Checks font lookup, text measuring and drawing of the platform layer through fontFileFor,
// textExtent and drawText, using whatever fonts this machine has. The tests start from a Font
// built by arial(); the measuring ones compare extents, while the drawing ones paint into a Canvas
// and look for bytes that no longer hold the marker. Each test makes its own fonts and buffers, so
// they can run in any order.
Font arial(int height, int weight = 400, bool italic = false) {
    Font f;
    f.face = "Arial";
    f.height = height;
    f.weight = weight;
    f.italic = italic;
    return f;
}

TEST(Text, ArialResolvesToLiberationSans) {
    struct Case {
        int weight;
        bool italic;
        const char* file;
    } cases[] = {{400, false, "LiberationSans-Regular"},
                 {700, false, "LiberationSans-Bold"},
                 {400, true, "LiberationSans-Italic"},
                 {700, true, "LiberationSans-BoldItalic"}};
    for (const Case& c : cases) {
        const std::string file = platform::fontFileFor(arial(20, c.weight, c.italic));
        // Only the name is searched for, so the directory and extension may differ between
        // machines.
        EXPECT_NE(file.find(c.file), std::string::npos) << file;
    }
}

TEST(Text, HeightIsTheCellHeight) {
    for (int h : {10, 13, 16, 20, 24, 32, 48}) {
        for (int weight : {400, 700}) {
            int cx = 0, cy = 0;
            ASSERT_TRUE(platform::textExtent(arial(h, weight), "Hg", cx, cy));
            EXPECT_EQ(cy, h) << "height " << h << " weight " << weight;
        }
    }
}

TEST(Text, ExtentsArePositiveMonotonicAndAddUp) {
    const Font f = arial(20);
    int cx = 0, cy = 0;
    ASSERT_TRUE(platform::textExtent(f, "", cx, cy));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 20);
    // \xE9 is a lone byte and not valid UTF-8, so this text counts one byte per character and
    // substr can cut it anywhere. The space after it also ends the hex escape, which would
    // otherwise swallow the digits.
    const std::string text = "Level AV To W\xE9 1234, fly!";
    int last = 0;
    for (size_t n = 1; n <= text.size(); ++n) {
        ASSERT_TRUE(platform::textExtent(f, text.substr(0, n), cx, cy));
        EXPECT_GE(cx, last) << n;
        int head = 0, tail = 0;
        platform::textExtent(f, text.substr(0, n - 1), head, cy);
        platform::textExtent(f, text.substr(n - 1, 1), tail, cy);
        // Checked for every prefix, this makes a width the plain sum of its single characters.
        // Pairs such as "AV" and "To", which kerning would tighten, must therefore keep their full
        // advances. At n = 1 the head is empty and adds 0.
        EXPECT_EQ(cx, head + tail) << "prefix of " << n;
        last = cx;
    }
    EXPECT_GT(last, 0);
    int bigger = 0;
    platform::textExtent(arial(40), text, bigger, cy);
    EXPECT_GT(bigger, last);
}

TEST(Text, AverageWidthStretchesTheLettersNotTheCell) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    for (int width : {6, 10, 16}) {
        Font f = arial(20);
        f.width = width;
        int cx = 0, cy = 0;
        ASSERT_TRUE(platform::textExtent(f, alphabet, cx, cy));
        // The tolerance is one pixel per letter for rounding: width 6 expects 156 and accepts 130
        // to 182.
        EXPECT_NEAR(cx, 26 * width, 26) << "width " << width;
        EXPECT_EQ(cy, 20) << "width " << width;
    }
}

TEST(Text, UnknownFaceStillFindsAFont) {
    Font f = arial(16);
    f.face = "No Such Face At All";
    int cx = 0, cy = 0;
    EXPECT_TRUE(platform::textExtent(f, "abc", cx, cy));
    EXPECT_GT(cx, 0);
}

// A buffer filled with a marker colour, so that every touched byte shows.
struct Canvas {
    static constexpr int W = 64, H = 40, Stride = W * 4 + 8;  // rows padded, to see them kept
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(Stride) * H, 0x5A);
    // The buffer points into bytes, so it is valid only while this Canvas lives.
    platform::PixelBuffer buf() { return {bytes.data(), W, H, Stride}; }
    uint32_t at(int x, int y) const {  // 0x00BBGGRR as the engine writes colours
        const uint8_t* p = &bytes[size_t(y) * Stride + size_t(x) * 4];
        // Byte 0 lands in bits 16 to 23 and byte 2 in the lowest; the fourth byte is left out. An
        // untouched pixel reads 0x5A5A5A.
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

TEST(Text, DrawingTouchesOnlyTheClip) {
    struct Case {
        const char* name;
        // Left, top, right, bottom, with right and bottom exclusive. A clip may reach past the 64
        // x 40 buffer, and then the buffer's own edges are the limit.
        platform::Rect clip;
        int x, y;
        bool opaque;
        bool italic;
    } cases[] = {
        {"text crosses the clip's left and top", {10, 8, 40, 30}, 2, 0, false, false},
        {"opaque cell wider than the clip", {10, 8, 40, 30}, 2, 4, true, false},
        {"italic overhang at the right", {0, 0, 30, 40}, 5, 5, true, true},
        {"clip beyond the buffer", {-20, -20, 200, 200}, -8, 30, true, false},
        {"empty clip", {20, 20, 20, 30}, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        const Canvas before = canvas;
        Font f = arial(24, 700, c.italic);
        platform::drawText(canvas.buf(), f, "WWW Mg", c.x, c.y, c.clip, 0x0000FF, c.opaque,
                           0x00FF00);
        bool changedInside = false;
        for (int y = 0; y < Canvas::H; ++y)
            for (int x = 0; x < Canvas::W; ++x) {
                const bool inside =
                    x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                const bool changed = canvas.at(x, y) != before.at(x, y);
                if (!inside) {
                    // ASSERT stops at the first stray pixel instead of reporting thousands.
                    ASSERT_FALSE(changed) << c.name << " at " << x << "," << y;
                }
                changedInside |= changed;
            }
        const bool clipEmpty = c.clip.left >= c.clip.right || c.clip.top >= c.clip.bottom;
        // Without this, a drawText that drew nothing would pass; only the empty clip, where left
        // equals right at 20, must leave the canvas unchanged.
        EXPECT_EQ(changedInside, !clipEmpty) << c.name;
        // Row padding past the last pixel is never written either.
        for (int y = 0; y < Canvas::H; ++y)
            for (int k = Canvas::W * 4; k < Canvas::Stride; ++k)
                ASSERT_EQ(canvas.bytes[size_t(y) * Canvas::Stride + k], 0x5A) << c.name;
    }
}

TEST(Text, OpaqueFillsTheCellAndInkUsesTheColour) {
    Canvas canvas;
    const Font f = arial(20);
    int cx = 0, cy = 0;
    ASSERT_TRUE(platform::textExtent(f, "I", cx, cy));
    platform::drawText(canvas.buf(), f, "I", 4, 6, {0, 0, Canvas::W, Canvas::H}, 0x0000FF, true,
                       0xFF0000);
    // Corners of the cell are background; the bar of the I is the ink colour somewhere.
    EXPECT_EQ(canvas.at(4, 6), 0xFF0000u);
    EXPECT_EQ(canvas.at(4 + cx - 1, 6 + cy - 1), 0xFF0000u);
    // The clip is the whole canvas, so only the cell's width can stop the fill: its last column is
    // 4 + cx - 1 and the next one keeps the marker.
    EXPECT_EQ(canvas.at(4 + cx, 6), 0x5A5A5Au);
    bool ink = false;
    // Row 16, halfway down the 20-pixel cell, crosses the bar. The exact match needs at least one
    // pixel of full ink, not a blend with the background.
    for (int x = 4; x < 4 + cx; ++x) ink |= canvas.at(x, 6 + cy / 2) == 0x0000FFu;
    EXPECT_TRUE(ink);
}

TEST(Text, UnderlineAddsInkBelowTheLetters) {
    Font plain = arial(24);
    Font under = plain;
    under.underline = true;
    // Counts the rows holding at least one changed pixel, on a fresh canvas per call so that the
    // two fonts don't mix.
    auto inkRows = [](const Font& f) {
        Canvas canvas;
        platform::drawText(canvas.buf(), f, "ace", 0, 0, {0, 0, Canvas::W, Canvas::H}, 0);
        int rows = 0;
        for (int y = 0; y < Canvas::H; ++y) {
            bool any = false;
            for (int x = 0; x < Canvas::W; ++x) any |= canvas.at(x, y) != 0x5A5A5Au;
            rows += any;
        }
        return rows;
    };
    // "ace" has no descenders, so the underline falls on rows the letters leave untouched and
    // raises the count.
    EXPECT_GT(inkRows(under), inkRows(plain));
}

}  // namespace
