// The engine's rows (0x00RRGGBB) written as a 32-bit surface's pixels, for every channel
// layout a surface may have and every row length.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/platform/PixelRows.h"

namespace {

struct Layout {
    const char* name;
    int rshift, gshift, bshift;
    uint32_t amask;
};

class PixelRowsTest : public ::testing::TestWithParam<Layout> {};

TEST_P(PixelRowsTest, EveryPixelLandsInTheSurfaceLayout) {
    const Layout& l = GetParam();
    platform::Surface32 format;
    format.rshift = l.rshift;
    format.gshift = l.gshift;
    format.bshift = l.bshift;
    format.amask = l.amask;
    for (int n = 1; n <= 9; ++n) {
        // Blue, green, red of pixel i are 3i+1, 3i+2, 3i+3; a guard pixel follows the row.
        std::vector<uint32_t> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[size_t(i)] =
                uint32_t(3 * i + 1) | uint32_t(3 * i + 2) << 8 | uint32_t(3 * i + 3) << 16;
        std::vector<uint32_t> out(size_t(n) + 1, 0xDEADBEEF);
        platform::convertRow(row.data(), out.data(), n, format);
        for (int i = 0; i < n; ++i) {
            const uint32_t b = uint32_t(3 * i + 1), g = b + 1, r = b + 2;
            EXPECT_EQ(out[size_t(i)], (r << l.rshift) | (g << l.gshift) | (b << l.bshift) | l.amask)
                << l.name << ", row of " << n << ", pixel " << i;
        }
        EXPECT_EQ(out[size_t(n)], 0xDEADBEEFu) << "written past a row of " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelRowsTest,
                         ::testing::Values(Layout{"xrgb", 16, 8, 0, 0},
                                           Layout{"argb", 16, 8, 0, 0xFF000000u},
                                           Layout{"abgr", 0, 8, 16, 0xFF000000u},
                                           Layout{"rgbx", 24, 16, 8, 0},
                                           Layout{"bgra", 8, 16, 24, 0xFFu}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the part of a rectangle that both the buffer and the window hold is copied, and
// nothing when the buffer has no pixels yet.
TEST(PixelRows, RectanglesAreClippedToTheBufferAndTheWindow) {
    uint8_t pixels[8 * 4] = {};
    const platform::PixelBuffer buf{pixels, 6, 4, 20};
    const platform::Rect c = platform::clipToBuffer({-2, 1, 9, 7}, buf, 5, 10);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.top, 1);
    EXPECT_EQ(c.right, 5);
    EXPECT_EQ(c.bottom, 4);
    EXPECT_TRUE(platform::clipToBuffer({7, 0, 9, 2}, buf, 10, 10).empty());
    EXPECT_TRUE(platform::clipToBuffer({0, 0, 2, 2}, platform::PixelBuffer{}, 10, 10).empty());
}

// The usual layout: every length up to 70, with and without an alpha byte, exactly the row
// written (the row ends its buffer, so a read past it shows under AddressSanitizer).
TEST(PixelRows, EveryLengthOfTheUsualLayoutConvertsEachPixelAndNothingBeyond) {
    std::mt19937 rng(5);
    for (const uint32_t fill : {0u, 0xFF000000u, 0x00000080u}) {
        for (int n = 0; n <= 70; ++n) {
            std::vector<uint32_t> from(static_cast<size_t>(n));
            for (uint32_t& p : from) p = uint32_t(rng()) & 0xFFFFFF;
            std::vector<uint32_t> to(size_t(n) + 2, 0x5A5A5A5Au);
            platform::Surface32 format;
            format.amask = fill;
            if (n > 0) platform::convertRow(from.data(), to.data() + 1, n, format);
            EXPECT_EQ(to[0], 0x5A5A5A5Au) << n;
            EXPECT_EQ(to[size_t(n) + 1], 0x5A5A5A5Au) << n;
            for (int i = 0; i < n; ++i) {
                const uint32_t want = from[size_t(i)] | fill;
                ASSERT_EQ(to[size_t(i) + 1], want) << "length " << n << ", pixel " << i;
            }
        }
    }
}

}  // namespace
