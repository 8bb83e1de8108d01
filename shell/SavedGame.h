#pragma once
// The player's settings and the position of the game in progress, kept between runs in
// state.dat: seven numbers, each followed by a TAB, inside the enciphered data file envelope.

#include <string>
#include <string_view>

#include "data/DataFile.h"

// One saved game: what the next run starts from. The field order is the file's order.
class SavedGame {
  public:
    int skill = 0;            // 0 Novice, 1 Expert, 2 Master
    int soundOn = 1;          // 0 or 1
    int directSoundOn = 0;    // 0 or 1
    int autosave = 1;         // 0 or 1; with 0 the file is written empty and nothing survives
    int levelIndex = 0;       // 0-based index of the level to resume at its start
    int levelStartScore = 0;  // the score when that level began; the next run starts with it
    int lives = 3;

    // Records where the game stands when the program ends: after GAME OVER the next run
    // starts a fresh game, and a game resumed at the first level always has three lives.
    void setPosition(int currentLevel, int scoreAtLevelStart, int livesLeft, bool gameOver);

    // The payload text: the seven numbers, each TAB-ended, or "" when autosave is off.
    std::string encode() const;
    // Applies a payload: each field runs to the next TAB; an empty field leaves its value as
    // it was, a field without leading digits reads as 0, and any non-zero flag reads as 1.
    void decode(std::string_view payload);

    // Added to the name of a state.dat that could not be read when it is moved aside.
    static constexpr const char* kDamagedSuffix = ".bad";

    // Reads the file; false when it gives no saved game. The game's own empty file (autosave
    // switched off) switches autosave off; a missing, unreadable or damaged one leaves every
    // value as it is, so a fresh game starts with autosave on. `problem` then says what is
    // wrong with a file that is there ("" when it read or is missing).
    bool load(const std::string& path, std::string* problem = nullptr);
    // Writes the file (enciphered, replacing the old one only once the new one is complete,
    // a link replaced rather than written through). A file there that does not read as a
    // saved game is first moved to "<path>.bad" (or the next free "<path>.bad.N"); when that
    // fails nothing is written. What became of the file is the result.
    DataFileWrite save(const std::string& path) const;
    // The sentence that tells the player about a state.dat at `path` that could not be read
    // (load's `problem`) or written (save's result); "" when all went as usual.
    static std::string describeUnreadable(const std::string& path, const std::string& problem);
    static std::string describeWrite(const std::string& path, const DataFileWrite& write);
};
