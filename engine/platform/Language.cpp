#include "engine/platform/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr const char* kDomain = "grubler";
bool started = false;
std::string code = "en";

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" say nothing about a language.
std::string languageOfLocaleName(const char* name) {
    if (!name || !*name) return "";
    std::string n = name;
    n = n.substr(0, n.find_first_of(".@"));
    if (n == "C" || n == "POSIX") return "";
    return n;
}

}  // namespace

void startLanguage(const std::string& chosen, const std::string& catalogueFolder) {
    // Only the messages follow the desktop's locale: the character type stays C, as the window
    // system's title texts expect of the game.
    std::setlocale(LC_MESSAGES, "");
    // The list of languages gettext tries, best first.
    std::string wanted = chosen;
    if (wanted.empty()) {
        if (const char* list = std::getenv("LANGUAGE"); list && *list) wanted = list;
    }
    if (wanted.empty()) {
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            wanted = languageOfLocaleName(std::getenv(var));
            if (!wanted.empty() || (std::getenv(var) && *std::getenv(var))) break;
        }
    }
    if (wanted.empty()) wanted = "en";
    // "de_DE" is looked up as de_DE, then de.
    if (wanted.find(':') == std::string::npos) {
        const size_t underscore = wanted.find('_');
        if (underscore != std::string::npos) wanted += ":" + wanted.substr(0, underscore);
    }
    ::setenv("LANGUAGE", wanted.c_str(), 1);
    code = wanted.substr(0, wanted.find_first_of("_:"));
    // gettext ignores LANGUAGE under the C locale; a desktop whose locale is not installed
    // runs under it, so the messages are read under C.UTF-8, which every system has.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::string(messages) == "C" || std::string(messages) == "POSIX")
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    ::bindtextdomain(kDomain, catalogueFolder.c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
    ::textdomain(kDomain);
    started = true;
}

const char* translateUtf8(const char* english) {
    if (!started || !english || !*english) return english;
    return ::dgettext(kDomain, english);
}

std::string languageCode() {
    return code;
}

}  // namespace platform
