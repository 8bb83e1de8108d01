#pragma once
// The game's texts are single-byte Windows-1252; the desktop speaks UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a CP1252 byte. The five bytes without a character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same number, so nothing is lost.
char32_t cp1252ToUnicode(uint8_t byte);
// The CP1252 byte of a character, or -1 when it has none.
int unicodeToCp1252(char32_t c);
std::string cp1252ToUtf8(std::string_view cp1252);
// Characters without a CP1252 byte and malformed UTF-8 are dropped.
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace platform
