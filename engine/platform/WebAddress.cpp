/*
 * Accepts or refuses an address by its characters and scheme alone; nothing is looked up or
 * changed.
 */
#include "engine/platform/WebAddress.h"

#include <cctype>

namespace platform {

namespace {

// Only `s` is lowercased, so `prefix` must already be lowercase.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    for (char c : url) {
        // Without the cast, bytes from 0x80 up could be negative and be refused as control
        // characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    size_t scheme = 0;
    if (startsWithNoCase(url, "http://"))
        scheme = 7;
    else if (startsWithNoCase(url, "https://"))
        scheme = 8;
    else
        return false;
    return url.size() > scheme;
}

}  // namespace platform
