#pragma once
// Small helpers the world tests share: a stand-in for the game window, a recorder of the
// sounds asked for, and a field parsed from a text.

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/Monster.h"
#include "ui/Sound.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/Tile.h"

// The game window as the world sees it, keeping what it was told.
class FakeServices : public GameServices {
  public:
    FakeServices() { setGameServices(this); }
    ~FakeServices() override { setGameServices(nullptr); }

    void addScore(int points) override { score += points; }
    void scheduleCommand(int command, int percent) override {
        commands.emplace_back(command, percent);
    }
    void lifeLost() override { ++livesLost; }
    int skill() const override { return 0; }
    int lives() const override { return livesLeft; }
    void setLives(int n) override { livesLeft = n > 3 ? 3 : n; }
    int strengthPercent() const override { return strength; }
    void addStrengthPercent(int p) override { strength = std::min(100, strength + p); }

    int score = 0;
    int livesLost = 0;
    int livesLeft = 3;
    int strength = 100;
    std::vector<std::pair<int, int>> commands;
};

// Keeps the names of the sounds asked for while it lives.
class SoundLog {
  public:
    SoundLog() {
        gameValues.soundOn = true;
        setSoundListener([this](const std::string& name, bool) { names.push_back(name); });
    }
    ~SoundLog() { setSoundListener({}); }
    std::vector<std::string> take() { return std::exchange(names, {}); }

    std::vector<std::string> names;
};

// A field parsed from the lines after its opening ":::" (the closing ":::" is added).
inline std::unique_ptr<GameField> parsedField(const std::vector<std::string>& rows,
                                              int levelNumber = 1) {
    std::string text;
    for (const std::string& row : rows) text += ":" + row + ":\n";
    text += ":::\n";
    std::istringstream in(text);
    auto field = std::make_unique<GameField>();
    field->levelNumber = levelNumber;
    field->parse(in);
    return field;
}

// How far a played field went, tick by tick: open holes, monsters hanging in them and monsters
// falling through them, each counted once a tick.
struct FieldTally {
    int holes = 0, hanging = 0, falling = 0;

    void count(const GameField& field) {
        for (const auto& row : field.rows)
            for (const Cell* c : row)
                if (const auto* tile = dynamic_cast<const Tile*>(c))
                    holes += tile->holeState == Tile::kHoleOpen;
        for (const Monster* m : field.monsters) {
            hanging +=
                m->monsterState == Monster::kHangLeft || m->monsterState == Monster::kHangRight;
            falling +=
                m->monsterState == Monster::kFallLeft || m->monsterState == Monster::kFallRight;
        }
    }
};
