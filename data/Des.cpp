/*
 * Runs DES on 64-bit numbers whose top bit is the standard's bit 1. The constructor spreads the
 * key into sixteen 48-bit round keys, and crypt takes a block through the initial permutation,
 * sixteen rounds and the final permutation. Enciphering and deciphering share that path and differ
 * only in the order of the round keys. The slow bitwise permute serves just the key schedule and
 * the filling of the lookup tables, which all objects share and which are built when the first
 * block is processed.
 */
#include "data/Des.h"

#include <bit>

namespace {

// The tables of the standard, bit positions counted from 1 at the most significant bit.
constexpr unsigned char kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

constexpr unsigned char kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                             26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                             3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

// The first 28 entries fill C and the last 28 fill D. No multiple of 8 appears, which is how the
// parity bits drop out.
constexpr unsigned char kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Positions count within C and D joined to 56 bits: the first 24 entries stay within 1 to 28 and
// draw on C, the rest draw on D.
constexpr unsigned char kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, a full turn of each half, so the last round key is taken from C and D
// as they stood before the first shift.
constexpr unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr unsigned char kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Output bit i (from the top of an n-bit result) is input bit table[i] of a width-bit input.
std::uint64_t permute(std::uint64_t in, const unsigned char* table, int n, int width) {
    // The first table entry ends up highest and the bits above n stay zero. With width 64, an
    // entry of 58 means a right shift by 6.
    std::uint64_t out = 0;
    for (int i = 0; i < n; ++i) out = (out << 1) | ((in >> (width - table[i])) & 1);
    return out;
}

// Lookup tables built once: the two block permutations by byte, and each S-box followed by P.
struct Tables {
    std::uint64_t initial[8][256];
    std::uint64_t final[8][256];
    std::uint32_t sp[8][64];

    Tables() {
        // The table turned round: its first entry is 58, so inverse[57] becomes 1 and bit 58 goes
        // back to bit 1.
        unsigned char inverse[64];
        for (int i = 0; i < 64; ++i)
            inverse[kInitialPermutation[i] - 1] = static_cast<unsigned char>(i + 1);
        for (int b = 0; b < 8; ++b) {
            for (int v = 0; v < 256; ++v) {
                // One byte is permuted alone in its own place, so the results for the eight bytes
                // never share a bit and byBytes can join them with OR.
                std::uint64_t in = std::uint64_t(v) << (56 - 8 * b);
                initial[b][v] = permute(in, kInitialPermutation, 64, 64);
                final[b][v] = permute(in, inverse, 64, 64);
            }
        }
        for (int s = 0; s < 8; ++s) {
            for (int x = 0; x < 64; ++x) {
                // The outer two of the six bits choose the row, the inner four the column: x = 43
                // (101011) gives row 3 and column 5, which holds 9 in the first box.
                int row = ((x >> 4) & 2) | (x & 1);
                int column = (x >> 1) & 15;
                std::uint32_t nibble = std::uint32_t(kSBoxes[s][row][column]) << (28 - 4 * s);
                sp[s][x] = static_cast<std::uint32_t>(permute(nibble, kPermutationP, 32, 32));
            }
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

std::uint64_t byBytes(const std::uint64_t (&table)[8][256], std::uint64_t in) {
    std::uint64_t out = 0;
    for (int b = 0; b < 8; ++b) out |= table[b][(in >> (56 - 8 * b)) & 0xFF];
    return out;
}

std::uint64_t load64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void store64(std::uint64_t v, unsigned char* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(v);
        v >>= 8;
    }
}

}  // namespace

Des::Des(const unsigned char key[8]) {
    std::uint64_t cd = permute(load64(key), kPermutedChoice1, 56, 64);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0xFFFFFFF;
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0xFFFFFFF;
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            // A rotation within 28 bits: the top bit returns at the bottom, and the mask clears
            // the copy that was pushed up to bit 28.
            c = ((c << 1) | (c >> 27)) & 0xFFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0xFFFFFFF;
        }
        subkeys_[round] = permute((std::uint64_t(c) << 28) | d, kPermutedChoice2, 48, 56);
    }
}

std::uint64_t Des::crypt(std::uint64_t block, bool decipher) const {
    const Tables& t = tables();
    std::uint64_t ip = byBytes(t.initial, block);
    std::uint32_t left = static_cast<std::uint32_t>(ip >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(ip);
    for (int round = 0; round < 16; ++round) {
        // Running the same rounds with the keys from last to first undoes them, so no inverse of
        // the round function is needed.
        std::uint64_t k = subkeys_[decipher ? 15 - round : round];
        std::uint32_t f = 0;
        for (int s = 0; s < 8; ++s) {
            // The expansion E: six bits of R around each group of four, wrapping at the ends.
            std::uint32_t six = std::rotr(right, 27 - 4 * s) & 0x3F;
            // Box s takes its six key bits from the top down, shift 42 for the first and 0 for the
            // last. For the last box the rotation count above is -1, which std::rotr treats as a
            // left turn by one.
            f ^= t.sp[s][six ^ ((k >> (42 - 6 * s)) & 0x3F)];
        }
        std::uint32_t next = left ^ f;
        left = right;
        right = next;
    }
    // The halves go in swapped because the loop exchanges them after the sixteenth round too,
    // where the cipher has no exchange; without this, deciphering would not retrace the rounds.
    return byBytes(t.final, (std::uint64_t(right) << 32) | left);
}

std::uint64_t Des::encipher(std::uint64_t block) const {
    return crypt(block, false);
}
std::uint64_t Des::decipher(std::uint64_t block) const {
    return crypt(block, true);
}

void Des::encipherBlock(unsigned char block[8]) const {
    store64(encipher(load64(block)), block);
}
void Des::decipherBlock(unsigned char block[8]) const {
    store64(decipher(load64(block)), block);
}
