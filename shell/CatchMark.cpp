#include "shell/CatchMark.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "shell/GameLayout.h"
#include "shell/MarkClip.h"
#include "world/GameField.h"

namespace {

// The burst stands this far above the top of the monster's sprite (never above the play
// area), a little nearer than the monster.
constexpr int kAboveSprite = 4;
constexpr double kInFrontOfCatcher = 10;

}  // namespace

CatchMark::CatchMark(OWindow* w) : window(w) {}

CatchMark::~CatchMark() {
    if (burst && isLiveGraph(burst)) burst->release();
    burst = nullptr;
}

bool CatchMark::follow(const GameField* field, const Grubler* hero) {
    if (!field || !hero || !hero->dead) {
        catcher = nullptr;
        if (!burst || !isLiveGraph(burst) || !burst->visible) return false;
        burst->setVisible(false);
        return true;
    }
    // The monster that caught him is the one he touched: the nearest of his floor. It is
    // looked up among the level's monsters every time, so one that left is never read.
    const Monster* nearest = nullptr;
    long best = LONG_MAX;
    bool stillThere = false;
    for (const Monster* m : field->monsters) {
        if (!m) continue;
        if (m == catcher) stillThere = true;
        const long dx = m->centreX - hero->centreX, dy = m->centreY - hero->centreY;
        const long d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = m;
        }
    }
    if (!stillThere) catcher = nearest;
    if (!catcher || !catcher->clip.exists()) return false;
    if (!burst || !isLiveGraph(burst)) {
        burst = loadMarkClip(window, "CLP\\CatchMark.clp", 0);
        if (!burst) return false;
    }
    const double x = catcher->centreX - burst->width / 2;
    const double y =
        std::max<double>(gamelayout::kPlayTop, catcher->clip.y - burst->height - kAboveSprite);
    const double z = catcher->clip.z - kInFrontOfCatcher;
    if (burst->visible && burst->x == x && burst->y == y && burst->z == z) return false;
    burst->moveTo(x, y, z);
    burst->setVisible(true);
    return true;
}
