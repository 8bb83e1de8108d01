#include "engine/Words.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/platform/Cp1252.h"
#include "engine/platform/Language.h"

const char* tr(const char* text) {
    if (!text || !*text) return text;
    const char* utf8 = platform::translateUtf8(text);
    if (utf8 == text) return text;  // no translation: the English text as written
    // Each translation is converted once and kept; the map's nodes never move.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::string> converted;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = converted.try_emplace(utf8);
    if (added) it->second = platform::utf8ToCp1252(utf8);
    return it->second.c_str();
}

const char* trUtf8(const char* text) {
    if (!text || !*text) return text;
    return platform::translateUtf8(text);
}

std::string tr(const char* text, long number) {
    std::string out = tr(text);
    if (const size_t at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(number));
    return out;
}
