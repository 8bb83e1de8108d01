/*
 * Builds a two-page dialog whose pages are both made at the start and switched by visibility.
 * buildContent adds the Play button and the heading, which belong to neither page list, then files
 * the pictures and text added after them as page 0. buildKeysPage files its table as page 1 in the
 * same way. showPage shows one list, hides the other and swaps the two switch buttons. The lists
 * hold raw pointers, so closeContents empties them before the base class closes.
 */
#include "shell/OWndHelp.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/Words.h"
#include "shell/KeyBindings.h"
#include "shell/Settings.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/Olongtext.h"
#include "ui/Otext.h"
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

// The keys page: what the player does, with the keyboard and with a gamepad. The keys of
// the actions the player can choose keys for are read from the settings when the page opens.
struct KeyRow {
    const char* action;
    std::optional<KeyAction> chosen;  // whose keys the settings hold
    const char* keys;                 // otherwise
    const char* pad;
};

// Rows with a KeyAction leave the key text empty, because keysOf supplies it from the settings.
// Rows with nullopt print their fixed key name.
const KeyRow kKeyRows[] = {
    {N_("Walk left"), KeyAction::walkLeft, "", N_("D-pad or left stick")},
    {N_("Walk right"), KeyAction::walkRight, "", N_("D-pad or left stick")},
    {N_("Climb a pole up"), KeyAction::climbUp, "", N_("D-pad or left stick")},
    {N_("Climb a pole down"), KeyAction::climbDown, "", N_("D-pad or left stick")},
    {N_("Dig a hole"), KeyAction::dig, "", N_("A or X")},
    {N_("Fill a hole"), KeyAction::fill, "", "B"},
    {N_("Pause and go on"), KeyAction::pause, "", "Start"},
    {N_("New game"), std::nullopt, "F2", "Back"},
    {N_("This help"), std::nullopt, "F1", ""},
    {N_("Full screen and back"), KeyAction::fullScreen, "", ""},
    {N_("In a dialog: choose a button"), std::nullopt, "Tab", N_("D-pad or left stick")},
    {N_("In a dialog: press it"), std::nullopt, "Enter", N_("A or Start")},
    {N_("In a dialog: close it"), std::nullopt, "Esc", N_("B or Back")},
};
constexpr const char* kKeyboardHeading = N_("Keyboard");
constexpr const char* kPadHeading = N_("Gamepad");
constexpr const char* kOr = N_(" or ");
constexpr const char* kKeysTitle = N_("Keys and gamepad");
constexpr const char* kKeysNote =
    N_("A key of walking, climbing, digging or filling also starts a level and goes on after a "
       "pause. Options > Keys chooses other keys.");

// The keys the player has for an action, as the Keys page names them ("D or Ctrl").
std::string keysOf(KeyAction action) {
    const KeyBindings& keys = Settings::current().keys;
    std::string out;
    for (int slot = 0; slot < KeyBindings::kKeysPerAction; ++slot) {
        const std::string name = KeyBindings::keyLabel(keys.key(action, slot));
        // An empty name is skipped together with its separator: "D" and "" give "D", and two empty
        // slots give an empty string.
        if (name.empty()) continue;
        out += (out.empty() ? "" : tr(kOr)) + name;
    }
    return out;
}

constexpr int kColumns[3] = {40, 330, 560};
constexpr int kTableTop = 100, kRowStep = 29;
// The two pairs use opposite byte orders and cannot be exchanged: 0x1e3a6a has red 0x6a as text
// ink, but would have red 0x1e as a bitmap colour.
constexpr uint32_t kInk = 0x000000, kHeadInk = 0x1e3a6a;  // 0x00BBGGRR
constexpr uint32_t kStripe = 0x8a7e74, kRule = 0x463424;  // 0x00RRGGBB

OBitmap* block(int w, int h, uint32_t colour) {
    auto* b = new OBitmap();
    b->create(w, h, 24, 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) b->setPixel(px, py, colour);
    // The key is the complement of the fill, 0x463424 giving 0xb9cbdb, so no pixel of the block
    // matches it and drops out as transparent.
    b->colourKey = int32_t(colour ^ 0xffffff);
    return b;
}

}  // namespace

void OWndHelp::buildContent() {
    const double W = logicalWidth(), H = logicalHeight();
    auto* play = makeDialogButton("CLP\\btPlay.clp");
    play->moveTo(W - play->width - 10, H - play->height - 1, play->z);
    addGraph(play);
    secondButton = play;

    addDialogHeading(this, "CLP\\lbHelp.clp", 4);
    // Objects added before this index, the Play button and the heading, stay visible on both
    // pages.
    const size_t firstOfPage = objects().size();

    for (const Picture& p : kPictures) {
        OClip* prototype = clipByName(p.clip);
        // A clone is placed and stopped, so the library's own clip keeps its position and frame. A
        // name the library does not have just leaves its picture out.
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
    auto line = [&text](const char* paragraph) { text.addParagraph(tr(paragraph)); };
    // An empty line between paragraphs is half a line high, so the whole page fits above
    // the bottom edge.
    auto gap = [&text] {
        // A height of 16 drops to 8 for one blank paragraph and is then restored, so the next
        // paragraph keeps its size.
        const int height = text.height;
        text.height = height / 2;
        text.addParagraph(" ");
        text.height = height;
    };
    // A negative edge means "keep the present one": place(alignLeft, 16, 160, -1) starts the lines
    // at 160 and leaves the right edge at 770. The height is always set, which is how the size
    // returns to 16 after a heading of 30.
    auto place = [&text](int alignment, int height, int left, int right) {
        text.alignment = alignment;
        text.height = height;
        if (left >= 0) text.x = text.left = left;
        if (right >= 0) text.right = right;
    };
    line(N_("Go through all the levels burying monsters"));
    line(N_("and collecting various widgets."));
    line(N_("Please use the Arrow Keys to move the grubler."));
    line(N_("Use the <D> or <Ctrl> Keys to dig a hole."));
    line(N_("Use the <F> or <Space> Keys to fill up holes."));
    gap();
    line(N_(
        "In the left bottom corner there is a strength meter. Its value affects how fast Grubler "
        "can dig a hole in the floor. At full strength, Grubler will do it in just three "
        "strokes, it will take longer when he gets tired. The strength falls as time goes on, "
        "even if Grubler is just walking around doing nothing. "));
    line(
        N_("When the hole is completely digged, a monster will fall into it and hang to the edge "
           "for a few seconds. If Grubler manages to bury it during this time, the monster will "
           "fall. If not, the monster will jump out and the hole will be undone. While a monster "
           "is in the hole, another one can safely come over its head."));
    line(
        N_("If a hole is not completely digged, this spot becomes a barrier for all monsters and "
           "Grubler - they cannot cross it."));
    line(
        N_("The holes can be made anywhere, except on the lowest floor and over the climbing "
           "poles."));
    place(OLongText::alignCentre, 30, -1, -1);
    line(N_("Monsters"));
    // The text starts at 160 to run beside the monster pictures, which are placed at x from -15 to
    // 75.
    place(OLongText::alignLeft, 16, 160, -1);
    line(
        N_("Simple monster - the slowest and least smart of them all.  A green one will die after "
           "one-floor fall, a yellow one will need to go down two floors, and a red monster - no "
           "less than three."));
    gap();
    // The right edge comes in to 685 because the ghost's picture starts at x 690.
    place(OLongText::alignLeft, 16, -1, 685);
    line(
        N_("Dwarf - rather fast and clever. They go in the three color varieties, exactly like the "
           "simple monsters above. They can be killed in a few tries - falling just one floor down "
           "will turn a red monster into a yellow one, and so on. When killed, leaves a ghost "
           "after itself."));
    place(OLongText::alignLeft, 16, 320, 700);
    line(
        N_("Ghost - safe by itself. Grubler gets a lot of points and strength if catches one. "
           "However it will give extra power to a dwarf too."));
    gap();
    place(OLongText::alignLeft, 16, 160, 770);
    line(N_("Fire monster - the most dangerous and smart. Immortal."));
    gap();
    // The left edge returns to 10 while the right one is still 770, so the heading is centred over
    // the full text width again.
    place(OLongText::alignCentre, 30, 10, -1);
    line(N_("Widgets"));
    place(OLongText::alignLeft, 16, 200, -1);
    gap();
    line(N_("Sandwich - slightly increases strength."));
    line(N_("Coffee - significantly increases strength."));
    line(N_("Heart - gets an extra life."));
    line(N_("Star - all stars on a level must be collected for the level to be completed."));

    // Must run before buildKeysPage, or the table of keys would be filed under page 0 as well.
    for (size_t i = firstOfPage; i < objects().size(); ++i)
        if (OGraph* g = objects()[i].get()) pages[0].push_back(g);
    buildKeysPage();

    // Added after both pages have been filed, so neither list holds these buttons; showPage moves
    // them instead of hiding them.
    keysButton = makeDialogButton("CLP\\btKeys.clp");
    backButton = makeDialogButton("CLP\\btBack.clp");
    for (OButton* b : {keysButton, backButton}) {
        b->moveTo(10, H - b->height - 1, b->z);
        addGraph(b);
    }
    // Needs both buttons and both lists to be ready. It also hides the table of keys, which has
    // been visible since it was built.
    showPage(0);
    setFocus(play);
}

void OWndHelp::buildKeysPage() {
    const size_t first = objects().size();
    const int W = int(logicalWidth());
    auto text = [this](const char* words, double x, double y, int height, int weight,
                       uint32_t colour) {
        // A negative x is only a request to centre, so the text is first placed at 0. On a page
        // 780 wide, a text 301 wide then moves to floor(239.5) = 239, a whole pixel.
        OText* t = addText(this, words, height, colour, std::max(x, 0.0), y, weight);
        // A text at x < 0 is centred, once it is measured.
        if (x < 0) t->moveTo(std::floor((logicalWidth() - t->width) / 2), y, 0);
    };
    text(tr(kKeysTitle), -1, 38, 28, 700, kInk);
    for (int c = 1; c < 3; ++c)
        text(tr(c == 1 ? kKeyboardHeading : kPadHeading), kColumns[c], kTableTop - 30, 20, 700,
             kHeadInk);
    // With a width of 780 the rule is 780 - 80 + 20 = 720 wide and starts at 30, leaving 30 free
    // on each side.
    auto* rule = block(W - 2 * kColumns[0] + 20, 2, kRule);
    rule->moveTo(kColumns[0] - 10, kTableTop - 6, 10);
    addGraph(rule);
    int y = kTableTop;
    int row = 0;
    for (const KeyRow& r : kKeyRows) {
        // Rows count from 0, so the second, fourth and so on get a stripe. It starts 5 above the
        // text and is one row step high: row 1 has its text at 129 and its stripe from 124 up to
        // 153.
        if (row % 2 == 1) {
            auto* stripe = block(W - 2 * kColumns[0] + 20, kRowStep, kStripe);
            stripe->moveTo(kColumns[0] - 10, y - 5, 10);
            addGraph(stripe);
        }
        text(tr(r.action), kColumns[0], y, 19, 700, kInk);
        // The string from keysOf lives until the end of this full expression, so its c_str() stays
        // valid throughout the call.
        text(r.chosen ? keysOf(*r.chosen).c_str() : tr(r.keys), kColumns[1], y, 19, 400, kInk);
        text(tr(r.pad), kColumns[2], y, 19, 400, kInk);
        y += kRowStep;
        ++row;
    }
    OLongText note(this);
    note.x = note.left = kColumns[0];
    note.right = W - kColumns[0];
    // Follows the table's length: thirteen rows of 29 from 100 end at 477, which puts the note at
    // 485. A further row moves it down by 29.
    note.y = y + 8;
    note.alignment = OLongText::alignCentre;
    note.height = 17;
    note.colour = kInk;
    note.addParagraph(tr(kKeysNote));
    for (size_t i = first; i < objects().size(); ++i)
        if (OGraph* g = objects()[i].get()) pages[1].push_back(g);
}

void OWndHelp::showPage(int which) {
    // Any value but 1 means the first page, which keeps the index inside the two lists.
    page = which == 1 ? 1 : 0;
    for (int p = 0; p < 2; ++p)
        for (OGraph* g : pages[p])
            if (isLiveGraph(g)) g->setVisible(p == page);
    // The button of the other page stands at the same place; the hidden one is out of reach.
    const double y = logicalHeight() - (keysButton ? keysButton->height : 0) - 1;
    if (isLiveGraph(keysButton)) keysButton->moveTo(page == 0 ? 10 : -1000, y, keysButton->z);
    if (isLiveGraph(backButton)) backButton->moveTo(page == 1 ? 10 : -1000, y, backButton->z);
    compose(false);
}

void OWndHelp::command(const ControlEvent& event) {
    // Only clicks on the two switch buttons are handled here; the rest, Play included, goes to the
    // base class.
    if (event.code == OControl::clicked &&
        (isSender(event, keysButton) || isSender(event, backButton))) {
        showPage(isSender(event, keysButton) ? 1 : 0);
        return;
    }
    OWndYesNo::command(event);
}

bool OWndHelp::closeContents() {
    // Cleared before the base class closes, so no list or button pointer outlasts the objects it
    // refers to.
    pages[0].clear();
    pages[1].clear();
    keysButton = backButton = nullptr;
    return OWndYesNo::closeContents();
}
