#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The check value stored at the end of every data file: CRC-32 in its most-significant-bit-
// first form (polynomial 0x04C11DB7, start 0xFFFFFFFF, final complement). "123456789" gives
// 0xFC891918 and the empty text 0.
std::uint32_t crc32(std::string_view bytes);
