// The wave files: every sound the game plays has an entry in the "Sound" section and a
// canonical 44-byte-header PCM file beside the game, short, soft at the start, never clipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/assets/support_content.h"

namespace {

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}

struct Sound {
    const char* name;
    double maxSeconds;
};

// Every sound name the game plays; steps, knocks and clicks stay under half a second, the
// level and game jingles may run longer.
const Sound kSounds[] = {
    {"grublerStepRight", 0.5},
    {"grublerStepLeft", 0.5},
    {"grublerFall", 1.0},
    {"grublerOath", 1.0},
    {"grublerStepUp", 0.5},
    {"grublerStepDown", 0.5},
    {"grublerStairsTop", 0.5},
    {"grublerStairsBottom", 0.5},
    {"grublerDeath", 1.5},
    {"monsterFall", 1.0},
    {"monsterFallDie", 1.0},
    {"monsterOutHole", 1.0},
    {"knock", 0.5},
    {"knockCrack", 0.5},
    {"knockBreak", 0.5},
    {"knockUnv", 0.5},
    {"repair", 0.5},
    {"useSandwich", 1.0},
    {"useCup", 1.0},
    {"useHeart", 1.0},
    {"useDiamond", 1.0},
    {"useGhost", 1.0},
    {"endLevel", 3.0},
    {"endGame", 5.0},
    {"over", 0.5},
};

TEST(Sounds, EverySoundHasAGoodWaveFile) {
    const ParameterStore& store = content::params().store;
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(s.name);
        std::string path = std::string("Sound:") + s.name;
        ASSERT_EQ(store.typeOf(path), kParamString);
        std::vector<uint8_t> b =
            content::readBytes(content::dataDir() + "/" + store.getString(path));
        ASSERT_GE(b.size(), 44u) << "missing or short file";
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(u32(b, 16), 16u);  // the 16-byte PCM format record
        EXPECT_EQ(u16(b, 20), 1);    // PCM
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
        uint32_t dataLength = u32(b, 40);
        EXPECT_EQ(dataLength, b.size() - 44);
        int channels = u16(b, 22), rate = int(u32(b, 24)), bits = u16(b, 34);
        ASSERT_EQ(bits, 16);
        ASSERT_GT(channels * rate, 0);
        double seconds = double(dataLength) / (channels * rate * 2);
        EXPECT_LE(seconds, s.maxSeconds);
        // No clipping, and a soft attack: the first millisecond stays well below the peak.
        int peak = 0, start = 0;
        size_t samples = dataLength / 2, firstMs = size_t(rate * channels / 1000);
        for (size_t i = 0; i < samples; ++i) {
            int v = std::abs(int(int16_t(u16(b, 44 + 2 * i))));
            peak = std::max(peak, v);
            if (i < firstMs) start = std::max(start, v);
        }
        EXPECT_GT(peak, 1000) << "silent";
        EXPECT_LT(peak, 32000) << "clipped";
        EXPECT_LT(start, peak / 2) << "hard attack";
    }
}

}  // namespace
