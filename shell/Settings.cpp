/*
 * Converts the settings to a commented text of name and value lines and back, and keeps that text
 * in a file. On reading, load fetches the bytes, lets decode fill a fresh object and copies that
 * over the current one; on writing, save puts down what encode builds from the fields. The flag
 * damagedOnDisk_ links the two: load raises it for a file it could not wholly use, and save then
 * moves that file aside before writing. Since load replaces the whole object, path_ included,
 * useFile has to be called after it.
 */
#include "shell/Settings.h"

#include <cctype>
#include <charconv>
#include <map>

#include "data/SafeFile.h"
#include "engine/DataPath.h"
#include "engine/Words.h"

namespace {

// The text with its "%d" replaced by the number.
std::string numbered(std::string text, long number) {
    // Only the first "%d" is replaced, and a text without one comes back unchanged. The text is
    // never used as a printf format, so a translation with other percent signs does no harm.
    if (const size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

constexpr int kKnownActions = KeyBindings::kActions;
// More problems than this in one file are counted, not listed.
constexpr size_t kProblemsListed = 10;
// The longest line the file may hold; the game writes lines of some tens of characters.
constexpr size_t kMaxLine = 1024;

// The result is a view into the caller's text, which must outlive it. The '\r' is dropped at the
// end only, for files with CRLF line ends.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole decimal number without sign or anything after it; false otherwise or beyond int.
bool readWhole(std::string_view text, int& value) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the conversion cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12px" fails because ptr is
    // short of end. By then value already holds 12: callers pass a local and copy it only on
    // success.
    return ec == std::errc() && ptr == end && value >= 0;
}

// Upper and lower case count alike. On false, value is untouched, so decode can pass the setting
// itself.
bool readFlag(std::string_view text, bool& value) {
    std::string t;
    for (char c : text) t += char(std::tolower(static_cast<unsigned char>(c)));
    if (t == "yes" || t == "on" || t == "true" || t == "1") {
        value = true;
        return true;
    }
    if (t == "no" || t == "off" || t == "false" || t == "0") {
        value = false;
        return true;
    }
    return false;
}

// A language code as the desktop writes them: two or three letters, perhaps a region
// ("pt_BR").
bool goodLanguage(std::string_view text) {
    // Traced with "pt_BR": two lower-case letters, then '_' at index 2 and a length of 2 + 3, then
    // two capitals. "pt-BR" and "de_DE.UTF-8" are refused. Empty text fails here too, so decode
    // checks for it beforehand.
    if (text.size() > 8) return false;
    size_t letters = 0;
    while (letters < text.size() && std::islower(static_cast<unsigned char>(text[letters])))
        ++letters;
    if (letters < 2 || letters > 3) return false;
    if (letters == text.size()) return true;
    if (text[letters] != '_' || text.size() != letters + 3) return false;
    return std::isupper(static_cast<unsigned char>(text[letters + 1])) &&
           std::isupper(static_cast<unsigned char>(text[letters + 2]));
}

// A level pack is a folder of the player's level folder, named by itself: no path.
bool goodPackName(std::string_view text) {
    // Refusing a leading dot rules out "." and ".." as well as hidden folders. The limit of 64
    // counts bytes, and bytes above 127 pass, so names in UTF-8 are accepted.
    if (text.empty() || text.size() > 64 || text.front() == '.') return false;
    for (unsigned char c : text)
        if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
    return true;
}

std::string shown(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? char(c) : '?';
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

Settings& Settings::current() {
    static Settings settings;
    return settings;
}

std::string Settings::encode() const {
    // The text is built from the fields alone, so comments a player added and lines the game does
    // not know are gone after the next save. The names written here must stay the ones decode
    // compares with.
    std::string out =
        "# Grubler remembers these settings between games. Each line is \"name = value\"; a\n"
        "# line that starts with # is a comment. Delete the file to go back to the defaults.\n";
    out += "fullscreen = " + std::string(fullscreen ? "yes" : "no") + "\n";
    out += "# The window's size in pixels, or \"auto\".\n";
    // Both sides must be set; one alone is written as auto.
    if (windowWidth > 0 && windowHeight > 0) {
        out += "window-size = " + std::to_string(windowWidth) + "x" + std::to_string(windowHeight) +
               "\n";
    } else {
        out += "window-size = auto\n";
    }
    out += "# The loudness of the sound effects in per cent, 0 to 100 in steps of 10.\n";
    out += "volume = " + std::to_string(volume) + "\n";
    out += "# The pace of play in per cent: 100, 75 or 50 (slower games keep their own scores).\n";
    out += "speed = " + std::to_string(speed) + "\n";
    out += "# de, en, es or fr; empty follows the desktop's language.\n";
    // An empty language gives a line with nothing after the '=', which decode takes as a valid
    // empty value.
    out += "language = " + language + "\n";
    out += "# The folder of a level pack in the player's level folder; empty for the game's own.\n";
    out += "level-pack = " + levelPack + "\n";
    out += "# One or two keys for each action, separated by a comma.\n";
    for (int a = 0; a < kKnownActions; ++a) {
        const auto action = static_cast<KeyAction>(a);
        out += std::string("key.") + KeyBindings::actionKey(action) + " = " + keys.format(action) +
               "\n";
    }
    return out;
}

void Settings::decode(std::string_view text, std::vector<std::string>& problems) {
    // A byte-order mark from an editor is no part of the first name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::map<KeyAction, std::string> keyTexts;
    // Counts each name as it appears, whether or not its value is good. With "volume = 7" followed
    // by "volume = 50", the first is refused for its value and the second as a repeat, so the
    // volume stays as it was.
    std::map<std::string, int> seen;
    int lineNumber = 0;
    // Each problem in the player's language, in UTF-8 for standard error; `%1` in it stands
    // for `quoted`.
    auto problem = [&](const char* english, const std::string& quoted = std::string()) {
        std::string what = trUtf8(english);
        if (const size_t at = what.find("%1"); at != std::string::npos) what.replace(at, 2, quoted);
        // The number goes into the prefix before the message is joined on, so a "%d" in the
        // player's quoted text is left alone.
        problems.push_back(numbered(trUtf8("line %d: "), lineNumber) + what);
    };
    while (!text.empty()) {
        // Counted before any line is skipped, so blank lines and comments keep the numbers in step
        // with the player's editor.
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.size() > kMaxLine) {
            problem(N_("the line is too long"));
            continue;
        }
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' divides the line; later ones belong to the value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem(N_("\"%1\" is not of the form name = value"), shown(line));
            continue;
        }
        const std::string name(trim(line.substr(0, eq)));
        const std::string_view value = trim(line.substr(eq + 1));
        if (seen[name]++ > 0) {
            problem(N_("\"%1\" is given twice; the first one holds"), shown(name));
            continue;
        }
        if (name == "fullscreen") {
            if (!readFlag(value, fullscreen)) problem(N_("fullscreen must be yes or no"));
        } else if (name == "window-size") {
            if (value == "auto" || value.empty()) {
                windowWidth = windowHeight = 0;
                continue;
            }
            // "800x600" splits at index 3 into 800 and 600. "800 x 600" is refused, as readWhole
            // accepts no blanks, and so is "800x600x2", whose second part is "600x2".
            const size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !readWhole(value.substr(0, x), w) ||
                !readWhole(value.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxWindowSide ||
                h > kMaxWindowSide) {
                problem(N_("window-size must be WIDTHxHEIGHT (at most %1 each) or auto"),
                        std::to_string(kMaxWindowSide));
            } else {
                windowWidth = w;
                windowHeight = h;
            }
        } else if (name == "volume") {
            int v = 0;
            if (!readWhole(value, v) || v > 100 || v % 10 != 0) {
                problem(N_("volume must be 0 to 100 in steps of 10"));
            } else {
                volume = v;
            }
        } else if (name == "speed") {
            int v = 0;
            if (!readWhole(value, v) || !goodSpeed(v)) {
                problem(N_("speed must be 100, 75 or 50"));
            } else {
                speed = v;
            }
        } else if (name == "language") {
            if (!value.empty() && !goodLanguage(value)) {
                problem(N_("\"%1\" is not a language code such as de or fr"), shown(value));
            } else {
                language = std::string(value);
            }
        } else if (name == "level-pack") {
            if (!value.empty() && !goodPackName(value)) {
                problem(N_("the level pack must be a folder name without a path"));
            } else {
                levelPack = std::string(value);
            }
        } else if (name.rfind("key.", 0) == 0) {
            bool known = false;
            for (int a = 0; a < kKnownActions; ++a) {
                const auto action = static_cast<KeyAction>(a);
                // Skips the four characters of "key." and compares the rest with each action's
                // name.
                if (name.substr(4) == KeyBindings::actionKey(action)) {
                    keyTexts[action] = std::string(value);
                    known = true;
                }
            }
            if (!known) problem(N_("\"%1\" is no action of the game"), shown(name));
        } else {
            problem(N_("\"%1\" is not a setting of the game"), shown(name));
        }
    }
    std::string keyProblem;
    // The keys are judged together once all lines are read. If they are refused, none of them is
    // taken and keys stays as it was; the message has no line number because it concerns the whole
    // set.
    if (auto read = KeyBindings::read(keyTexts, keyProblem)) {
        keys = *read;
    } else {
        std::string text = trUtf8("the keys: %1; the game's own keys are used");
        if (const size_t at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, keyProblem);
        problems.push_back(text);
    }
}

std::string Settings::defaultPath() {
    const std::string dir = settingsDirectory();
    // The two parts are joined without a separator, so the directory has to end in a slash.
    return dir.empty() ? std::string() : dir + "settings.conf";
}

bool Settings::load(const std::string& path, std::FILE* errors) {
    damagedOnDisk_ = false;
    if (path.empty()) return false;
    std::string bytes;
    const FileReadStatus status = readRegularFile(path, bytes, kMaxFileBytes);
    // Returns before anything is assigned, so the current values stand.
    if (status == FileReadStatus::missing) return false;
    auto say = [&](const std::string& what) {
        if (errors) std::fprintf(errors, "grubler: %s: %s\n", path.c_str(), what.c_str());
    };
    if (status != FileReadStatus::ok || bytes.find('\0') != std::string::npos) {
        *this = Settings();
        damagedOnDisk_ = true;
        say((status != FileReadStatus::ok ? describeFileRead(status, kMaxFileBytes)
                                          : std::string(trUtf8("this is no text file"))) +
            trUtf8("; the default settings are used"));
        return false;
    }
    // Decoding into a fresh object gives a setting the file leaves out its default instead of the
    // value held before.
    Settings read;
    std::vector<std::string> problems;
    read.decode(bytes, problems);
    *this = read;
    // Must follow the copy above, which overwrites the flag with the fresh object's false.
    damagedOnDisk_ = !problems.empty();
    for (size_t i = 0; i < problems.size() && i < kProblemsListed; ++i) say(problems[i]);
    // With 13 problems, ten are listed and this line reports 3 more.
    if (problems.size() > kProblemsListed)
        say(numbered(trUtf8("and %d more problems"), long(problems.size() - kProblemsListed)));
    if (!problems.empty()) say(trUtf8("those settings keep their defaults"));
    return problems.empty();
}

bool Settings::save(const std::string& path) const {
    if (path.empty()) return false;
    const size_t slash = path.rfind('/');
    // A bare file name or one directly under the root has no folder to create.
    if (slash != std::string::npos && slash > 0) {
        std::string error;
        if (!makePlayerFolder(path.substr(0, slash), error)) return false;
    }
    // The player's own edits of an unusable file are kept beside for them to look at.
    if (damagedOnDisk_ && !moveFileAside(path, kDamagedSuffix).empty()) damagedOnDisk_ = false;
    if (!replaceFileContents(path, encode())) return false;
    // The file now holds encode's own text, so the next save must not move it aside as damaged.
    damagedOnDisk_ = false;
    return true;
}
