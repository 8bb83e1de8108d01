/*
 * Turns a typed name and a score into a table record and writes the table back to disk. Cleaning
 * comes first, and the cleaned name is used both for the record and as the next default. The last
 * name and last result live in function-local statics that callers read and change through the
 * returned references.
 */
#include "scores/ResultEntry.h"

#include <filesystem>

#include "engine/PlayerNotice.h"
#include "scores/TScoresTable.h"

namespace {

// Blanks as the table sees them: space and the no-break space of CP1252.
bool isBlank(unsigned char c) {
    return c == ' ' || c == 0xA0;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

std::string cleanPlayerName(std::string_view typed) {
    std::string name;
    for (const char ch : typed) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isControl(c)) continue;
        if (name.empty() && isBlank(c)) continue;
        name.push_back(ch);
    }
    // Cut before the trailing blanks go, since the cut can expose one: 49 letters, a space and
    // more letters end as 49 letters.
    if (name.size() > maxNameLength) name.resize(maxNameLength);
    while (!name.empty() && isBlank(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name.empty() ? std::string(anonymousName) : name;
}

std::string& lastNameEntered() {
    static std::string name;
    return name;
}

std::string defaultPlayerName(const TScoresTable& table, int skill) {
    if (!lastNameEntered().empty()) return lastNameEntered();
    // Skills count from 0 here but are stored as text from "1", so skill 2 is looked up as "3".
    const auto best = table.bestOfSkill(std::to_string(skill + 1), 1);
    // A name from a foreign file is offered the way it would be stored.
    return best.empty() ? std::string(anonymousName) : cleanPlayerName(best.front().second.name);
}

std::string dateText(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

StoredResult storeResult(const std::string& path, std::string_view typedName, int skill, int score,
                         const std::string& date) {
    const std::string name = cleanPlayerName(typedName);
    lastNameEntered() = name;
    TScoresTable table;
    // The save rewrites the whole file from memory, so the earlier results must be loaded first.
    table.loadTable(path);
    table.addRecord(date + "\t" + name + "\t" + std::to_string(skill + 1) + "\t" +
                    std::to_string(score));
    const std::string told = TScoresTable::describeWrite(path, table.saveTable(path));
    if (!told.empty()) tellPlayer(told, std::filesystem::path(path).parent_path().string());
    return StoredResult{score, TScoresTableRec{date, name, std::to_string(skill + 1)}};
}

std::optional<StoredResult>& lastStoredResult() {
    static std::optional<StoredResult> result;
    return result;
}
