#pragma once
// The best result of a skill as the results page receives it: a short payload with two
// check bytes in front, scrambled with a running byte and a ten-byte key and written as
// groups of three decimal digits, so that it travels safely in a web address.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace resultcode {

// The constants the results page shares with the game.
inline constexpr uint8_t checkMask = 0x5C;  // XORed into every byte of the second check sum
inline constexpr uint8_t startByte = 0xA7;  // the running byte before the first byte
inline constexpr std::array<uint8_t, 10> key = {0x3B, 0x91, 0x0E, 0xC4, 0x57,
                                                0x82, 0x6D, 0xF0, 0x19, 0xA6};

// What a result says: "score TAB skill TAB name TAB grb TAB exe".
std::string payload(int score, std::string_view skill, std::string_view name);

// The e value of the results address for a payload: three digits (000 to 255) per byte of
// the two check bytes and the payload.
std::string encode(std::string_view payload);

// The results page address for a payload: the page's site (a trailing '/' is dropped)
// followed by "/cgi-bin/gameres.pl?g=grb&e=" and the encoded payload.
std::string address(std::string_view site, std::string_view payload);

}  // namespace resultcode
