#pragma once
// One result in the score table: the day it was entered, who played and at which skill.

#include <string>

struct TScoresTableRec {
    std::string date;   // "year-month-day" without zero padding, e.g. "2002-3-30"
    std::string name;   // the player's name as stored, never empty when the game entered it
    std::string skill;  // the skill plus one as text: "1" Novice, "2" Expert, "3" Master

    bool operator==(const TScoresTableRec&) const = default;
};
