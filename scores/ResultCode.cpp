/*
 * Builds the web address that reports a best result. payload() joins the fields with TABs,
 * encode() adds the check bytes and scrambles the text into digits, and address() calls encode()
 * itself, so it must be given the plain payload.
 */
#include "scores/ResultCode.h"

#include <cstdio>

namespace resultcode {

std::string payload(int score, std::string_view skill, std::string_view name) {
    std::string text = std::to_string(score);
    text += '\t';
    text += skill;
    text += '\t';
    text += name;
    text += "\tgrb\texe";
    return text;
}

std::string encode(std::string_view payload) {
    uint8_t plainSum = 0;
    uint8_t maskedSum = 0;
    for (const char c : payload) {
        const uint8_t b = static_cast<uint8_t>(c);
        // Both sums wrap at 256.
        plainSum = static_cast<uint8_t>(plainSum + b);
        maskedSum = static_cast<uint8_t>(maskedSum + (b ^ checkMask));
    }
    std::string buffer;
    buffer.reserve(payload.size() + 2);
    buffer.push_back(static_cast<char>(plainSum));
    buffer.push_back(static_cast<char>(maskedSum));
    buffer.append(payload);

    std::string digits;
    digits.reserve(buffer.size() * 3);
    // The running byte is the previous plain byte, not the scrambled one, so a reader must undo
    // the bytes in order from the front. The payload "A" gives the buffer 41 1D 41 in hex and the
    // digits "221205082".
    uint8_t running = startByte;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(buffer[i]);
        const uint8_t out = running ^ b ^ key[i % key.size()];
        char group[4];
        std::snprintf(group, sizeof group, "%03u", static_cast<unsigned>(out));
        digits += group;
        running = b;
    }
    return digits;
}

std::string address(std::string_view site, std::string_view payload) {
    while (!site.empty() && site.back() == '/') site.remove_suffix(1);
    std::string url(site);
    url += "/cgi-bin/gameres.pl?g=grb&e=";
    url += encode(payload);
    return url;
}

}  // namespace resultcode
