/*
 * Words the three-line warning shown before a new skill ends a game, filling translated templates
 * with the values the constructor stored.
 */
#include "shell/OWndSkillChange.h"

#include <utility>

#include "engine/Words.h"

OWndSkillChange::OWndSkillChange(OWindow* owner, std::string skill, int lvl, int pts)
    : OWndYesNo(owner), skillName(std::move(skill)), level(lvl), points(pts) {}

void OWndSkillChange::buildContent() {
    auto put = [](std::string text, const char* mark, const std::string& value) {
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, std::string(mark).size(), value);
        return text;
    };
    // Level 3 with 250 points gives "Level 3 and its 250 points"; with 0 points it is just "Level
    // 3".
    const std::string lost =
        points > 0 ? put(put(tr("Level %1 and its %2 points"), "%1", std::to_string(level)), "%2",
                         std::to_string(points))
                   : tr("Level %d", level);
    askQuestion("CLP\\btYes.clp", "CLP\\btNo.clp", 16,
                {put(tr("Start a new game at %1?"), "%1", skillName), lost, N_("will be lost.")});
}
