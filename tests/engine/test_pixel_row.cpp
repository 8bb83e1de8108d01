// Rows of the engine's 24-bit pixels as 32-bit surface pixels: every length, with and
// without a fourth byte, exactly the row's pixels written.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/platform/PixelRows.h"

TEST(PixelRow, EveryLengthConvertsEachPixelAndWritesNothingBeyondTheRow) {
    std::mt19937 rng(5);
    for (const uint32_t fill : {0u, 0xFF000000u, 0x00000080u}) {
        for (int n = 0; n <= 70; ++n) {
            // The row sits at the very end of its buffer, so a read past it would be caught
            // by AddressSanitizer.
            std::vector<uint8_t> from(size_t(3 * n));
            for (uint8_t& b : from) b = uint8_t(rng());
            std::vector<uint32_t> to(size_t(n) + 2, 0x5A5A5A5Au);
            platform::Surface32 format;
            format.amask = fill;
            if (n > 0) platform::convertRow(from.data(), to.data() + 1, n, format);
            EXPECT_EQ(to[0], 0x5A5A5A5Au) << n;
            EXPECT_EQ(to[size_t(n) + 1], 0x5A5A5A5Au) << n;
            for (int i = 0; i < n; ++i) {
                const uint32_t want = uint32_t(from[size_t(3 * i)]) |
                                      uint32_t(from[size_t(3 * i + 1)]) << 8 |
                                      uint32_t(from[size_t(3 * i + 2)]) << 16 | fill;
                ASSERT_EQ(to[size_t(i) + 1], want) << "length " << n << ", pixel " << i;
            }
        }
    }
}
