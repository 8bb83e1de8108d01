#pragma once
// The question the options window asks before a new skill throws away a game under way: it
// names the skill and what is lost (the level reached and the points). Yes starts the new
// game at that skill; No keeps the old skill and the game goes on.

#include <string>

#include "ui/Wndyesno.h"

class OWndSkillChange : public OWndYesNo {
  public:
    // The question's logical size.
    static constexpr int width = 360, height = 170;

    // Over `owner` (the options window): a new game at `skillName` loses level `level`
    // (counted from 1) and `points`.
    OWndSkillChange(OWindow* owner, std::string skillName, int level, int points);

    // Yes (focused) and No, and the question in three lines.
    void buildContent() override;

    std::string skillName;
    int level = 1;
    int points = 0;
};
