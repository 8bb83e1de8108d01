#include "shell/OWndSkillChange.h"

#include <utility>

OWndSkillChange::OWndSkillChange(OWindow* owner, std::string skill, int lvl, int pts)
    : OWndYesNo(owner), skillName(std::move(skill)), level(lvl), points(pts) {}

void OWndSkillChange::buildContent() {
    const std::string lost = points > 0 ? "Level " + std::to_string(level) + " and its " +
                                              std::to_string(points) + " points"
                                        : "Level " + std::to_string(level);
    askQuestion("CLP\\btYes.clp", "CLP\\btNo.clp", 16,
                {"Start a new game at " + skillName + "?", lost, "will be lost."});
}
