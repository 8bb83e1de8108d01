// Conversions the desktop layer relies on: CP1252 text, SDL keys to virtual keys, the
// characters a key-down types by itself, and which web addresses may be opened.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Cp1252.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlKeymap.h"
#include "engine/platform/WebAddress.h"

namespace {

using namespace platform;

// Each row is checked in both directions, so it may hold only text that survives the round trip;
// lossy input belongs in the test of dropped characters below. The fields are std::string because
// the last row is a single zero byte, which a C string would cut to an empty one.
TEST(Cp1252, ConvertsBothWays) {
    struct Case {
        std::string cp1252, utf8;
    } cases[] = {
        {"Grubler 1.0", "Grubler 1.0"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},                                  // euro sign
        {"\x85\x93\x94", "\xE2\x80\xA6\xE2\x80\x9C\xE2\x80\x9D"},  // ellipsis, quotes
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},                          // S caron, Y diaeresis
        {"\xFF", "\xC3\xBF"},
        {"\x81", "\xC2\x81"},  // no character: kept as the control
        {std::string(1, '\0'), std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(Cp1252, EveryByteRoundTrips) {
    // The counter is an int: an 8-bit one would wrap before 256 and the loop would never end.
    // Equality for all 256 values also shows that no two bytes share an encoding and that bytes
    // without a character, such as 0x81, are not lost.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), one) << b;
    }
}

// Checked in one direction only, since a dropped character cannot be restored. Dropping must not
// swallow valid neighbours: in the last row C3 announces a second byte, but "(" is no
// continuation, so C3 goes and "(" stays. The CJK literal is split because "\xADb" would be read
// as one hex escape.
TEST(Cp1252, DropsWhatDoesNotFitAndMalformedUtf8) {
    struct Case {
        const char* name;
        std::string utf8, cp1252;
    } cases[] = {
        {"CJK",
         "a\xE4\xB8\xAD"
         "b",
         "ab"},
        {"emoji", "\xF0\x9F\x98\x80!", "!"},
        {"lone continuation", "a\x80z", "az"},
        {"truncated sequence", "ok\xC3", "ok"},
        {"overlong slash", "\xC0\xAF", ""},
        {"surrogate", "\xED\xA0\x80x", "x"},
        {"bad continuation", "\xC3(", "("},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.name;
}

// Several keys may share a code: both Ctrl keys give 17 and both Enter keys 13, so the side is
// lost, while keypad digits keep codes apart from the top row ('0' is 48, "Keypad 0" is 96). Zero
// means no virtual key, whether the name is unknown or merely unmapped.
TEST(Keymap, SdlKeysBecomeVirtualKeys) {
    struct Case {
        const char* name;
        int vk;
    } cases[] = {
        {"Left", 37},        {"Up", 38},        {"Right", 39},        {"Down", 40},
        {"A", 'A'},          {"Z", 'Z'},        {"0", '0'},           {"9", '9'},
        {"Space", 32},       {"Left Ctrl", 17}, {"Right Ctrl", 17},   {"Left Shift", 16},
        {"Right Shift", 16}, {"Return", 13},    {"Keypad Enter", 13}, {"Escape", 27},
        {"Tab", 9},          {"Backspace", 8},  {"Delete", 46},       {"Home", 36},
        {"End", 35},         {"Insert", 45},    {"Pause", 19},        {"F1", 112},
        {"F2", 113},         {"F12", 123},      {"PageUp", 33},       {"Keypad 0", 0x60},
        {"Keypad 9", 0x69},  {"-", 0xBD},       {"No Such Key", 0},   {"VolumeUp", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vkFromSdlKeyName(c.name), c.vk) << c.name;
}

// Ctrl with a letter gives the letter's place in the alphabet: 'V' is 86, and 86 - 64 = 22. Alt
// held as well cancels this, and Ctrl with a digit or an arrow gives 0, meaning no character.
TEST(Keymap, KeyDownsThatTypeACharacter) {
    struct Case {
        int vk;
        bool ctrl, alt;
        int ch;
    } cases[] = {
        {vk::Return, false, false, 13}, {vk::Escape, false, false, 27}, {vk::Tab, false, false, 9},
        {vk::Back, false, false, 8},    {'A', true, false, 1},          {'Z', true, false, 26},
        {'V', true, false, 22},         {'A', false, false, 0},         {'A', true, true, 0},
        {'5', true, false, 0},          {vk::Left, true, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlCharFor(c.vk, c.ctrl, c.alt), c.ch) << c.vk << " ctrl " << c.ctrl;
}

// The scheme matches in any case but must start the string, so a leading "-" is refused even
// before a valid address; a program given it as an argument could take it for an option. A bare
// scheme, a space or a newline is refused too.
TEST(WebAddress, OnlyPlainWebLinksOpen) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/path?q=1", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.org", false},
        {"--help", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
}

}  // namespace
