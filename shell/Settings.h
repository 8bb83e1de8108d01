#pragma once
// What the player expects the game to remember besides the saved game: full screen, the
// window's size, the effects volume, the keys, the language and the level pack. They live in
// a plain text file of "name = value" lines, settings.conf in $XDG_CONFIG_HOME/grubler
// (~/.config/grubler when it is unset), that a player may read and edit. A line the game
// cannot use is reported on standard error and that setting keeps its default; a file that
// is no text at all gives the defaults. Writing replaces the file through a new one beside it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shell/KeyBindings.h"

class Settings {
  public:
    // The settings of this run: read at start, changed in Options and on the Keys page, written
    // when the program ends.
    static Settings& current();

    bool fullscreen = false;
    // The window's size on screen in pixels; 0 x 0 lets the game choose.
    int windowWidth = 0;
    int windowHeight = 0;
    // The loudness of the sound effects in per cent: 0 to 100 in steps of 10.
    int volume = 100;
    // The pace of play in per cent of the full pace: 100, 75 or 50. A slower pace stretches
    // the time between ticks only; the rules count ticks as always.
    int speed = 100;
    // True for a pace the game offers (100, 75 or 50 per cent).
    static bool goodSpeed(int percent) { return percent == 100 || percent == 75 || percent == 50; }
    KeyBindings keys;
    // A language code ("de", "fr", "es", "en") that overrides the desktop's; "" follows it.
    std::string language;
    // The folder name of the chosen level pack; "" plays the game's own levels.
    std::string levelPack;

    // The largest window the file may ask for, in either direction.
    static constexpr int kMaxWindowSide = 16384;
    // The largest settings file the game reads.
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    // Added to the name of a settings file that could not be used when it is kept aside.
    static constexpr const char* kDamagedSuffix = ".bad";

    // The file's text: a heading comment and one line per setting.
    std::string encode() const;
    // Applies the file's text: known names with good values are taken, everything else is
    // described in `problems` (one line each, with its line number) and leaves its setting as
    // it is. Blank lines and lines starting with '#' are comments.
    void decode(std::string_view text, std::vector<std::string>& problems);

    // Where the settings live: $XDG_CONFIG_HOME/grubler/settings.conf when that is an
    // absolute path, else ~/.config/grubler/settings.conf; "" without a home folder.
    static std::string defaultPath();

    // Reads the file at `path`. A missing file is a first run: the defaults, nothing said.
    // Anything wrong with it is written to `errors` as "grubler: <path>: ..." lines; the
    // settings it could not give keep their defaults. True when the file was there and
    // wholly usable.
    bool load(const std::string& path, std::FILE* errors);
    // Makes `path` where saveToFile writes; the program's start names the player's file,
    // tests and tools leave it empty so that nothing is written.
    void useFile(const std::string& path) { path_ = path; }
    // Writes the settings to the file named by useFile, if any: each change the player
    // confirms is kept at once. False when it could not be written.
    bool saveToFile() const { return !path_.empty() && save(path_); }
    // Writes the settings to `path`, creating its folder (mode 0700) when needed. A file there
    // that load found unusable is first kept beside as "<path>.bad" (".bad.2" and on when that
    // name is taken). False when it could not be written.
    bool save(const std::string& path) const;

  private:
    std::string path_;
    mutable bool damagedOnDisk_ = false;  // load found a file it could not wholly use
};
