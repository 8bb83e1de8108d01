// The block cipher and the check value against published reference values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/Crc32.h"
#include "data/Des.h"

namespace {

// Fills the array from its last byte back, so the highest byte of the number comes first:
// 0x0123456789ABCDEF gives out[0] = 0x01 and out[7] = 0xEF. The cast keeps just the low eight bits
// of what the shifts have left.
void toBytes(std::uint64_t v, unsigned char out[8]) {
    for (int i = 7; i >= 0; --i, v >>= 8) out[i] = static_cast<unsigned char>(v);
}

struct DesCase {
    std::uint64_t key, plain, cipher;
    const char* source;
};

// Known answers from the DES validation tests (variable plain text, variable key,
// permutation and S-box tables), the textbook worked example and widely used test sets.
const DesCase kDesCases[] = {
    {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405, "worked example"},
    {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815, "\"Now is t\""},
    {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900, "variable plain text, bit 1"},
    {0x0101010101010101, 0x0000000000000001, 0x166B40B44ABA4BD6, "variable plain text, bit 64"},
    {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D, "variable key, bit 1"},
    {0x1046913489980131, 0x0000000000000000, 0x88D55E54F54C97B4, "permutation test"},
    {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x690F5B0D9A26939B, "S-box test 1"},
    {0x0131D9619DC1376E, 0x5CD54CA83DEF57DA, 0x7A389D10354BD271, "S-box test 2"},
    {0x0000000000000000, 0x0000000000000000, 0x8CA64DE9C1B123A7, "all zero"},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x7359B2163E4EDC58, "all one"},
    {0x3000000000000000, 0x1000000000000001, 0x958E6E627A05557B, "test set"},
    {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0xED39D950FA74BCC4, "test set"},
};

TEST(Des, MatchesPublishedKnownAnswersBothWays) {
    for (const DesCase& c : kDesCases) {
        unsigned char key[8];
        toBytes(c.key, key);
        const Des des(key);
        EXPECT_EQ(des.encipher(c.plain), c.cipher) << c.source;
        EXPECT_EQ(des.decipher(c.cipher), c.plain) << c.source;

        // The block form works in place on bytes, so this also ties its byte order to that of the
        // 64-bit form: the first byte is the highest.
        unsigned char block[8];
        toBytes(c.plain, block);
        des.encipherBlock(block);
        unsigned char expected[8];
        toBytes(c.cipher, expected);
        EXPECT_EQ(std::string(block, block + 8), std::string(expected, expected + 8)) << c.source;
    }
}

// The XOR flips the lowest bit of each key byte, so 0x13 becomes 0x12 and 0x34 becomes 0x35. DES
// leaves those eight bits out of its key schedule, so both keys must give the same cipher block.
TEST(Des, IgnoresTheParityBitOfEveryKeyByte) {
    unsigned char key[8], flipped[8];
    toBytes(0x133457799BBCDFF1, key);
    toBytes(0x133457799BBCDFF1 ^ 0x0101010101010101, flipped);
    EXPECT_EQ(Des(key).encipher(0x0123456789ABCDEF), Des(flipped).encipher(0x0123456789ABCDEF));
}

// 0xFC891918 is the check value of the CRC-32 form that bzip2 uses, which takes the highest bit
// first. The reflected form of zip and zlib gives 0xCBF43926 for the same digits, so it can't be
// swapped in.
TEST(Crc32, GivesThePublishedCheckValues) {
    EXPECT_EQ(crc32("123456789"), 0xFC891918u);
    EXPECT_EQ(crc32(""), 0u);
    // The length is given because a plain literal would end at its zero byte.
    EXPECT_EQ(crc32(std::string(1, '\0')), 0xB1F7404Bu);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x459DEE61u);
}

}  // namespace
