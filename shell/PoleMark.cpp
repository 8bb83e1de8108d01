/*
 * Decides from the cell the hero stands in which of two clips is on screen and where. follow()
 * turns that cell into a shown flag and a point for each mark; place() then loads, moves, shows or
 * hides the clip and reports whether anything changed. A stored clip is touched only after
 * isLiveGraph confirms it still exists.
 */
#include "shell/PoleMark.h"

#include "actors/Grubler.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "shell/MarkClip.h"
#include "world/Cell.h"
#include "world/Depths.h"
#include "world/GameField.h"

namespace {

// The up mark stands above the hero's head, the down mark under the walkway of his floor.
constexpr int kAboveWalkway = 66, kBelowWalkway = 22;

}  // namespace

PoleMark::PoleMark(OWindow* w) : window(w) {}

PoleMark::~PoleMark() {
    for (OClip*& m : marks) {
        if (m && isLiveGraph(m)) m->release();
        m = nullptr;
    }
}

bool PoleMark::place(int i, bool shown, double x, double y, double z) {
    OClip*& m = marks[i];
    if (!shown) {
        if (!m || !isLiveGraph(m) || !m->visible) return false;
        m->setVisible(false);
        return true;
    }
    // Loaded at first need, and again once the old clip is gone; a failed load reports no change
    // and is retried at the next call.
    if (!m || !isLiveGraph(m)) {
        m = loadMarkClip(window, "CLP\\PoleMark.clp", i);
        if (!m) return false;
    }
    if (m->visible && m->x == x && m->y == y && m->z == z) return false;
    m->moveTo(x, y, z);
    m->setVisible(true);
    return true;
}

bool PoleMark::follow(const GameField* field, const Grubler* hero) {
    const Cell* cell =
        field && hero && !hero->isOnStairs() ? field->cellAt(hero->floor, hero->position) : nullptr;
    const bool up = cell && cell->hasUpStaircase();
    const bool down = cell && cell->hasDownStaircase();
    const double x = field && hero ? field->cellX(hero->position) : 0;
    const double walkway = field && hero ? field->cellY(hero->floor) : 0;
    // In front of everything of the hero's floor.
    const double z = field && hero ? field->depthBase(hero->floor) + depths::kPoleMark : 0;
    bool changed = place(0, up, x, walkway - kAboveWalkway, z);
    // place() comes before || so the down mark is updated even when the up mark changed.
    changed = place(1, down, x, walkway + kBelowWalkway, z) || changed;
    return changed;
}
