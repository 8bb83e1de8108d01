/*
 * Turns keys and mouse strokes into changes of the document, then has rebuild recompute the rule
 * marks, build the current field into shown_ and redraw marks and labels. An edit calls
 * document.checkpoint before it changes anything, so that undo can step back over it. tick polls
 * the background proof and finishes a try or playback that has closed. Both of those go through
 * openPlayWindow, which swaps the global gameSpace for one made from the edited text, and
 * finishPlay puts the old one back. As long as a mark remains, neither proving nor playing starts.
 */
#include "editor/EditorWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "data/DataFile.h"
#include "data/GameFieldException.h"
#include "editor/PackTitleDialog.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OWindowSetup.h"
#include "engine/platform/Platform.h"
#include "ui/OpenDialog.h"
#include "ui/Otext.h"
#include "ui/Wndyesno.h"
#include "ui/WorldView.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// Indexed by skill_, which show keeps within 0 to 2.
const char* const kSkills[3] = {"Novice", "Expert", "Master"};

// "Close without saving?" with OK (close) and Cancel (edit on).
class OWndDiscard : public OWndYesNo {
  public:
    explicit OWndDiscard(OWindow* owner) : OWndYesNo(owner) {}
    void buildContent() override {
        askQuestion("CLP\\btOk.clp", "CLP\\btCancel.clp", 20,
                    {"The pack has changes", "that are not saved.", "Close without saving?"});
    }
};

// A field holds floor symbols and actor symbols in separate layers, and this decides which layer a
// tool works on. 'v' and '|' are floor symbols too, but no key chooses them: drawPole writes them.
bool isFloorTool(char t) {
    return t == '-' || t == ' ' || t == '^';
}

std::string toolName(char t) {
    switch (t) {
        case '-':
            return "tile (T)";
        case ' ':
            return "gap (E)";
        case '^':
            return "pole: drag from its top floor down to its foot (P)";
        case 'M':
            return "hero (M)";
        case '1':
            return "green monster (1)";
        case '2':
            return "yellow monster (2)";
        case '3':
            return "red monster (3)";
        case '4':
            return "green dwarf (4)";
        case '5':
            return "yellow dwarf (5)";
        case '6':
            return "red dwarf (6)";
        case '7':
            return "fire monster (7)";
        case 'd':
            return "star (D)";
        case 's':
            return "sandwich (S)";
        case 'c':
            return "cup (C)";
        case 'h':
            return "heart (H)";
        default:
            return "nothing (X)";
    }
}

// A box of `colour`: whole, or only a frame `frame` pixels wide.
OBitmap* solidBox(int w, int h, uint32_t colour, int frame) {
    auto* box = new OBitmap();
    // Flipping the lowest bit of each channel gives create a colour that never equals the painted
    // one: 0xff3030 becomes 0xfe3131.
    box->create(w, h, 24, static_cast<int32_t>(colour ^ 0x010101));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (frame == 0 || x < frame || y < frame || x >= w - frame || y >= h - frame)
                box->setPixel(x, y, colour);
    return box;
}

// The editor's lines of text stand in front of the field's cells.
constexpr double kTextDepth = 5;
// The height of a broken rule's sentence beside its cell.
constexpr int kMarkTextHeight = 14;

// The text starts empty; updateLabels, setStatus or open fills it in.
OText* makeText(OWindow* w, int x, int y, int height, uint32_t colour) {
    return addText(w, "", height, colour, x, y, 400, kTextDepth);
}

}  // namespace

OEditorWindow::OEditorWindow(std::string folder) : OWindow(nullptr), folder_(std::move(folder)) {}

// Withdraws only its own registration, so services set by another object since then stay in place.
OEditorWindow::~OEditorWindow() {
    if (gameServices() == this) setGameServices(nullptr);
}

// The pack is loaded before anything else, so a failed load returns with no graphs added and the
// game services unchanged. The lock has to be recursive, because show leads to rebuild, which
// takes it again.
bool OEditorWindow::open() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    std::string error;
    if (!document.load(folder_, error)) {
        lastErrorText() = error;
        return false;
    }
    // Set before show, since rebuild starts a field whose actors put their questions to the game
    // services.
    setGameServices(this);
    if (OClip* face = clipByName("Face")) {
        // Works on a clone, so moving and stopping the backdrop does not act on the library's own
        // clip.
        background_ = static_cast<OClip*>(face->clone());
        // A larger depth lies further back: backdrop 1000, bottom panel 20, label text 5, rule
        // frames 2, their plates 1.5, sentences 1.
        background_->moveTo(0, 0, 1000);
        background_->playToFrameAndStop(0, true);
        addGraph(background_);
    }
    panel_ = solidBox(800, 100, 0x202020, 0);
    panel_->moveTo(0, 500, 20);
    addGraph(panel_);
    title_ = makeText(this, 10, 2, 16, 0xffffff);
    levelLine_ = makeText(this, 480, 2, 16, 0xffffff);
    toolLine_ = makeText(this, 10, 504, 17, 0x80e0ff);
    markLine_ = makeText(this, 10, 524, 17, 0x6060ff);
    statusLine_ = makeText(this, 10, 544, 17, 0xc0ffc0);
    helpLine_ = makeText(this, 10, 564, 14, 0xc0c0c0);
    helpLine2_ = makeText(this, 10, 581, 14, 0xc0c0c0);
    helpLine_->setText(
        "T tile  E gap  P pole  M hero  1-3 monsters  4-6 dwarfs  7 fire  D star  S sandwich  "
        "C cup  H heart  X clear  F2 title");
    helpLine2_->setText(
        "Up/Down variant  Left/Right level  K copy on (Shift: back)  F/G floors  N/Del level  "
        "Z/Y undo/redo  Ctrl+S save  R try  Enter prove  Esc close");
    setDragArea(0, 0, 800, 20);
    setFrameRate(20);
    // Needs the labels made above, because updateLabels uses them without a null check. The status
    // line is filled afterwards.
    show(0, 0);
    setStatus(document.modified()
                  ? "A new pack: draw its first level, Ctrl+S saves it to " + document.folder
                  : "Editing " + document.folder);
    return OWindow::open();
}

// The proof is stopped first. The field is then cleared and dropped, and showField hands the view
// a null field so that it keeps no sprites of it. The mark lists are emptied before the base class
// closes the window's contents, so no stale pointers stay in them.
bool OEditorWindow::closeContents() {
    proof_.cancel();
    if (shown_) shown_->clear();
    shown_.reset();
    showField();
    markGraphs_.clear();
    markTexts_.clear();
    return OWindow::closeContents();
}

// May be called before open has made the label; the line is then dropped.
void OEditorWindow::setStatus(const std::string& line) {
    if (statusLine_) statusLine_->setText(line.c_str());
}

void OEditorWindow::updateLabels() {
    const EditedLevel& level = document.levels[static_cast<size_t>(level_)];
    // The pack's title (else its folder's name) left of the caption, the level right of it.
    std::string pack =
        document.title.empty() ? fs::path(document.folder).filename().string() : document.title;
    // A name of 45 bytes is shown as its first 39 followed by three dots; one of exactly 40 stays
    // whole.
    if (pack.size() > 40) pack = pack.substr(0, 39) + "...";
    title_->setText(("Level editor: " + pack).c_str());
    char text[300];
    std::snprintf(text, sizeof text, "level %d of %zu (%s), %s%s", level_ + 1,
                  document.levels.size(), level.fileName.c_str(), kSkills[skill_],
                  document.modified() ? " *" : "");
    levelLine_->setText(text);
    toolLine_->setText(("Piece: " + toolName(tool_)).c_str());
    // Changes only the colour in a copy of the label's present font: green when no rule is broken,
    // red otherwise.
    FontRecord font = markLine_->font;
    font.colour = marks.empty() ? 0x80ff80 : 0x6060ff;
    markLine_->setFont(font);
    if (marks.empty())
        markLine_->setText("The field keeps every rule.");
    else
        markLine_->setText((std::to_string(marks.size()) +
                            (marks.size() == 1 ? " rule" : " rules") +
                            " broken (marked red): " + marks[0].sentence)
                               .c_str());
}

// Brings everything on the window in line with the document: the old field and marks go, the rules
// are checked anew, the field is built, and the marks and labels are drawn. Edits that touch cells
// call it after changing the document.
void OEditorWindow::rebuild() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    // The field is cleared and dropped first, then the view is told there is none, all under the
    // engine lock.
    if (shown_) shown_->clear();
    shown_.reset();
    showField();
    // The sentences are in this list as well as in markTexts_, so that second list is only
    // emptied; releasing from it too would release them twice.
    for (OGraph* g : markGraphs_) {
        removeGraph(g);
        g->release();
    }
    markGraphs_.clear();
    markTexts_.clear();
    const EditedField& field = document.levels[static_cast<size_t>(level_)].fields[skill_];
    marks = fieldRuleMarks(field);
    // The field drawn as the game draws it, standing still. A field the builder refuses is
    // drawn with the pole ends it refuses as plain tiles, so the rest stays in sight; one that
    // still does not build shows its marks over the backdrop alone.
    EditedField drawn = field;
    // Only the copy changes. A lone 'v' is drawn as '-', while the document keeps the 'v' and its
    // mark.
    for (const RuleMark& m : marks) {
        const char c = drawn.floorAt(m.floor, m.pos);
        if (c == 'v' || c == '^') drawn.setFloor(m.floor, m.pos, '-');
    }
    // The true field is tried first and the patched copy only if that throws. If both throw,
    // shown_ stays null, which fieldShown reports.
    for (const EditedField* f : {&field, static_cast<const EditedField*>(&drawn)}) {
        auto built = std::make_unique<GameField>();
        built->levelNumber = level_ + 1;
        std::istringstream in(f->body());
        try {
            built->parse(in);
            built->build();
            built->start();
            shown_ = std::move(built);
            showField();
            break;
        } catch (const GameFieldException&) {
            built->clear();
        }
    }
    // Each broken rule framed at its cell, its sentence beside it on a dark plate (right of
    // the cell where it fits, else left) in front of the frames, moved down below the sentences
    // it would cover.
    const int floors = field.floorCount();
    FontRecord font;
    font.height = kMarkTextHeight;
    struct Plate {
        int left, top, right, bottom;
    };
    std::vector<Plate> placed;
    for (const RuleMark& m : marks) {
        // Floor 0 is the lowest, so y grows as the floor number falls. With 3 floors, floor 2 at
        // position 5 gives x = 28 * 5 + 8 = 148 and y = 114 + 4 - 88 = 30; floor 0 gives y = 258.
        const int x = 28 * m.pos + 8, y = 114 * (floors - m.floor) + 4 - 88;
        auto* box = solidBox(28, 104, 0xff3030, 3);
        box->moveTo(x, y, 2);
        addGraph(box);
        markGraphs_.push_back(box);
        const int w = textWidth(m.sentence.c_str(), font) + 8, h = kMarkTextHeight + 4;
        int left = x + 30;
        // For x = 568 and w = 250 the right side would end at 598 + 250 = 848, past 792, so the
        // plate goes to 568 - 2 - 250 = 316. A sentence too wide for the left side starts at 8.
        if (left + w > 792) left = std::max(8, x - 2 - w);
        int top = y + 2;
        // Captures top by reference, so each test in the loop below sees the moved plate. Plates
        // that merely touch do not count as covering.
        auto covers = [&](const Plate& p) {
            return left < p.right && p.left < left + w && top < p.bottom && p.top < top + h;
        };
        // A plate is 18 high and moves in steps of 20, which leaves a gap of 2. Two marks on one
        // cell thus stand 20 apart. After 20 steps the plate stays where it is, even if it still
        // covers another.
        for (int tries = 0; tries < 20 && std::any_of(placed.begin(), placed.end(), covers);
             ++tries)
            top += h + 2;
        placed.push_back({left, top, left + w, top + h});
        auto* plate = solidBox(w, kMarkTextHeight + 4, 0x101010, 0);
        plate->moveTo(left, top, 1.5);
        addGraph(plate);
        markGraphs_.push_back(plate);
        // Set 4 in from the left and 1 down, inside the 8 extra pixels of width and 4 of height
        // the plate was given.
        OText* sentence =
            addText(this, m.sentence, kMarkTextHeight, 0x9090ff, left + 4, top + 1, 400, 1);
        markGraphs_.push_back(sentence);
        markTexts_.push_back(sentence);
    }
    updateLabels();
    compose(true);
}

// Out-of-range arguments are accepted, so the arrow keys can simply pass one more or one less. The
// level stops at either end; the variant wraps, as -1 gives (-1 + 3) % 3 = 2 and 3 gives 0. The
// pack must hold at least one level, or the clamp has no valid range.
void OEditorWindow::show(int level, int skill) {
    const int count = static_cast<int>(document.levels.size());
    level_ = std::clamp(level, 0, count - 1);
    skill_ = (skill % 3 + 3) % 3;
    rebuild();
}

// Maps a window point to a cell, the reverse of the placing in rebuild. floor and pos may be
// written even when the result is false, so use them only after true.
bool OEditorWindow::cellAt(int x, int y, int& floor, int& pos) const {
    const EditedField& field = document.levels[static_cast<size_t>(level_)].fields[skill_];
    const int floors = field.floorCount();
    // Without the test on x, a point just left of the field would divide to 0 and count as the
    // first column. The panel with the labels begins at 500.
    if (x < 8 || y < 18 || y >= 500) return false;
    pos = (x - 8) / 28;
    // With 3 floors, y = 18 gives 3 - 114 / 114 = 2, the top floor, and y = 132 gives 3 - 228 /
    // 114 = 1.
    floor = floors - (y + 96) / 114;
    return pos < field.floorLength() && floor >= 0 && floor < floors;
}

// The kind of tool decides which layer is touched, also when removing: a floor tool clears the
// floor symbol, any other tool clears the actor and leaves the floor alone.
void OEditorWindow::paint(char tool, int floor, int pos, bool remove) {
    EditedField& field = document.levels[static_cast<size_t>(level_)].fields[skill_];
    const bool floorTool = isFloorTool(tool);
    const char before = floorTool ? field.floorAt(floor, pos) : field.actorAt(floor, pos);
    char after = remove ? ' ' : tool;
    if (!floorTool && tool == 'X') after = ' ';
    // A stroke that changes nothing returns before the checkpoint, so it leaves no undo step: a
    // tile put on a tile, for example.
    if (before == after) return;
    document.checkpoint();
    if (floorTool || (remove && field.actorAt(floor, pos) == ' '))
        field.setFloor(floor, pos, remove ? ' ' : tool);
    else
        field.setActor(floor, pos, after);
    rebuild();
}

// The ends may come in either order. From floor 3 to floor 0 it writes 'v' at 3, '|' at 2 and 1,
// and '^' at 0, replacing whatever floor symbols were there. Between neighbouring floors there is
// no '|' at all. One checkpoint covers the stroke, so a single undo removes the whole pole.
void OEditorWindow::drawPole(int top, int bottom, int pos) {
    if (top == bottom) {
        setStatus("A pole joins two floors: drag from its top floor down to its foot.");
        return;
    }
    if (top < bottom) std::swap(top, bottom);
    EditedField& field = document.levels[static_cast<size_t>(level_)].fields[skill_];
    document.checkpoint();
    field.setFloor(top, pos, 'v');
    for (int f = top - 1; f > bottom; --f) field.setFloor(f, pos, '|');
    field.setFloor(bottom, pos, '^');
    rebuild();
}

void OEditorWindow::setPackTitle(const std::string& typed) {
    const std::string title = LevelDocument::cleanTitle(typed);
    // Compares the cleaned title, so typing that comes to the same title makes no undo step.
    if (title == document.title) return;
    document.checkpoint();
    document.title = title;
    setStatus(title.empty() ? "The pack has no title: its folder's name shows."
                            : "The pack's title: " + title);
    // The title touches no cell, so the labels are refreshed without a rebuild.
    updateLabels();
}

void OEditorWindow::askTitle() {
    auto* dialog = makeDialog<OWndPackTitle>(this, OWndPackTitle::width, OWndPackTitle::height,
                                             document.title);
    if (!dialog) return;
    dialog->whenTitled = [this](const std::string& typed) { setPackTitle(typed); };
    // The answer needs no handling here, because whenTitled carries the typed title to
    // setPackTitle.
    openQuestion(dialog, [](DialogAnswer) {});
}

bool OEditorWindow::save() {
    std::string error;
    if (!document.save(error)) {
        setStatus("Not saved: " + error);
        return false;
    }
    setStatus("Saved to " + document.folder);
    // Takes the star for unsaved changes off the level line. A failed save returns earlier and
    // leaves the labels alone.
    updateLabels();
    return true;
}

// Hands the whole pack's text to the proof but asks for one field only, with the level counted
// from 1. One proof runs at a time, and proving_ is set only once the start has succeeded.
void OEditorWindow::startProof() {
    if (proving_) return;
    if (!marks.empty()) {
        setStatus("Mend the marked rules first: " + marks[0].sentence);
        return;
    }
    std::vector<std::string> names;
    for (const EditedLevel& l : document.levels) names.push_back(fs::path(l.fileName).stem());
    std::string error;
    const std::string out = (fs::path(document.folder) / "proofs").string();
    if (!proof_.start(document.levelText(), fs::path(document.folder).filename().string(), names,
                      {{level_ + 1, skill_}}, out, 6, error)) {
        setStatus("The proof cannot start: " + error);
        return;
    }
    proving_ = true;
    proofStartedMs_ = platform::clockPort().nowMs();
    setStatus("Proving...");
}

void OEditorWindow::cancelProof() {
    if (!proving_) return;
    proof_.cancel();
    proving_ = false;
    setStatus("Proof cancelled.");
}

void OEditorWindow::tick(uint32_t now) {
    // The closing callback only sets playEnded_ and lifts the suspension; the game's levels are
    // switched back here, on the editor's own tick.
    if (playEnded_) finishPlay();
    if (proving_) {
        // poll is true while the search goes on. Once it is false, proving_ is cleared, so the
        // result is handled a single time.
        if (proof_.poll()) {
            const double seconds = (platform::clockPort().nowMs() - proofStartedMs_) / 1000.0;
            char text[200];
            std::snprintf(text, sizeof text,
                          "Proving level %d %s: %.0f s of at most %.0f s searched - Esc cancels",
                          level_ + 1, kSkills[skill_], seconds, ProofRun::kFieldSeconds);
            setStatus(text);
        } else {
            proving_ = false;
            char text[400];
            // One field was asked for, so its answer is the first result.
            if (!proof_.results().empty() && proof_.results()[0].won) {
                const FieldProof& p = proof_.results()[0];
                keepWin(p);
                // The score the winning game reached, from its recording's expected end.
                Recording found;
                std::string error;
                // An unreadable recording shows as score 0 and does not hide the win.
                const int score = found.read(p.recording, error) ? found.expect.score : 0;
                std::snprintf(text, sizeof text,
                              "Won in %d ticks, score %d; %lld worlds tried in %.1f s; kept as "
                              "proofs/%s. Space: watch (Shift: fast)",
                              p.ticks, score, p.worlds, p.seconds,
                              fs::path(p.recording).filename().c_str());
            } else if (!proof_.results().empty()) {
                const FieldProof& p = proof_.results()[0];
                std::snprintf(text, sizeof text,
                              "Proof: no win found; %lld worlds searched in %.1f s (%s).", p.worlds,
                              p.seconds, p.note.c_str());
            } else {
                std::snprintf(text, sizeof text, "The proof ended without an answer: %s",
                              proof_.otherLines().empty() ? "the solver said nothing"
                                                          : proof_.otherLines().back().c_str());
            }
            setStatus(text);
        }
    }
    // The field stands still, but its sprites play their frames.
    if (shown_) shown_->advanceClips(now);
    showField();
    OWindow::tick(now);
}

// The level text is taken at the moment of this call. startPlayback compares it with the text of
// its own moment and refuses if they differ.
void OEditorWindow::keepWin(const FieldProof& proof) {
    lastWin_ = proof;
    lastWinText_ = document.levelText();
}

// Makes the view on first use, then gives it the present field; null means no sprites.
void OEditorWindow::showField() {
    if (!view_) view_ = std::make_unique<WorldView>(this);
    view_->show(shown_.get());
}

void OEditorWindow::askToClose() {
    if (!document.modified()) {
        // Must be set before postClose, or queryClose could ask the same question again.
        closeAllowed_ = true;
        postClose();
        return;
    }
    openQuestion(makeDialog<OWndDiscard>(this, 360, 190), [this](DialogAnswer answer) {
        if (answer != DialogAnswer::yes) return;
        closeAllowed_ = true;
        postClose();
    });
}

// Returns false while the question is open, since the answer comes later. Agreeing sets
// closeAllowed_ and posts a new close, which then passes.
bool OEditorWindow::queryClose() {
    if (closeAllowed_ || !document.modified()) return true;
    askToClose();
    return false;
}

void OEditorWindow::mouseMove(int x, int y) {
    OWindow::mouseMove(x, y);
}

// Piece keys break out of the switch to refresh the labels at the end. Keys that act return at
// once, as the methods they call do their own refreshing.
void OEditorWindow::keyDown(int code, int x, int y) {
    namespace vk = platform::vk;
    const bool ctrl = platform::inputPort().keyHeld(vk::Control);
    int floor = 0, pos = 0;
    if (code == vk::LButton || code == vk::RButton) {
        // A click outside the cells does nothing.
        if (!cellAt(x, y, floor, pos)) return;
        // A pole needs two ends, so the press only notes its start and keyUp draws it. The right
        // button with the pole tool still clears a single floor symbol through paint.
        if (code == vk::LButton && tool_ == '^') {
            poleStart_ = floor;
            poleStartPos_ = pos;
            return;
        }
        paint(tool_, floor, pos, code == vk::RButton);
        return;
    }
    // During a proof Escape stops the proof; only the next one asks to close.
    if (proving_ && code == vk::Escape) {
        cancelProof();
        return;
    }
    // Has to come before the switch, where plain S chooses the sandwich.
    if (ctrl && code == 'S') {
        save();
        return;
    }
    switch (code) {
        case 'T':
            tool_ = '-';
            break;
        case 'E':
            tool_ = ' ';
            break;
        case 'P':
            tool_ = '^';
            break;
        case 'M':
            tool_ = 'M';
            break;
        case 'D':
            tool_ = 'd';
            break;
        case 'S':
            tool_ = 's';
            break;
        case 'C':
            tool_ = 'c';
            break;
        case 'H':
            tool_ = 'h';
            break;
        case 'X':
            tool_ = 'X';
            break;
        case vk::Up:
            show(level_, skill_ + 1);
            return;
        case vk::Down:
            show(level_, skill_ - 1);
            return;
        case vk::Left:
            show(level_ - 1, skill_);
            return;
        case vk::Right:
            show(level_ + 1, skill_);
            return;
        case 'K': {
            // K copies onto the next variant, Shift+K onto the one before.
            const int to = (skill_ + (platform::inputPort().keyHeld(vk::Shift) ? 2 : 1)) % 3;
            document.checkpoint();
            document.copyVariant(level_, skill_, to);
            setStatus(std::string("Copied ") + kSkills[skill_] + " onto " + kSkills[to] + ".");
            show(level_, to);
            return;
        }
        case 'F':
        case 'G': {
            document.checkpoint();
            const bool done = code == 'F' ? document.addFloor(level_, skill_)
                                          : document.removeFloor(level_, skill_);
            if (!done) {
                // The checkpoint was made before it was known whether the floor change is allowed,
                // so a refusal takes it back.
                document.undo();
                setStatus("A field has two to four floors.");
            }
            rebuild();
            return;
        }
        case 'N':
            document.checkpoint();
            document.addLevel(level_);
            show(level_ + 1, 0);
            return;
        case vk::Delete:
            // The last level cannot be deleted, because show needs one to display. After deleting
            // the final level of three, show clamps index 2 to 1.
            if (document.levels.size() > 1) {
                document.checkpoint();
                document.removeLevel(level_);
                show(level_, skill_);
            }
            return;
        case 'Z':
            if (document.undo()) rebuild();
            return;
        case 'Y':
            if (document.redo()) rebuild();
            return;
        case vk::F2:
            askTitle();
            return;
        case vk::Return:
            startProof();
            return;
        case 'R':
            startTry();
            return;
        case vk::Space:
            startPlayback(platform::inputPort().keyHeld(vk::Shift) ? 4 : 1);
            return;
        case vk::Escape:
            askToClose();
            return;
        default:
            // The digit keys' codes are also the monsters' symbols in the level text, so the code
            // is stored as it is.
            if (code >= '1' && code <= '7') {
                tool_ = static_cast<char>(code);
                break;
            }
            OWindow::keyDown(code, x, y);
            return;
    }
    updateLabels();
}

void OEditorWindow::keyUp(int code, int x, int y) {
    if (code == platform::vk::LButton && poleStart_ >= 0) {
        int floor = 0, pos = 0;
        // The pole stays in the column where the press began, even if the mouse drifted sideways.
        // Letting go outside the cells drops the stroke.
        if (cellAt(x, y, floor, pos)) drawPole(poleStart_, floor, poleStartPos_);
        poleStart_ = -1;
        return;
    }
    OWindow::keyUp(code, x, y);
}

// Everything that can be refused early (another game open, a running proof, broken rules, missing
// parameters, an unloadable pack) is checked before the field shown or the global gameSpace is
// touched. The caller sets playWasTry_ beforehand, as finishPlay reads it.
bool OEditorWindow::openPlayWindow(const std::function<OWindow*()>& make) {
    if (!make || playing_) return false;
    if (proving_) {
        setStatus("A proof is running: wait for it or cancel it with Escape.");
        return false;
    }
    if (!marks.empty()) {
        setStatus("Mend the marked rules first: " + marks[0].sentence);
        return false;
    }
    std::string params;
    if (!readDataFile(resolveDataPath("Params.dat"), params)) {
        setStatus("Parameters file read error");
        return false;
    }
    // Filled as a local first, so a pack that throws while loading is simply discarded and the
    // game's own levels stay in play.
    auto space = std::make_unique<GameSpace>();
    try {
        LevelPack pack;
        pack.levelText = document.levelText();
        loadLevelPack(*space, params, pack);
    } catch (const GameFieldException& e) {
        setStatus("The pack cannot be played: " + e.message());
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    // The game builds its own copy of the field; the one shown here goes until it is back.
    if (shown_) shown_->clear();
    shown_.reset();
    showField();
    // The old space is remembered for finishPlay; playSpace_ owns the new one for as long as
    // gameSpace points to it.
    savedSpace_ = gameSpace;
    playSpace_ = std::move(space);
    gameSpace = playSpace_.get();
    OWindowSetup& setup = windowSetup();
    setup.style =
        OWindowSetup::styleNoCaption | OWindowSetup::styleFixedSize | OWindowSetup::styleBorder;
    setup.clientWidth = 800;
    setup.clientHeight = 600;
    OWindow* game = make();
    playing_ = true;
    setSuspended(true);
    if (!game || game->failed() || !game->open()) {
        // The reason is copied before the window is destroyed and the editor restored, as those
        // steps could replace the text.
        const std::string why = lastErrorText();
        if (game) game->destroy();
        // finishPlay does nothing unless this is set. Its own status line is then replaced by the
        // reason for the failure.
        playEnded_ = true;
        setSuspended(false);
        finishPlay();
        setStatus("The field cannot be played: " + why);
        return false;
    }
    return true;
}

void OEditorWindow::startTry() {
    if (!makeTry) {
        setStatus("This editor cannot try fields.");
        return;
    }
    auto make = [this]() -> OWindow* {
        // The callback leaves the rest to finishPlay on a later tick.
        return makeTry(level_, skill_, [this] {
            playEnded_ = true;
            setSuspended(false);
        });
    };
    playWasTry_ = true;
    if (openPlayWindow(make)) setStatus("Trying the field: Escape comes back.");
}

void OEditorWindow::startPlayback(int speed) {
    if (lastWin_.recording.empty()) {
        setStatus("No winning game to play yet: Enter proves the field.");
        return;
    }
    // A win holds only for the text it was found on, so any change in that text asks for a new
    // proof.
    if (lastWinText_ != document.levelText()) {
        setStatus("The pack has changed since the proof: Enter proves it again.");
        return;
    }
    std::string error;
    Recording found;
    if (!found.read(lastWin_.recording, error)) {
        setStatus(error);
        return;
    }
    // Played on the pack as edited, which is what it was found on.
    found.packHash.clear();
    found.packName.clear();
    // Kept in a member because makePlayback takes the recording by reference, and the game window
    // goes on after this function has returned.
    playback_ = found;
    if (!makePlayback) {
        setStatus("This editor cannot play games back.");
        return;
    }
    playWasTry_ = false;
    auto make = [this, speed]() -> OWindow* {
        return makePlayback(playback_, speed, [this] {
            playEnded_ = true;
            setSuspended(false);
        });
    };
    if (openPlayWindow(make)) {
        char text[200];
        std::snprintf(text, sizeof text, "Playing the winning game%s: %d ticks, %lld worlds tried",
                      speed > 1 ? " four times as fast" : "", lastWin_.ticks, lastWin_.worlds);
        setStatus(text);
    }
}

// Undoes what openPlayWindow set up; a call without a finished game returns at once.
void OEditorWindow::finishPlay() {
    if (!playEnded_) return;
    playEnded_ = false;
    playing_ = false;
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    // The global is pointed back before playSpace_ is destroyed, so it never refers to a space
    // that is gone.
    gameSpace = savedSpace_;
    playSpace_.reset();
    // The editor must answer the actors again before rebuild starts the field.
    setGameServices(this);
    setStatus(playWasTry_ ? "Back from the try: the field is as it was."
                          : "Back from the winning game.");
    rebuild();
}
