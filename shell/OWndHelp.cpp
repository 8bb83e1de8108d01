#include "shell/OWndHelp.h"

#include "engine/OClip.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/Olongtext.h"
#include "world/ClipLibrary.h"

namespace {

// A still picture of the page: a copy of a clip of the library, stopped on one frame.
struct Picture {
    const char* clip;
    int x, y, frame;
};

constexpr Picture kPictures[] = {
    {"Grubler", 365, 35, 22},
    {"SimpleMonster1", -15, 265, 0},
    {"SimpleMonster2", 30, 265, 31},
    {"SimpleMonster3", 75, 265, 37},
    {"MutableMonster1", -15, 328, 0},
    {"MutableMonster2", 30, 328, 1},
    {"MutableMonster3", 75, 328, 0},
    {"Ghost", 690, 360, 9},
    {"UnvulnerableMonster", 25, 400, 29},
    {"Sandwich", 440, 473, 0},
    {"Cup", 500, 455, 0},
    {"Heart", 565, 475, 0},
    {"Diamond", 600, 475, 0},
};

}  // namespace

void OWndHelp::buildContent() {
    const double W = logicalWidth, H = logicalHeight;
    auto* play = makeDialogButton("CLP\\btPlay.clp");
    play->moveTo(W - play->width - 10, H - play->height - 1, play->z);
    addGraph(play);
    secondButton = play;

    addDialogHeading(this, "CLP\\lbHelp.clp", 4);

    for (const Picture& p : kPictures) {
        OClip* prototype = clipByName(p.clip);
        auto* still = prototype ? static_cast<OClip*>(prototype->clone()) : nullptr;
        if (!still) continue;
        still->moveTo(p.x, p.y, still->z);
        still->playToFrameAndStop(p.frame, true);
        addGraph(still);
    }

    OLongText text(this);
    text.x = text.left = 10;
    text.y = 32;
    text.right = 770;
    text.alignment = OLongText::alignLeft;
    text.height = 16;
    text.colour = 0;
    auto line = [&text](const char* paragraph) { text.addParagraph(paragraph); };
    // An empty line between paragraphs is half a line high, so the whole page fits above
    // the bottom edge.
    auto gap = [&text] {
        const int height = text.height;
        text.height = height / 2;
        text.addParagraph(" ");
        text.height = height;
    };
    auto place = [&text](int alignment, int height, int left, int right) {
        text.alignment = alignment;
        text.height = height;
        if (left >= 0) text.x = text.left = left;
        if (right >= 0) text.right = right;
    };
    line("Go through all the levels burying monsters");
    line("and collecting various widgets.");
    line("Please use the Arrow Keys to move the grubler.");
    line("Use the <D> or <Ctrl> Keys to dig a hole.");
    line("Use the <F> or <Space> Keys to fill up holes.");
    gap();
    line(
        "In the left bottom corner there is a strength meter. Its value affects how fast Grubler "
        "can dig a hole in the floor. At full strength, Grubler will do it in just three "
        "strokes, it will take longer when he gets tired. The strength falls as time goes on, "
        "even if Grubler is just walking around doing nothing. ");
    line(
        "When the hole is completely digged, a monster will fall into it and hang to the edge "
        "for a few seconds. If Grubler manages to bury it during this time, the monster will "
        "fall. If not, the monster will jump out and the hole will be undone. While a monster "
        "is in the hole, another one can safely come over its head.");
    line(
        "If a hole is not completely digged, this spot becomes a barrier for all monsters and "
        "Grubler - they cannot cross it.");
    line(
        "The holes can be made anywhere, except on the lowest floor and over the climbing "
        "poles.");
    place(OLongText::alignCentre, 30, -1, -1);
    line("Monsters");
    place(OLongText::alignLeft, 16, 160, -1);
    line(
        "Simple monster - the slowest and least smart of them all.  A green one will die after "
        "one-floor fall, a yellow one will need to go down two floors, and a red monster - no "
        "less than three.");
    gap();
    place(OLongText::alignLeft, 16, -1, 685);
    line(
        "Dwarf - rather fast and clever. They go in the three color varieties, exactly like the "
        "simple monsters above. They can be killed in a few tries - falling just one floor down "
        "will turn a red monster into a yellow one, and so on. When killed, leaves a ghost "
        "after itself.");
    place(OLongText::alignLeft, 16, 320, 700);
    line(
        "Ghost - safe by itself. Grubler gets a lot of points and strength if catches one. "
        "However it will give extra power to a dwarf too.");
    gap();
    place(OLongText::alignLeft, 16, 160, 770);
    line("Fire monster - the most dangerous and smart. Immortal.");
    gap();
    place(OLongText::alignCentre, 30, 10, -1);
    line("Widgets");
    place(OLongText::alignLeft, 16, 200, -1);
    gap();
    line("Sandwich - slightly increases strength.");
    line("Coffee - significantly increases strength.");
    line("Heart - gets an extra life.");
    line("Star - all stars on a level must be collected for the level to be completed.");

    setFocus(play);
}
