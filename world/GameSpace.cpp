/*
 * Loads parameters and levels from one stream: the store reads first and loadLevels goes on where
 * it stops. Each skill gets its own list of owned fields. A won level comes back through
 * completeLevel, which advances the index and hands the next command to the services in force.
 */
#include "world/GameSpace.h"

#include <memory>
#include <sstream>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "world/GameField.h"
#include "world/GameServices.h"
#include "world/ParameterRanges.h"
#include "world/WorldSound.h"

GameSpace* gameSpace = nullptr;

GameSpace::~GameSpace() {
    for (auto& list : levels) {
        for (GameField* field : list) delete field;
        list.clear();
    }
    if (gameSpace == this) gameSpace = nullptr;
}

bool GameSpace::isFieldStart(std::string_view line) {
    return line.substr(0, 3) == ":::";
}

bool GameSpace::isComment(std::string_view line) {
    return line.substr(0, 2) == "//";
}

void GameSpace::load(const std::string& fileName) {
    // The parameters file lives in the game's data directory, wherever the game was
    // started from.
    loadText(readParametersFile(resolveDataPath(fileName)));
}

void GameSpace::loadText(const std::string& text) {
    std::istringstream in(text);
    ParameterStore& store = newGlobalParameterStore();
    store.load(in);
    checkParameterRanges(store);
    loadLevels(in);
}

void GameSpace::loadLevels(std::istream& in) {
    int k = 0;
    for (;;) {
        const std::string line = readLevelLine(in);
        if (isComment(line)) continue;
        // The empty string read at the end of the text stops here too.
        if (!isFieldStart(line)) break;
        auto field = std::make_unique<GameField>();
        // Fields come in threes, one per skill: the fifth has k = 4 and becomes level 2 in
        // levels[1].
        field->levelNumber = k / 3 + 1;
        field->parse(in);
        levels[k % 3].push_back(field.release());
        ++k;
    }
}

void GameSpace::completeLevel() {
    currentLevel += 1;
    GameServices* services = gameServices();
    // With 10 levels, winning index 8 leads on to 9; winning index 9 gives 10 and ends the game.
    if (currentLevel < static_cast<int32_t>(levels[0].size())) {
        worldSound("endLevel");
        if (services) services->scheduleCommand(GameServices::nextLevelCommand, 100);
    } else {
        worldSound("endGame");
        if (services) services->scheduleCommand(GameServices::finishGameCommand, 100);
    }
}
