#include "shell/GameButtons.h"

#include "engine/OWindow.h"
#include "shell/GameLayout.h"
#include "ui/OButton.h"
#include "ui/PlaqueWords.h"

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

// The name a recording gives a click on each button, in the order of GameButtons::Id; the
// blank plaque is never clicked.
constexpr const char* kRecordedNames[GameButtons::count] = {
    "help", "down", "close", "new", nullptr, "new", "options", "scores", "moregames",
};

}  // namespace

const char* GameButtons::recordedName(Id id) {
    return id >= 0 && id < count ? kRecordedNames[id] : nullptr;
}

GameButtons::Id GameButtons::byRecordedName(const std::string& name) {
    // The first of two buttons of one name: the new-game button of the title strip.
    for (int i = 0; i < count; ++i)
        if (kRecordedNames[i] && name == kRecordedNames[i]) return Id(i);
    return none;
}

void GameButtons::make(OWindow* window) {
    for (int i = 0; i < count; ++i) {
        const Made& m = kButtons[i];
        auto* b = new OButton("", m.clip, m.normal, m.hover, m.pressed, false);
        if (m.sounds) b->setSounds("over", "over");
        writePlaqueWord(b, m.clip);
        buttons[size_t(i)] = b;
    }
    OButton* c = buttons[close];
    OButton* d = buttons[down];
    OButton* h = buttons[help];
    // The title strip's three sit side by side at its right end.
    using namespace gamelayout;
    c->moveTo(window->logicalWidth() - c->width - kTitleButtonGap, 0, c->z);
    d->moveTo(c->x - kTitleButtonGap - d->width, 0, d->z);
    h->moveTo(d->x - kTitleButtonGap - h->width, 0, h->z);
    const auto place = [this](Id id, Spot at) { buttons[id]->moveTo(at.x, at.y, buttons[id]->z); };
    place(newTop, kNewGameTop);
    place(newBottom, kNewGameBottom);
    place(scores, kScores);
    place(blank, kBlank);
    place(options, kOptions);
    place(moreGames, kMoreGames);
    for (OButton* b : buttons) window->addGraph(b);
}

GameButtons::Id GameButtons::which(const ControlEvent& event) const {
    for (int i = 0; i < count; ++i)
        if (buttons[size_t(i)] && isSender(event, buttons[size_t(i)])) return Id(i);
    return none;
}
