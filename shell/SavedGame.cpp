#include "shell/SavedGame.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/DataFile.h"

namespace {

// The C library's decimal reading: optional blanks and sign, then leading digits; no digits
// read as 0. Values beyond int are clamped instead of wrapping.
int readNumber(std::string_view field) {
    std::string text(field);
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void SavedGame::setPosition(int currentLevel, int scoreAtLevelStart, int livesLeft, bool gameOver) {
    levelIndex = gameOver ? 0 : currentLevel;
    levelStartScore = scoreAtLevelStart;
    lives = levelIndex == 0 ? 3 : livesLeft;
}

std::string SavedGame::encode() const {
    if (!autosave) return std::string();
    std::string out;
    for (int v : {skill, soundOn, directSoundOn, autosave, levelIndex, levelStartScore, lives}) {
        out += std::to_string(v);
        out += '\t';
    }
    return out;
}

void SavedGame::decode(std::string_view payload) {
    int* fields[] = {&skill,      &soundOn,         &directSoundOn, &autosave,
                     &levelIndex, &levelStartScore, &lives};
    size_t pos = 0;
    for (int* field : fields) {
        if (pos >= payload.size()) break;
        size_t tab = payload.find('\t', pos);
        size_t end = tab == std::string_view::npos ? payload.size() : tab;
        std::string_view text = payload.substr(pos, end - pos);
        if (!text.empty()) *field = readNumber(text);
        pos = end + 1;
    }
    for (int* flag : {&soundOn, &directSoundOn, &autosave}) *flag = *flag != 0 ? 1 : 0;
}

bool SavedGame::load(const std::string& path, std::string* problem) {
    if (problem) problem->clear();
    std::string payload;
    if (readDataFile(path, payload)) {
        if (!payload.empty()) {
            decode(payload);
            return true;
        }
        // The game's own empty file: the player switched autosave off.
        autosave = 0;
        return false;
    }
    // No file is a first run, and a file that cannot be read or fails its check is no saved
    // game either: both start a fresh game with the default settings, autosave on. Saving
    // moves such a file aside instead of overwriting it.
    if (problem) {
        const DataFileContent content = inspectDataFile(path);
        if (content.status != DataFileStatus::ok && content.read != FileReadStatus::missing)
            *problem = describeDataFile(content);
    }
    return false;
}

DataFileWrite SavedGame::save(const std::string& path) const {
    // A file that is there but does not read as a saved game (no permission, damaged, a
    // device, too large) is kept beside as state.dat.bad; if it cannot be moved, it stays as
    // it is and nothing is written.
    return writeDataFileKeepingOld(path, encode(), kDamagedSuffix, [](const DataFileContent& old) {
        return old.status != DataFileStatus::ok && old.read != FileReadStatus::missing;
    });
}

namespace {

// A file as the player's sentence names it: by its name; where it is goes to the log.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string SavedGame::describeUnreadable(const std::string& path, const std::string& problem) {
    if (problem.empty()) return std::string();
    return "The saved game " + nameOf(path) + " could not be read: it " + problem +
           ". A new game starts; the file will be kept as " + nameOf(path) + kDamagedSuffix + ".";
}

std::string SavedGame::describeWrite(const std::string& path, const DataFileWrite& write) {
    if (write.written) return std::string();
    const std::string reason = write.error != 0 ? std::strerror(write.error) : "unknown error";
    if (!write.oldProblem.empty() && write.keptAs.empty())
        return "The game was not saved: " + path + " " + write.oldProblem +
               " and could not be moved aside (" + reason + ").";
    return "The game was not saved: " + path + " could not be written (" + reason + ").";
}
