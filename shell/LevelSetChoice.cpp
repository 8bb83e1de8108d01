/*
 * Turns a chosen folder into loaded levels. Function-local statics hold the choice, the pack in
 * play and the shipped save directory; choosing only records a folder, and the levels change when
 * loadChosenLevels runs. It empties the space, fills it from Params.dat alone or with the pack's
 * levels, and goes back to the shipped set if the pack throws. Recordings are stamped with, and
 * compared to, the pack in play rather than the chosen folder.
 */
#include "shell/LevelSetChoice.h"

#include <memory>
#include <utility>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Words.h"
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

// The first call fixes the value, so it has to come before a pack's folder is set as the save
// directory. The flag is separate because the directory itself may be empty.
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
        // The lists hold raw pointers, so the fields are deleted before the lists are cleared.
        for (GameField* field : list) delete field;
        list.clear();
    }
    space.currentLevel = 0;
    if (chosenFolder().empty()) {
        space.load("Params.dat");
        setSaveDirectory(shippedSaves());
        return;
    }
    // Read outside the try, so a failure here reaches the caller instead of counting as the
    // pack's.
    const std::string text = readParametersFile(resolveDataPath("Params.dat"));
    try {
        // The pack's fields are built once to check them, which needs the parameters.
        GameSpace parameters;
        parameters.loadText(parameterPart(text));
        auto pack = std::make_unique<LevelPack>(readLevelPack(chosenFolder()));
        loadLevelPack(space, text, *pack);
        // Stored only once loading has succeeded; after a failure playedLevelPack() stays null.
        played() = std::move(pack);
    } catch (const GameFieldException& e) {
        levelPackProblem() = e.message();
        // Forgetting the folder keeps the next load from trying the same pack again.
        chosenFolder().clear();
        space.loadText(text);
        setSaveDirectory(shippedSaves());
        return;
    }
    // With an empty shipped directory the save directory is left alone, even for a pack.
    if (!shippedSaves().empty()) setSaveDirectory(played()->folder);
}

const LevelPack* playedLevelPack() {
    return played().get();
}

std::string& levelPackProblem() {
    static std::string problem;
    return problem;
}

void stampLevelPack(Recording& recording) {
    const LevelPack* pack = playedLevelPack();
    recording.packHash = pack ? pack->hash : "";
    recording.packName = pack ? pack->title : "";
}

namespace {
// The sentence with "%1" and "%2" replaced by the names of the packs.
std::string withPacks(const char* sentence, const std::string& first,
                      const std::string& second = "") {
    std::string text = tr(sentence);
    for (const auto& [mark, name] : {std::pair{"%1", &first}, std::pair{"%2", &second}})
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, *name);
    return text;
}
}  // namespace

std::string levelPackMismatch(const Recording& recording) {
    const LevelPack* pack = playedLevelPack();
    if (recording.packHash.empty()) {
        if (!pack) return "";
        return withPacks(
            N_("The recording was made on the game's own levels, not on the level pack \"%1\""),
            pack->title);
    }
    if (!pack)
        return withPacks(N_("The recording was made on the level pack \"%1\"; play it with "
                            "--levels and that pack"),
                         recording.packName);
    // Titles are compared before hashes, so an equal title with another hash means a changed pack.
    if (pack->title != recording.packName)
        return withPacks(N_("The recording was made on the level pack \"%1\", not on \"%2\""),
                         recording.packName, pack->title);
    if (pack->hash != recording.packHash)
        return withPacks(
            N_("The levels of the pack \"%1\" have changed since the recording was made"),
            pack->title);
    return "";
}
