/*
 * Computes the data files' check value one byte at a time, through a table that is built on first
 * use and shared by later calls.
 */
#include "data/Crc32.h"

#include <array>

namespace {

const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    const auto& table = crcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    // The outgoing top byte and the input byte together pick the entry.
    for (unsigned char b : bytes) crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}
