#pragma once

#include <array>
#include <cstdint>

// The Data Encryption Standard block cipher (FIPS PUB 46) for one 64-bit key: bit 1 of a block
// or key is the most significant bit of its first byte, and the low bit of each key byte is the
// ignored parity bit. The key schedule lives as long as the object.
class Des {
  public:
    explicit Des(const unsigned char key[8]);

    // Enciphers or deciphers one 8-byte block in place.
    void encipherBlock(unsigned char block[8]) const;
    void decipherBlock(unsigned char block[8]) const;

    // The same on a block held as a big-endian 64-bit number.
    std::uint64_t encipher(std::uint64_t block) const;
    std::uint64_t decipher(std::uint64_t block) const;

  private:
    std::uint64_t crypt(std::uint64_t block, bool decipher) const;

    std::array<std::uint64_t, 16> subkeys_{};  // 48-bit round keys, K1 first
};
