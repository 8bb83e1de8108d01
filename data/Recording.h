#pragma once
// A recorded game as a text file. The first line names the version of the format; then the
// start (the skill, the level the game started at, the seed of the world's random numbers and,
// for a game resumed from a saved game, the points and lives it had), an "expect" line with
// the outcome the recording must reach, and the game's input stamped with the game tick it
// came at (the ticks run before it), and it ends with the tick the window was closed at. A
// "pack" line names the level pack the game was played on (none: the game's own levels). A
// "speed" line gives the pace in per cent the game was played at, 75 or 50 (none: the full
// pace); the game's rules never see the pace. '#' starts a comment.
//
// Version 3, which the game writes, holds what the game did with the input: the hero's
// commands where they change ("hero": the intents held, and those pressed and let go of in
// that tick), the requests to the game (pause, a new game, help, the levels), the clicks on
// the game window's buttons and the answers to its questions:
//
//     version 3
//     skill 0
//     level 3
//     seed 1
//     score 270
//     lives 2
//     pack 3f2a9c0d11e84b7a Deep Mines
//     expect level 4 score 390 lives 2 won 1
//     10 hero held right pressed right
//     75 hero held none released right
//     300 request newgame
//     300 answer newgame no
//     410 button options
//     410 answer options yes skill 1
//     600 close
//
// Version 2 holds the keys themselves ("10 down Right", "75 up Right"), with the buttons and
// answers ("300 answer newgame 1", 0 for yes). Files without a version line are the first
// version: keys only, and a game that starts with 0 points and 3 lives (one that starts past
// the first level was resumed from a saved game whose points and lives it does not know).
// The skill and seed lines are required in all of them.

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
    // The hero's command of the tick after `tick` game ticks (version 3): the intents held
    // from then on, and those pressed and let go of in that tick. The intents are the bits of
    // the world's tick command (walk left, walk right, climb up, climb down, dig, fill).
    struct Command {
        int tick = 0;
        uint8_t held = 0;
        uint8_t pressed = 0;
        uint8_t released = 0;
        bool operator==(const Command&) const = default;
    };
    // The intents' names in the file, in the order of their bits; a list is joined by commas.
    static constexpr const char* kIntentNames[] = {"left", "right", "up", "down", "dig", "fill"};

    // A click on one of the game window's buttons, a request to the game (version 3) or the
    // player's answer to one of the game's questions, after `tick` game ticks and after the
    // first `afterInput` keys (versions 1 and 2) or commands (version 3).
    struct Action {
        enum Kind : uint8_t { button, answer, request };
        int tick = 0;
        Kind kind = button;
        // The button ("help", "down", "close", "new", "options", "scores", "moregames"),
        // the request ("pause", "newgame", "help", "levels") or the question ("quit",
        // "newgame", "options", "help", "name").
        std::string what;
        int value = 1;   // an answer: 0 yes / OK, 1 no / cancel
        int skill = -1;  // the options' answer: the skill chosen (-1: not named)
        size_t afterInput = 0;
        bool operator==(const Action&) const = default;
    };
    // The names a button or a question may have in a recording.
    static bool knownButton(const std::string& name);
    static bool knownQuestion(const std::string& name);
    static bool knownRequest(const std::string& name);

    // What the game showed when the recording ended.
    struct Outcome {
        int level = 0;  // the level reached, 1-based
        int score = 0;
        int lives = 0;
        bool won = false;  // the starting level was completed
        bool operator==(const Outcome&) const = default;
    };

    // The version of the text: 1 for keys only, 2 with the start's points and lives, the
    // buttons and the answers, 3 with the hero's commands and the requests in place of keys.
    // A recording is written in version 3 when it is of version 3 (the game's recordings),
    // else in version 2 (the keys of the solver's and the editor's proofs).
    static constexpr int kNewestVersion = 3;
    static constexpr int kKeysVersion = 2;
    int version = kKeysVersion;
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
    std::vector<Key> keys;          // versions 1 and 2
    std::vector<Command> commands;  // version 3, in tick order, one per tick at most
    std::vector<Action> actions;    // in the order played, each placed among the input
    int closeTick = -1;             // the tick the window was closed at; -1 while unknown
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

    // The ticks a recording may run to: more than two days of play, so that no file makes a
    // replay run for hours.
    static constexpr int kMaxTick = 10000000;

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
