// The game's words in the player's language: the language is found from the settings or the
// desktop's variables (without an installed locale of that name), a text comes back in
// Windows-1252 with its accents whole, and a text without a translation stays English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Words.h"
#include "engine/platform/Language.h"

namespace {

struct Environment {
    const char* name;
    std::string old;
    bool had;
    explicit Environment(const char* n) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (v) old = v;
    }
    ~Environment() {
        if (had) {
            setenv(name, old.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
};

TEST(Words, TheDesktopsLanguageOrTheChosenOneIsSpoken) {
    Environment language("LANGUAGE"), lang("LANG"), all("LC_ALL"), messages("LC_MESSAGES");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    struct Case {
        const char* lang;
        const char* chosen;
        const char* novice;  // in Windows-1252
        const char* code;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "", "Anf\xE4nger", "de"},
        {"fr_FR.UTF-8", "",
         "D\xE9"
         "butant",
         "fr"},
        {"es_ES.UTF-8", "", "Principiante", "es"},
        {"de_AT.UTF-8", "", "Anf\xE4nger", "de"},
        {"pt_BR.UTF-8", "", "Novice", "pt"},
        {"C", "", "Novice", "en"},
        {"de_DE.UTF-8", "fr",
         "D\xE9"
         "butant",
         "fr"},
        {"fr_FR.UTF-8", "en", "Novice", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + c.chosen);
        setenv("LANG", c.lang, 1);
        unsetenv("LANGUAGE");
        platform::startLanguage(c.chosen, GRUBLER_LOCALE_DIR);
        EXPECT_STREQ(tr("Novice"), c.novice);
        EXPECT_EQ(platform::languageCode(), c.code);
    }
    // A number goes into its place, and a text no catalogue has stays as it is.
    setenv("LANG", "fr_FR.UTF-8", 1);
    unsetenv("LANGUAGE");
    platform::startLanguage("", GRUBLER_LOCALE_DIR);
    EXPECT_EQ(tr("Time bonus: +%d", 250), "Bonus de temps : +250");
    EXPECT_STREQ(tr("No such text in any catalogue"), "No such text in any catalogue");
    platform::startLanguage("en", GRUBLER_LOCALE_DIR);
}

}  // namespace
