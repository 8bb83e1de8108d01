#pragma once
// The score table: the best results of every skill, kept in table.dat beside the saved game,
// one line per result (date TAB name TAB skill TAB score LF) inside the enciphered envelope
// of the game's data files.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/DataFile.h"
#include "scores/TScoresTableRec.h"

class TScoresTable {
  public:
    // How table.dat turned out when it was read.
    enum class FileState {
        missing,  // no file yet: the first result creates it
        ok,       // read whole (it may hold no results)
        damaged   // unreadable, too large, no regular file, failing its check, or holding
                  // text that is no score table
    };

    // Results a name keeps per skill in the file, and results a skill keeps in all: the
    // score window shows ten, so a hundred fill it many times over while the file stays
    // a few kilobytes however long the game is played.
    static constexpr int keptPerName = 10;
    static constexpr int keptPerSkill = 100;

    // An empty table.
    TScoresTable() = default;

    // Where the game keeps its score table: table.dat in the folder of the saved game.
    static std::string defaultPath();
    // Where the results of games played at a slower pace are kept, apart from the others:
    // table-slow.dat beside table.dat, of the same form.
    static std::string slowPath();

    // Adds the results of the file at `path`. A missing or damaged file adds nothing.
    FileState loadTable(const std::string& path);
    // Writes the best results (keptPerName per name and skill, keptPerSkill per skill) to
    // `path`, replacing the old file. An old file that does not read as a score table (for
    // any reason) is first kept as `path`.bad, so the player can still recover it; when it
    // cannot be moved, nothing is written and it stays as it is.
    DataFileWrite saveTable(const std::string& path);
    // The sentence that tells the player what became of the table at `path` when saveTable
    // gave `write`, or "" when all went as usual.
    static std::string describeWrite(const std::string& path, const DataFileWrite& write);
    // The sentence that tells the player that the table at `path` could not be read and is
    // kept until the next result sets it aside, or "" when it is missing or reads as a table.
    static std::string describeUnreadable(const std::string& path);
    // Adds the results of a payload: lines with exactly three TABs, CRs dropped; other lines
    // are ignored. Results of equal score keep the order the payload lists them in.
    void readPayload(std::string_view payload);
    // The payload saveTable writes: the kept results from the best down.
    std::string payload();
    // Adds one result written as a payload line without its LF ("date\tname\tskill\tscore").
    // It is listed before earlier results of the same score. False (nothing added) when the
    // line does not have exactly three TABs.
    bool addRecord(std::string_view line);
    // Deletes every result of the skill (its text, "1" to "3"); the others keep their order.
    void removeSkill(std::string_view skill);

    // The results of one skill from the best down, at most `limit` of them.
    std::vector<std::pair<int, TScoresTableRec>> bestOfSkill(std::string_view skill,
                                                             size_t limit) const;

    // --- Fields ---------------------------------------------------------------------------
    // Ascending by score; visiting from the end gives the best first and, among equal
    // scores, the one listed first.
    std::multimap<int, TScoresTableRec> records;
    // Per name-and-skill counters used while writing.
    std::map<std::string, int> counts;
};
