#include "ui/PlaqueWords.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/OWindow.h"
#include "engine/Words.h"
#include "ui/OButton.h"
#include "ui/Otext.h"

namespace {

// Each picture's word stands in the middle of its plaque (tools/artgen draws the plaques:
// where a dialog button keeps room below or beside its plaque, the middle moves with it).
// The widths leave the plaque's rounded ends clear.
constexpr PlaqueWord kWords[] = {
    // The game window's title strip and bottom panel.
    {"CLP\\BtnNew.clp", N_("New game"), 10, 30.5, 7, 54, false},
    {"CLP\\BtnNew2.clp", N_("New Game"), 15, 54.5, 17, 98, false},
    {"CLP\\BtnTop10.clp", N_("Top 10"), 15, 54.5, 17, 98, false},
    {"CLP\\BtnSetup.clp", N_("Options"), 14, 38.5, 17, 68, false},
    {"CLP\\btMoreGames.clp", N_("More Games"), 13, 48.5, 17, 88, false},
    // The dialogs' buttons: 8 pixels of room below each plaque, and beside the score
    // window's end buttons.
    {"CLP\\btOk.clp", N_("OK"), 16, 35.5, 15, 62, false},
    {"CLP\\btCancel.clp", N_("Cancel"), 15, 54.5, 15, 98, false},
    {"CLP\\btPlay.clp", N_("Play"), 16, 49.5, 15, 88, false},
    {"CLP\\btKeys.clp", N_("Keys"), 16, 49.5, 15, 88, false},
    {"CLP\\btBack.clp", N_("Back"), 16, 49.5, 15, 88, false},
    {"CLP\\btYes.clp", N_("Yes"), 16, 44.5, 15, 78, false},
    {"CLP\\btNo.clp", N_("No"), 16, 44.5, 15, 78, false},
    {"CLP\\btClose2.clp", N_("Close"), 14, 46.5, 14, 70, false},
    {"CLP\\btClear.clp", N_("Clear"), 14, 39.5, 14, 70, false},
    {"CLP\\btPublish.clp", N_("Publish"), 14, 47.5, 14, 86, false},
    // The headings (lbOptions and lbHelp start 2 pixels down; lbTop keeps its lower half for
    // the skill the score window writes there).
    {"CLP\\lbOptions.clp", N_("Options"), 20, 89.5, 17, 160, true},
    {"CLP\\lbSkills.clp", N_("Skill level"), 16, 74.5, 13, 134, true},
    {"CLP\\lbHelp.clp", N_("How to play"), 17, 109.5, 14, 200, true},
    {"CLP\\lbTop.clp", N_("Top 10"), 17, 89.5, 12, 160, true},
};

bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

}  // namespace

const PlaqueWord* plaqueWordOf(const char* clip) {
    if (!clip) return nullptr;
    for (const PlaqueWord& w : kWords)
        if (sameName(w.clip, clip)) return &w;
    return nullptr;
}

void writePlaqueWord(OButton* button, const char* clip) {
    const PlaqueWord* w = plaqueWordOf(clip);
    if (!button || !w) return;
    button->setText(tr(w->word));
    button->placeLabel(w->cx, w->cy, w->maxWidth, w->size,
                       w->heading ? plaqueHeadingInk : plaqueInk,
                       w->heading ? plaqueHeadingInk : plaqueHoverInk);
}

OText* addPlaqueWord(OWindow* window, const char* clip, double x, double y) {
    const PlaqueWord* w = plaqueWordOf(clip);
    if (!window || !w) return nullptr;
    auto* text = new OText(tr(w->word));
    FontRecord font;
    font.height = -w->size;
    font.weight = 700;
    font.colour = w->heading ? plaqueHeadingInk : plaqueInk;
    text->setFont(font);
    text->setOutline(w->heading ? 2 : 1, text->outlineColour);
    window->addGraph(text);  // measured in the window's font from here on
    text->shrinkToWidth(w->maxWidth);
    // In front of the picture, which stands at depth 0.
    text->moveTo(std::round(x + w->cx - text->width / 2), std::round(y + w->cy - text->height / 2),
                 -2);
    return text;
}
