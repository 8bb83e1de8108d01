#pragma once
// A recorded game as a text file. The first line names the version of the format; then the
// start (the skill, the level the game started at, the seed of the world's random numbers and,
// for a game resumed from a saved game, the points and lives it had), an "expect" line with
// the outcome the recording must reach, and the game's input stamped with the game tick it
// came at: every key pressed or released, every click on one of the game window's buttons
// and every answer the player gave to one of the game's questions. It ends with the tick the
// window was closed at. A "pack" line names the level pack the game was played on (none: the
// game's own levels). A "speed" line gives the pace in per cent the game was played at, 75 or
// 50 (none: the full pace); the game's rules never see the pace. '#' starts a comment.
//
//     version 2
//     skill 0
//     level 3
//     seed 1
//     score 270
//     lives 2
//     pack 3f2a9c0d11e84b7a Deep Mines
//     expect level 4 score 390 lives 2 won 1
//     10 down Right
//     75 up Right
//     300 down F2
//     300 answer newgame 1
//     410 button options
//     410 answer options 0 skill 1
//     600 close
//
// Files without a version line are the first version: keys only, and a game that starts with
// 0 points and 3 lives (one that starts past the first level was resumed from a saved game
// whose points and lives it does not know). The skill and seed lines are required in both.

#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <vector>

class Recording {
  public:
    // One key event: after `tick` game ticks the key `code` went down or up.
    struct Key {
        int tick = 0;
        bool down = true;
        int code = 0;
    };
    // A click on one of the game window's buttons, or the player's answer to one of the
    // game's questions, after `tick` game ticks and after the first `afterKeys` keys.
    struct Action {
        enum Kind : uint8_t { button, answer };
        int tick = 0;
        Kind kind = button;
        // The button ("help", "down", "close", "new", "options", "scores", "moregames") or
        // the question ("quit", "newgame", "options", "help", "name").
        std::string what;
        int value = 1;   // an answer: 0 yes / OK, 1 no / cancel
        int skill = -1;  // the options' answer: the skill chosen (-1: not named)
        size_t afterKeys = 0;
        bool operator==(const Action&) const = default;
    };
    // The names a button or a question may have in a recording.
    static bool knownButton(const std::string& name);
    static bool knownQuestion(const std::string& name);

    // What the game showed when the recording ended.
    struct Outcome {
        int level = 0;  // the level reached, 1-based
        int score = 0;
        int lives = 0;
        bool won = false;  // the starting level was completed
        bool operator==(const Outcome&) const = default;
    };

    // The version of the text: 1 for keys only, 2 with the start's points and lives, the
    // buttons and the answers. Recordings are written in the newest.
    static constexpr int kNewestVersion = 2;
    int version = kNewestVersion;
    int skill = 0;      // 0 Novice, 1 Expert, 2 Master
    int level = 1;      // the level the game starts at, 1-based
    uint32_t seed = 1;  // of the world's random numbers
    int score = 0;      // the points the game starts with (a resumed game's)
    int lives = 3;      // the lives the game starts with, 1 to 3
    int speed = 100;    // the slowest pace in per cent it was played at: 100, 75 or 50
    // The level pack the game was played on ("pack HASH NAME"): the hash of its levels and
    // its name; both empty for the game's own levels.
    std::string packHash;
    std::string packName;
    std::vector<Key> keys;
    std::vector<Action> actions;  // in the order played, each placed among the keys
    int closeTick = -1;           // the tick the window was closed at; -1 while unknown
    bool hasExpect = false;
    bool expectsWin = false;  // the expect line names "won"
    Outcome expect;
    std::vector<std::string> remarks;  // comment lines written at the top of the file

    // A recording of the first version whose game was resumed past the first level: it is
    // played from 0 points and 3 lives, which need not be what the recorded game had.
    bool resumed() const { return version < 2 && level > 1; }

    // Reads a recording; false with `error` ("line N: ...") on the first line it cannot use.
    bool parse(std::istream& in, std::string& error);
    // Reads the file at `path`; false with `error` when it cannot be opened or read.
    bool read(const std::string& path, std::string& error);
    // The recording as text, keys in the order held.
    std::string text() const;
    // Writes the text to a temporary file beside `path` and renames it over `path`, so an
    // older recording is never left half overwritten. False with `error` on failure.
    bool write(const std::string& path, std::string& error) const;

    // The name a key code is written with ("Right", "D", "vk190"), and the code of a name
    // (a bare number of two or more digits is a code too); -1 for a name it does not know.
    static std::string keyName(int code);
    static int keyCode(const std::string& name);
};

// A recording's keys played back tick by tick: each key event goes to the game at its tick,
// and which keys are down is remembered, for the hero's question whether a key is still held.
class KeyPlayback {
  public:
    // Hands press(code, down) every key of `keys` due by `tick` not handed on yet, in order.
    template <class Press>
    void feed(const std::vector<Recording::Key>& keys, int tick, Press press) {
        while (next_ < keys.size() && keys[next_].tick <= tick) {
            const Recording::Key& k = keys[next_++];
            note(k.code, k.down);
            press(k.code, k.down);
        }
    }
    // A key that went down or up outside the recording (a game made key by key as it runs).
    void note(int code, bool down) {
        if (down)
            held_.insert(code);
        else
            held_.erase(code);
    }
    bool held(int code) const { return held_.count(code) != 0; }
    // Back to the recording's first key, nothing held.
    void restart() {
        next_ = 0;
        held_.clear();
    }

  private:
    size_t next_ = 0;
    std::set<int> held_;
};
