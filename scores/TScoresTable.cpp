#include "scores/TScoresTable.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/DataFile.h"
#include "engine/DataPath.h"

namespace {

// The C library's decimal reading of a score: optional blanks and sign, then leading digits;
// no digits read as 0. A number beyond int (only a foreign file holds one) is clamped.
int readScore(std::string_view field) {
    const std::string text(field);
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Splits a line into its four fields; false unless it has exactly three TABs.
bool splitLine(std::string_view line, int& score, TScoresTableRec& rec) {
    std::string_view fields[4];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return false;
        fields[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields[3] = line.substr(start);
    if (fields[3].find('\t') != std::string_view::npos) return false;
    rec.date = std::string(fields[0]);
    rec.name = std::string(fields[1]);
    rec.skill = std::string(fields[2]);
    score = readScore(fields[3]);
    return true;
}

// Calls `take` with every line of a payload, CRs dropped; a last line without LF counts.
template <class Take>
void forEachLine(std::string_view payload, Take take) {
    std::string line;
    for (size_t i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        if (c == '\n') {
            take(std::string_view(line));
            line.clear();
            continue;
        }
        if (c != '\r') line.push_back(c);
        if (i + 1 == payload.size()) take(std::string_view(line));
    }
}

// Whether a payload that passed the envelope's check is a score table: an empty one is, and
// one with text must hold at least one result line.
bool looksLikeTable(std::string_view payload) {
    if (payload.empty()) return true;
    bool any = false;
    forEachLine(payload, [&](std::string_view line) {
        int score;
        TScoresTableRec rec;
        if (splitLine(line, score, rec)) any = true;
    });
    return any;
}

}  // namespace

std::string TScoresTable::defaultPath() {
    return savedFilePath("table.dat");
}

std::string TScoresTable::slowPath() {
    return savedFilePath("table-slow.dat");
}

TScoresTable::FileState TScoresTable::loadTable(const std::string& path) {
    std::string text;
    if (!readDataFile(path, text)) {
        // Only a file that is not there is missing: one too large, unreadable or of another
        // kind still holds the player's results, and must not be written over.
        const DataFileContent content = inspectDataFile(path);
        return content.status == DataFileStatus::cannotOpen &&
                       content.read == FileReadStatus::missing
                   ? FileState::missing
                   : FileState::damaged;
    }
    if (!looksLikeTable(text)) return FileState::damaged;
    readPayload(text);
    return FileState::ok;
}

DataFileWrite TScoresTable::saveTable(const std::string& path) {
    // A table that cannot be read, for whatever reason, is kept beside as table.dat.bad for
    // the player to recover.
    return writeDataFileKeepingOld(path, payload(), ".bad", [](const DataFileContent& old) {
        if (old.status == DataFileStatus::ok) return !looksLikeTable(old.text);
        return old.status != DataFileStatus::cannotOpen || old.read != FileReadStatus::missing;
    });
}

namespace {

// A file as the player's sentence names it: by its name; where it is goes to the log.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What was found wrong with the table called `name`, as the start of a sentence.
std::string foundWrong(const std::string& name, const std::string& problem) {
    return "The score table " + name +
           (problem == "holds text of another kind" ? " is no score table"
                                                    : " could not be read: it " + problem);
}

}  // namespace

std::string TScoresTable::describeUnreadable(const std::string& path) {
    const DataFileContent content = inspectDataFile(path);
    if (content.status == DataFileStatus::cannotOpen && content.read == FileReadStatus::missing)
        return std::string();
    if (content.status == DataFileStatus::ok && looksLikeTable(content.text)) return std::string();
    const std::string name = nameOf(path);
    return foundWrong(name, describeDataFile(content)) + ". The next result keeps it as " + name +
           ".bad.";
}

std::string TScoresTable::describeWrite(const std::string& path, const DataFileWrite& write) {
    const std::string reason = write.error != 0 ? std::strerror(write.error) : "unknown error";
    const std::string name = nameOf(path);
    if (!write.oldProblem.empty()) {
        const std::string found = foundWrong(name, write.oldProblem);
        if (write.keptAs.empty())
            return found + ". It could not be moved aside (" + reason +
                   "): it is left as it is and the result is not stored.";
        if (!write.written)
            return found + ". It was kept as " + nameOf(write.keptAs) +
                   ", but no new table could be written (" + reason + ").";
        return found + ". It was kept as " + nameOf(write.keptAs) + " and a new table begun.";
    }
    if (!write.written)
        return "The score table " + name + " could not be written (" + reason +
               "); it is left as it was.";
    return std::string();
}

void TScoresTable::readPayload(std::string_view payload) {
    forEachLine(payload, [this](std::string_view line) {
        int score;
        TScoresTableRec rec;
        if (!splitLine(line, score, rec)) return;
        // The payload lists equal scores best first, so each goes in front of those read
        // before it: visiting from the best then lists them in the payload's order.
        records.emplace_hint(records.lower_bound(score), score, std::move(rec));
    });
}

std::string TScoresTable::payload() {
    for (auto& entry : counts) entry.second = 0;
    std::map<std::string, int> perSkill;
    std::string text;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const TScoresTableRec& rec = it->second;
        if (++counts[rec.name + rec.skill] > keptPerName) continue;
        int& inSkill = perSkill[rec.skill];
        if (inSkill >= keptPerSkill) continue;
        ++inSkill;
        text += rec.date;
        text += '\t';
        text += rec.name;
        text += '\t';
        text += rec.skill;
        text += '\t';
        text += std::to_string(it->first);
        text += '\n';
    }
    return text;
}

bool TScoresTable::addRecord(std::string_view line) {
    int score;
    TScoresTableRec rec;
    if (!splitLine(line, score, rec)) return false;
    records.emplace(score, std::move(rec));
    return true;
}

void TScoresTable::removeSkill(std::string_view skill) {
    std::erase_if(records, [skill](const auto& entry) { return entry.second.skill == skill; });
}

std::vector<std::pair<int, TScoresTableRec>> TScoresTable::bestOfSkill(std::string_view skill,
                                                                       size_t limit) const {
    std::vector<std::pair<int, TScoresTableRec>> best;
    for (auto it = records.rbegin(); it != records.rend() && best.size() < limit; ++it)
        if (it->second.skill == skill) best.emplace_back(it->first, it->second);
    return best;
}
