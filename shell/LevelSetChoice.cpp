#include "shell/LevelSetChoice.h"

#include <memory>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"

namespace {

std::string& chosenFolder() {
    static std::string folder;
    return folder;
}

std::unique_ptr<LevelPack>& played() {
    static std::unique_ptr<LevelPack> pack;
    return pack;
}

std::string& shippedSaves() {
    static std::string dir;
    static bool known = false;
    if (!known) {
        dir = saveDirectory();
        known = true;
    }
    return dir;
}

}  // namespace

void chooseLevelPack(const std::string& folder) {
    chosenFolder() = folder;
}

const std::string& chosenLevelPack() {
    return chosenFolder();
}

const std::string& shippedSaveDirectory() {
    return shippedSaves();
}

void loadChosenLevels(GameSpace& space) {
    shippedSaves();
    played().reset();
    // A set chosen again over a loaded one replaces it.
    for (auto& list : space.levels) {
        for (GameField* field : list) delete field;
        list.clear();
    }
    space.currentLevel = 0;
    if (chosenFolder().empty()) {
        space.load("Params.dat");
        setSaveDirectory(shippedSaves());
        return;
    }
    std::string text;
    if (!readDataFile(resolveDataPath("Params.dat"), text))
        throw GameFieldException("Parameters file read error");
    try {
        // The pack's fields are built once to check them, which needs the parameters.
        GameSpace parameters;
        parameters.loadText(parameterPart(text));
        auto pack = std::make_unique<LevelPack>(readLevelPack(chosenFolder()));
        loadLevelPack(space, text, *pack);
        played() = std::move(pack);
    } catch (const GameFieldException& e) {
        levelPackProblem() = e.message();
        chosenFolder().clear();
        space.loadText(text);
        setSaveDirectory(shippedSaves());
        return;
    }
    if (!shippedSaves().empty()) setSaveDirectory(played()->folder);
}

const LevelPack* playedLevelPack() {
    return played().get();
}

std::string& levelPackProblem() {
    static std::string problem;
    return problem;
}
