#pragma once
// A small world for the actors' stories: tiny clips of every library name written to a
// scratch data directory, a parameter text with quick actions at 50 ticks per second, a fake
// game window, and a level built from a few field lines and played tick by tick.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/HeroKeys.h"
#include "world/GameServices.h"

class GameField;
class GameSpace;
class Tile;
class Grubler;
class Monster;
class Widget;
class Ghost;

namespace fixture {

// Loads the scratch clips into the clip library (once per process).
void loadClips();
// Makes the fixture parameters the global store; `extra` is added inside the outer braces
// and, defined later, wins over the defaults.
void loadParams(const std::string& extra = "");

// The game window as the actors see it: records what they ask of it.
class Services : public GameServices {
  public:
    void addScore(int points) override { score += points; }
    void scheduleCommand(int command, int) override { commands.push_back(command); }
    void lifeLost() override { ++livesLost; }
    int skill() const override { return skillLevel; }
    int lives() const override { return livesLeft; }
    void setLives(int n) override { livesLeft = n > 3 ? 3 : n; }
    int strengthPercent() const override { return strength; }
    void addStrengthPercent(int p) override { strength = strength + p > 100 ? 100 : strength + p; }
    bool intentHeld(uint8_t intent) const override {
        for (int key : held)
            if (heroIntentOfKey(key) & intent) return true;
        return false;
    }

    int score = 0;
    std::vector<int> commands;
    int livesLost = 0;
    int livesLeft = 2;
    int strength = 100;
    int skillLevel = 0;
    std::set<int> held;  // the keys the player holds down
};

// One level being played: field lines as in the parameters file (actor line, floor line,
// top floor first, without the ':' around them).
class Level {
  public:
    explicit Level(const std::vector<std::string>& lines, const std::string& params = "");
    ~Level();

    // Runs `n` game ticks: the hero, then the level.
    void tick(int n = 1);
    // Runs ticks until `done` holds or `limit` ticks have passed; true if it held.
    template <class Pred>
    bool tickUntil(Pred done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    Grubler* hero() const;
    Monster* monster(size_t i = 0) const;
    size_t monsterCount() const;
    size_t widgetCount() const;
    size_t ghostCount() const;
    Ghost* ghost(size_t i = 0) const;
    // Hole stage of the tile at (floor, pos), or -1 when it is not a breakable tile.
    int holeState(int floor, int pos) const;

    // The breakable tile at (floor, pos), or nullptr.
    Tile* tile(int floor, int pos) const;

    // How often the sound of that name was asked for since the level started.
    int soundCount(const std::string& name) const;

    Services services;
    std::vector<std::string> sounds;  // every game sound asked for, in order
    std::unique_ptr<GameSpace> space;
    GameField* field = nullptr;
};

}  // namespace fixture
