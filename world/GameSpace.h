#pragma once
// The level set: every level of the game, one list per skill level, read once from the
// parameters file, and the index of the level being played.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

class GameField;

class GameSpace {
  public:
    GameSpace() = default;
    // Deletes every field.
    ~GameSpace();

    GameSpace(const GameSpace&) = delete;
    GameSpace& operator=(const GameSpace&) = delete;

    // Reads the enciphered parameters file (a relative name is found in the game's data
    // directory), fills the global parameter store and the levels. Throws
    // GameFieldException: "Parameters file read error" (also for a file that is not a regular
    // file or is larger than kMaxDataFileBytes), the store's or the parser's text, or the
    // message of a parameter outside its range (world/ParameterRanges.h).
    void load(const std::string& fileName);
    // The same from the deciphered text.
    void loadText(const std::string& text);
    // A level was won: advances currentLevel and plays "endLevel" and schedules the next
    // level, or after the last one plays "endGame" and schedules the end of the game.
    void completeLevel();

    // Whether a level-section line opens a field (":::").
    static bool isFieldStart(std::string_view line);
    // Whether a level-section line is a comment ("//").
    static bool isComment(std::string_view line);

    std::vector<GameField*> levels[3];  // per skill; entry n is level n + 1; owned
    int32_t currentLevel = 0;           // 0-based index of the level being played

  private:
    void loadLevels(std::istream& in);
};

// The level set of the process, created by the intro window when it loads the data.
extern GameSpace* gameSpace;
