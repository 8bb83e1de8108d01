#pragma once
// A recorded game as a text file: the skill, the level the game started at, the seed of the
// world's random numbers and every key the player pressed or released, stamped with the game
// tick it came at, ending with the tick the window was closed at. An "expect" line holds the
// outcome the recording must reach; a "pack" line names the level pack it was played on (none:
// the game's own levels). '#' starts a comment.
//
//     skill 0
//     level 1
//     seed 1
//     pack 3f2a9c0d11e84b7a Deep Mines
//     expect level 2 score 120 lives 3 won 1
//     10 down Right
//     75 up Right
//     600 close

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
    // What the game showed when the recording ended.
    struct Outcome {
        int level = 0;  // the level reached, 1-based
        int score = 0;
        int lives = 0;
        bool won = false;  // the starting level was completed
        bool operator==(const Outcome&) const = default;
    };

    int skill = 0;      // 0 Novice, 1 Expert, 2 Master
    int level = 1;      // the level the game starts at, 1-based
    uint32_t seed = 1;  // of the world's random numbers
    // The level pack the game was played on ("pack HASH NAME"): the hash of its levels and
    // its name; both empty for the game's own levels.
    std::string packHash;
    std::string packName;
    std::vector<Key> keys;
    int closeTick = -1;  // the tick the window was closed at; -1 while unknown
    bool hasExpect = false;
    bool expectsWin = false;  // the expect line names "won"
    Outcome expect;
    std::vector<std::string> remarks;  // comment lines written at the top of the file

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
