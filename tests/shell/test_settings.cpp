// The settings file and the keys in it: what it remembers, how it survives hostile or damaged
// contents (each reported, each setting falling back alone), and the rules of choosing keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "shell/KeyBindings.h"
#include "shell/Settings.h"

namespace {

namespace fs = std::filesystem;

// The folder name joins the process number and the running test's name, so tests running side by
// side, or one after another in one process, do not share files. It can only be made inside a
// running test, because current_test_info() is null outside one.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("grubler_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creating a folder that exists leaves its contents alone, so leftovers of an earlier
        // process with the same number have to go first. The missing-file test, for one, relies on
        // an empty folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

// Replaces whatever the file held. Binary mode and std::string keep zero bytes and line ends as
// given, and the temporary stream closes at the end of the statement, so the bytes are in the file
// before the caller goes on.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What load wrote on its error stream.
struct Captured {
    // A temporary file without a name of its own to look after: it disappears when the destructor
    // closes it.
    std::FILE* file = std::tmpfile();
    ~Captured() { std::fclose(file); }
    // Returns everything written so far, from the beginning. The flush pushes out what is still
    // buffered, and c is an int so that a byte 0xFF is not taken for EOF.
    std::string text() {
        std::fflush(file);
        std::rewind(file);
        std::string out;
        for (int c; (c = std::fgetc(file)) != EOF;) out += char(c);
        return out;
    }
};

// Settings moved away from the defaults that other tests show (no full screen, width 0, volume
// 100, speed 100), so that a value lost on the way to the file or back shows as a difference. Dig
// changes only its first key and keeps Ctrl as its second; walkLeft gets A as its second key.
Settings changed() {
    Settings s;
    s.fullscreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 1200;
    s.volume = 40;
    s.speed = 75;
    s.language = "de";
    s.levelPack = "Meine Level";
    std::string refusal;
    EXPECT_TRUE(s.keys.bind(KeyAction::dig, 0, 'X', refusal)) << refusal;
    EXPECT_TRUE(s.keys.bind(KeyAction::walkLeft, 1, 'A', refusal)) << refusal;
    return s;
}

TEST(Settings, RoundTripThroughTheFileKeepsEverySetting) {
    TempDir dir;
    // Neither sub nor sub/grubler exists yet, so save has to make both. The folder that holds the
    // file must be open to its owner alone.
    const std::string path = dir.file("sub/grubler/settings.conf");
    const Settings written = changed();
    ASSERT_TRUE(written.save(path));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("sub/grubler").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    Settings read;
    Captured errors;
    EXPECT_TRUE(read.load(path, errors.file));
    EXPECT_EQ(errors.text(), "");
    // Comparing the encoded texts covers each setting that encode writes. The key and level pack
    // checks below would still notice one that encode itself dropped.
    EXPECT_EQ(read.encode(), written.encode());
    EXPECT_EQ(read.keys, written.keys);
    EXPECT_EQ(read.levelPack, "Meine Level");
    EXPECT_NE(readFile(path).find("key.dig = X, Ctrl\n"), std::string::npos) << readFile(path);
}

TEST(Settings, MissingFileIsAFirstRunWithoutAWord) {
    TempDir dir;
    Settings s;
    Captured errors;
    // False here means only that nothing was loaded. A caller cannot take it as a sign of trouble,
    // since the error stream stays empty.
    EXPECT_FALSE(s.load(dir.file("settings.conf"), errors.file));
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(s.encode(), Settings().encode());
}

TEST(Settings, AHandEditedFileIsRead) {
    Settings s;
    std::vector<std::string> problems;
    // Packs the liberties of a hand edit into one text: a byte order mark, CRLF line ends, a
    // comment, a blank line, stray or absent spaces, and words in either case. "key.pause = ," is
    // the hard one: the comma is the key itself (0xBC), not a separator between two empty names.
    s.decode(
        "\xEF\xBB\xBF# mine\r\n\r\n  fullscreen=ON \r\nwindow-size = 1024x768\r\n"
        "volume=70\r\nlanguage = fr\r\nkey.dig = d, ctrl\r\nkey.fill=Num 0\r\n"
        "key.pause = ,\r\nkey.climb-up = Up, W\r\n",
        problems);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1024);
    EXPECT_EQ(s.windowHeight, 768);
    EXPECT_EQ(s.volume, 70);
    EXPECT_EQ(s.language, "fr");
    EXPECT_EQ(s.keys.key(KeyAction::fill, 0), 0x60);
    // A line naming a single key leaves the second place empty, which is 0.
    EXPECT_EQ(s.keys.key(KeyAction::fill, 1), 0);
    EXPECT_EQ(s.keys.key(KeyAction::pause, 0), 0xBC);
    EXPECT_EQ(s.keys.key(KeyAction::climbUp, 1), 'W');
}

// Each hostile or mistaken line is reported and leaves its own setting at the default while
// the good lines around it are taken.
TEST(Settings, EachBadLineIsReportedAndFallsBackAlone) {
    // The text to decode and a part of the report expected for it. A part is enough, so the rest
    // of the wording can change freely.
    struct Case {
        const char* line;
        const char* reported;
    };
    // Has to outlive the table below, which keeps only a pointer to its characters.
    const std::string longLine(2000, 'x');
    // Some values aim at particular slips. 18446744073709551626 is 2^64 + 10, which would wrap to
    // the valid volume 10 in 64-bit arithmetic; 55 lies in range but is refused all the same. The
    // literal with \x01 is split because the b after it would otherwise be read as another hex
    // digit. F is refused for dig because fill has it by default.
    const Case cases[] = {
        {"fullscreen = maybe", "fullscreen must be yes or no"},
        {"window-size = 800", "window-size must be"},
        {"window-size = -800x600", "window-size must be"},
        {"window-size = 0x600", "window-size must be"},
        {"window-size = 99999999999x600", "window-size must be"},
        {"window-size = 800x600x3", "window-size must be"},
        {"window-size = 1e3x600", "window-size must be"},
        {"volume = 101", "volume must be"},
        {"volume = 55", "volume must be"},
        {"volume = -10", "volume must be"},
        {"volume = 18446744073709551626", "volume must be"},
        {"volume = 50%", "volume must be"},
        {"speed = 0", "speed must be 100, 75 or 50"},
        {"speed = 25", "speed must be 100, 75 or 50"},
        {"speed = 150", "speed must be 100, 75 or 50"},
        {"speed = 50%", "speed must be 100, 75 or 50"},
        {"speed = slow", "speed must be 100, 75 or 50"},
        {"language = ../../etc", "is not a language code"},
        {"language = de_DE.UTF-8", "is not a language code"},
        {"level-pack = ../../../etc", "without a path"},
        {"level-pack = .hidden", "without a path"},
        {"level-pack = a\x01"
         "b",
         "without a path"},
        {"colour = blue", "is not a setting of the game"},
        {"key.jump = J", "is no action of the game"},
        {"just words", "is not of the form name = value"},
        {"key.dig = Hyperspace", "the keys: \"Hyperspace\" is not a key"},
        {"key.dig = F", "the keys: F is the key of both \"Dig\" and \"Fill\""},
        {"key.dig = Escape", "the keys: Escape pauses and closes dialogs"},
        {"key.dig = M", "the keys: M switches the sound"},
        {"key.dig = A, B, C", "the keys: more than two keys"},
        {"key.dig =", "the keys: \"dig\" has no key"},
        {"volume = 30\nvolume = 80", "is given twice"},
        {longLine.c_str(), "the line is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line).substr(0, 60));
        // A good line before and after the bad one: both are taken.
        const bool aboutLanguage = std::string(c.line).find("language") != std::string::npos;
        Settings s;
        std::vector<std::string> problems;
        // The first good line must not name the setting under test: a second language line would
        // be reported as given twice, so the language cases start with a level pack instead.
        s.decode(std::string(aboutLanguage ? "level-pack = Pack" : "language = es") + "\n" +
                     c.line + "\nkey.climb-up = W\n",
                 problems);
        // Stops this test when the count is wrong, since problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.reported), std::string::npos) << problems[0];
        if (aboutLanguage) {
            EXPECT_EQ(s.levelPack, "Pack") << "the good line before it is lost";
        } else {
            EXPECT_EQ(s.language, "es") << "the good line before it is lost";
        }
        // Keys are judged as a set. When the report begins with "the keys", every binding goes
        // back to its default, so the valid climb-up = W is dropped too. A line naming an unknown
        // action, such as key.jump, does not count as that and leaves W in place.
        if (std::string(c.reported).rfind("the keys", 0) != 0) {
            EXPECT_EQ(s.keys.key(KeyAction::climbUp, 0), 'W') << "the good line after it is lost";
        } else {
            EXPECT_TRUE(s.keys.isDefault());
        }
        Settings fresh;
        // When a setting is given twice the first value stands: 30 is kept and 80 is only
        // reported.
        if (std::string(c.line).find("volume = 30") == std::string::npos) {
            EXPECT_EQ(s.volume, fresh.volume);
        } else {
            EXPECT_EQ(s.volume, 30);
        }
        EXPECT_EQ(s.windowWidth, 0);
        EXPECT_FALSE(s.fullscreen);
        EXPECT_EQ(s.speed, 100);
    }
}

// The paces the game offers are taken from the file; the full pace is the default.
TEST(Settings, TheSpeedIsOneOfTheOfferedPaces) {
    struct Case {
        const char* line;
        int speed;
    };
    // An empty text is valid and gives the default, and 050 is read as decimal 50, not as an octal
    // number.
    const Case cases[] = {
        {"", 100}, {"speed = 100", 100}, {"speed = 75", 75}, {"speed=50", 50}, {"speed = 050", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings s;
        std::vector<std::string> problems;
        s.decode(c.line, problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(s.speed, c.speed);
        // The value must also survive encode and decode, not just the first reading.
        Settings back;
        back.decode(s.encode(), problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(back.speed, c.speed);
    }
}

// Files that are no settings file at all give the defaults; each is reported with its path,
// and the next save keeps the player's file beside as settings.conf.bad.
TEST(Settings, UnusableFilesGiveTheDefaultsAndAreKeptAside) {
    TempDir dir;
    const std::string path = dir.file("settings.conf");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reported;
    };
    // The binary text is built with an explicit length because a plain C string would end at its
    // zero byte. The huge file is one byte over the limit, the smallest size that must be refused.
    // The pipe has no writer, so a load that simply opened it for reading would wait forever.
    const Case cases[] = {
        {"binary",
         [&] {
             writeFile(path, std::string("volume = 10\n\0\x7f"
                                         "ELF",
                                         16));
         },
         "no text file"},
        {"huge", [&] { writeFile(path, std::string(Settings::kMaxFileBytes + 1, '#')); },
         "larger than"},
        {"folder", [&] { fs::create_directory(path); }, "not a regular file"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
        {"bad lines", [&] { writeFile(path, "volume = 10\nvolume = loud\nwindow-size = 2x\n"); },
         "line 3: window-size must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same path, so the file, folder or pipe of the previous case and its
        // .bad copy must go first.
        fs::remove_all(path);
        fs::remove_all(path + ".bad");
        c.make();
        Settings s;
        // A value that is neither the default nor in any of the files. Finding 100 afterwards
        // shows that load goes back to the defaults instead of keeping what the object held.
        s.volume = 20;
        Captured errors;
        EXPECT_FALSE(s.load(path, errors.file));
        const std::string said = errors.text();
        EXPECT_NE(said.find("grubler: " + path + ": "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reported), std::string::npos) << said;
        // Only the file with bad lines is still used in part: its first line gives 10, and the
        // faulty second volume line does not disturb it. Load returns false for it nevertheless.
        EXPECT_EQ(s.volume, std::string(c.name) == "bad lines" ? 10 : 100);
        EXPECT_EQ(s.windowWidth, 0);

        ASSERT_TRUE(s.save(path));
        // Looks at the entry itself, since what was put aside may be a folder or a pipe as well as
        // a file.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad")));
        Settings again;
        Captured quiet;
        EXPECT_TRUE(again.load(path, quiet.file));
        EXPECT_EQ(quiet.text(), "");
        // A second save has nothing more to keep aside.
        fs::remove_all(path + ".bad");
        ASSERT_TRUE(again.save(path));
        EXPECT_FALSE(fs::exists(path + ".bad"));
    }
}

TEST(Settings, SaveReplacesALinkInsteadOfWritingThroughIt) {
    TempDir dir;
    const std::string target = dir.file("elsewhere");
    writeFile(target, "keep me");
    const std::string path = dir.file("settings.conf");
    fs::create_symlink(target, path);
    ASSERT_TRUE(Settings().save(path));
    // Writing through the link would have changed this file. The link itself must be gone as well,
    // with a file of its own in its place.
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(path));
}

TEST(Settings, FolderFollowsXdgConfigHome) {
    struct Env {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A relative or empty XDG_CONFIG_HOME counts as not set, nullptr stands for a variable that is
    // really absent, and the slash at the end of HOME must not be doubled in the result.
    const Env cases[] = {
        {"/cfg", "/home/p", "/cfg/grubler/settings.conf"},
        {"relative", "/home/p", "/home/p/.config/grubler/settings.conf"},
        {"", "/home/p", "/home/p/.config/grubler/settings.conf"},
        {nullptr, "/home/p/", "/home/p/.config/grubler/settings.conf"},
    };
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies, because the strings getenv points to may change or vanish once setenv is called.
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    for (const Env& e : cases) {
        if (e.xdg) {
            setenv("XDG_CONFIG_HOME", e.xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        setenv("HOME", e.home, 1);
        EXPECT_EQ(Settings::defaultPath(), e.expected);
    }
    // Later tests in the same process must find the environment as it was, and a variable that was
    // unset is not the same as an empty one.
    if (oldXdg) {
        setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    setenv("HOME", keepHome.c_str(), 1);
}

// The steps build on one another with a single object: dig starts with D and Ctrl, and the refused
// calls must leave that as it is for the later checks.
TEST(KeyBindings, ChoosingKeys) {
    KeyBindings keys;
    std::string refusal;
    // A key of another action is refused with a sentence naming it.
    EXPECT_FALSE(keys.bind(KeyAction::dig, 0, 32, refusal));
    EXPECT_EQ(refusal, "Space is the key for \"Fill\" already.");
    // Keys the game keeps are refused with what they do.
    for (int reserved : {27, 13, 9, 18, 112, 113, int('M')}) {
        EXPECT_FALSE(keys.bind(KeyAction::pause, 1, reserved, refusal)) << reserved;
        EXPECT_NE(refusal.find("choose another key"), std::string::npos);
    }
    // The same action's other key moves over.
    EXPECT_TRUE(keys.bind(KeyAction::dig, 1, 'D', refusal));
    // Dig held D (first) and Ctrl (second). Putting D in the second place trades the two instead
    // of refusing D as taken, so Ctrl, code 17, moves to the first.
    EXPECT_EQ(keys.key(KeyAction::dig, 0), 17);
    EXPECT_EQ(keys.key(KeyAction::dig, 1), 'D');
    // An action keeps one key at least.
    EXPECT_TRUE(keys.clear(KeyAction::dig, 0));
    // Emptying the first place moves the second key up. D is then the last key, and the next clear
    // is refused.
    EXPECT_EQ(keys.key(KeyAction::dig, 0), 'D');
    EXPECT_FALSE(keys.clear(KeyAction::dig, 0));
    EXPECT_FALSE(keys.isDefault());
    keys.restoreDefaults();
    EXPECT_TRUE(keys.isDefault());
    // With the default keys nothing needs translating, so the table is empty rather than mapping
    // each key to itself.
    EXPECT_TRUE(keys.remapTable().empty());
}

// The table leads from the key pressed to the key code the game knows, with 0 for a key that does
// nothing any more. X now digs, so it becomes D; D now walks left, so it becomes 37; and 37 has
// lost its action. Ctrl still digs and needs no entry. The order of the calls matters: D is free
// for walkLeft only after dig has given it up.
TEST(KeyBindings, ChosenKeysBecomeTheGameKeysAndUnchosenGameKeysDoNothing) {
    KeyBindings keys;
    std::string refusal;
    ASSERT_TRUE(keys.bind(KeyAction::dig, 0, 'X', refusal));                  // X, Ctrl
    ASSERT_TRUE(keys.bind(KeyAction::walkLeft, 0, 'D', refusal)) << refusal;  // the old dig key
    ASSERT_TRUE(keys.bind(KeyAction::fullScreen, 0, 'G', refusal));
    const std::map<int, int> expected = {
        {'X', 'D'}, {'D', 37}, {37, 0}, {'G', KeyBindings::kF11}, {KeyBindings::kF11, 0}};
    EXPECT_EQ(keys.remapTable(), expected);
}

TEST(KeyBindings, NamesReadBack) {
    // Codes without a name are passed over. For the others the way back must give the same code,
    // which also means that no two codes may share a name.
    for (int code = 1; code < 256; ++code) {
        const std::string name = KeyBindings::keyName(code);
        if (name.empty()) continue;
        EXPECT_EQ(KeyBindings::keyCode(name), code) << name;
    }
    EXPECT_EQ(KeyBindings::keyCode("space"), 32);
    EXPECT_EQ(KeyBindings::keyCode("f11"), KeyBindings::kF11);
    // 0 stands for no key. The whole name has to match, so "Spacebar" is not accepted for Space,
    // while upper and lower case make no difference.
    EXPECT_EQ(KeyBindings::keyCode(""), 0);
    EXPECT_EQ(KeyBindings::keyCode("Spacebar"), 0);
}

}  // namespace
