#pragma once
// What the name entry does with a finished game's result: cleans the typed name, offers a
// default one and adds the result to the score table.

#include <optional>
#include <string>
#include <string_view>

#include "scores/TScoresTableRec.h"

class TScoresTable;

// A result as it went into the table: the score window marks it in its list.
struct StoredResult {
    int score = 0;
    TScoresTableRec record;
};

// The longest name the table keeps, in characters.
constexpr size_t maxNameLength = 50;
// The name of a player who gave none.
inline constexpr const char* anonymousName = "Anonymous";

// The name as the table keeps it: control characters (TAB, CR, LF and the rest, which would
// break table.dat's lines) removed, leading and trailing blanks dropped, at most
// maxNameLength characters; nothing left gives "Anonymous".
std::string cleanPlayerName(std::string_view typed);

// The last name entered in this run, "" until the first; the next name entry offers it.
std::string& lastNameEntered();

// The name entry's default: the last name entered, else the name of the best result of
// the skill (0 to 2) in the table, else "Anonymous".
std::string defaultPlayerName(const TScoresTable& table, int skill);

// The date as the table writes it: year-month-day without zero padding ("2002-3-30").
std::string dateText(int year, int month, int day);

// Adds a result (the name as typed, skill 0 to 2) with the date to the table at `path` and
// remembers the cleaned name as the last one entered. An old table that cannot be read is kept
// aside first; the player is told when that happens or when the result cannot be stored.
// Returns the result as stored.
StoredResult storeResult(const std::string& path, std::string_view typedName, int skill, int score,
                         const std::string& date);

// The result the last name entry of this run stored, if any, until the score window that
// shows it has taken it.
std::optional<StoredResult>& lastStoredResult();
