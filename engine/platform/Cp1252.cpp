/*
 * Converts text between Windows-1252 bytes and UTF-8, one Unicode code point at a time. Both
 * directions share the table for 0x80 to 0x9F; elsewhere byte and code point are equal. Every byte
 * has a code point, so encoding to UTF-8 loses nothing. The way back drops malformed sequences and
 * characters without a byte, so its result can be shorter than the text.
 */
#include "engine/platform/Cp1252.h"

namespace platform {

namespace {

// 0x80 to 0x9F; the rest of the range equals Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x20AC takes the three-byte form: E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp1252ToUnicode(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? char32_t(kHigh[byte - 0x80]) : char32_t(byte);
}

// Code point 0x20AC gives byte 0x80, but code point 0x80 is not in the table and gives -1.
int unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (char32_t(kHigh[i]) == c) return 0x80 + i;
    return -1;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    // Only a lower bound: bytes from 0x80 up become two or three.
    out.reserve(cp1252.size());
    for (char ch : cp1252) appendUtf8(out, cp1252ToUnicode(uint8_t(ch)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const uint8_t b = uint8_t(utf8[i]);
        int len = 0;
        char32_t c = 0;
        if (b < 0x80) {
            len = 1;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            c = b & 0x07;
        } else {
            ++i;  // a stray continuation or invalid byte
            continue;
        }
        // A lead byte that needs more bytes than remain ends the conversion, keeping what is
        // written so far.
        if (i + size_t(len) > n) break;
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const uint8_t cb = uint8_t(utf8[i + size_t(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a start: C3 41 gives "A".
            ++i;
            continue;
        }
        i += size_t(len);
        // Overlong forms and surrogates are malformed.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum 0x80, and is dropped whole because i has
        // already moved past it.
        if (c < kMin[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) continue;
        const int byte = unicodeToCp1252(c);
        if (byte >= 0) out += char(byte);
    }
    return out;
}

}  // namespace platform
