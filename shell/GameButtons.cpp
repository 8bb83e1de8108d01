/*
 * Builds the game window's buttons from one table and maps a command's sender back to its place in
 * that table. make() needs a window whose logicalWidth is already set, because the title strip is
 * laid out from it. which() compares against the pointers make() stored, so it answers none before
 * make() has run and after forget().
 */
#include "shell/GameButtons.h"

#include "engine/OWindow.h"
#include "ui/OButton.h"

namespace {

struct Made {
    const char* clip;
    int normal, hover, pressed;
    bool sounds;
};

// Clip and look frames of each button, in the order of GameButtons::Id.
constexpr Made kButtons[GameButtons::count] = {
    {"CLP\\bthelp.clp", 0, 1, 2, true},      {"CLP\\btdown.clp", 0, 1, 2, true},
    {"CLP\\btclose.clp", 0, 1, 2, true},     {"CLP\\BtnNew.clp", 0, 1, 2, true},
    {"CLP\\btEmpty.clp", 0, 0, 0, false},    {"CLP\\BtnNew2.clp", 0, 1, 2, true},
    {"CLP\\BtnSetup.clp", 0, 1, 2, true},    {"CLP\\BtnTop10.clp", 0, 1, 2, true},
    {"CLP\\btMoreGames.clp", 0, 1, 2, true},
};

}  // namespace

void GameButtons::make(OWindow* window) {
    for (int i = 0; i < count; ++i) {
        const Made& m = kButtons[i];
        // The table index is also the Id, so a row moved in kButtons without the enum gives a
        // button another one's picture.
        auto* b = new OButton("", m.clip, m.normal, m.hover, m.pressed, false);
        if (m.sounds) b->setSounds("over", "over");
        buttons[size_t(i)] = b;
    }
    OButton* c = buttons[close];
    OButton* d = buttons[down];
    OButton* h = buttons[help];
    // The title strip's three sit side by side at its right end, two pixels apart.
    c->moveTo(window->logicalWidth - c->width - 2, 0, c->z);
    // Works from right to left, since each x comes from the neighbour just moved: at width 800
    // with buttons 20 wide, 778, 756, 734.
    d->moveTo(c->x - 2 - d->width, 0, d->z);
    h->moveTo(d->x - 2 - h->width, 0, h->z);
    buttons[newTop]->moveTo(9, 3, buttons[newTop]->z);
    buttons[newBottom]->moveTo(59, 506, buttons[newBottom]->z);
    buttons[scores]->moveTo(176, 506, buttons[scores]->z);
    buttons[blank]->moveTo(59, 547, buttons[blank]->z);
    buttons[options]->moveTo(110, 547, buttons[options]->z);
    buttons[moreGames]->moveTo(192, 547, buttons[moreGames]->z);
    for (OButton* b : buttons) window->addGraph(b);
}

GameButtons::Id GameButtons::which(const void* source) const {
    for (int i = 0; i < count; ++i)
        if (buttons[size_t(i)] && isSender(source, buttons[size_t(i)])) return Id(i);
    return none;
}
