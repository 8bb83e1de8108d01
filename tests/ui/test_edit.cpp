// The name field on the headless desktop: typing, the editing keys, selecting with
// Shift+arrows and the mouse, copy, cut and paste through the clipboard, the length limit,
// the filter for control characters, the text scrolling under the caret and the blink.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/OClip.h"
#include "ui/OEdit.h"
#include "ui/Otext.h"

namespace {

namespace vk = platform::vk;

// One thing the player does to the field.
struct Step {
    // Type and Clipboard use text; the three key kinds use code and leave text empty.
    enum Kind { Type, Key, ShiftKey, CtrlKey, Clipboard } kind;
    std::string text;
    int code = 0;
};
// These small builders let a case read as a list of actions, such as key(vk::Home),
// shift(vk::Right).
Step type(std::string s) {
    return {Step::Type, std::move(s)};
}
Step key(int code) {
    return {Step::Key, {}, code};
}
Step shift(int code) {
    return {Step::ShiftKey, {}, code};
}
Step ctrl(int code) {
    return {Step::CtrlKey, {}, code};
}
Step clipboard(std::string s) {
    return {Step::Clipboard, std::move(s)};
}

// Gives each test a focused field and a way to play steps on it. field() puts an OEdit on win, so
// makeWindow() must come first, and run() turns one Step into the key, character or clipboard
// calls of the fixture. The tests then read the caret, text and selection from the field itself.
class EditTest : public uitest::UiTest {
  protected:
    OEdit* field(const std::string& text) {
        auto* e = new OEdit(text.c_str(), "CLP\\EditBox.clp", 0, 1, 2, true);
        e->moveTo(40, 40, e->z);
        win->addGraph(e);
        // Typed characters and keys go to the control with the focus, so without this the steps
        // would not reach the field.
        win->setFocus(e);
        return e;
    }
    void run(const Step& s) {
        switch (s.kind) {
            case Step::Type:
                // The cast keeps letters beyond ASCII positive: where char is signed, \xe9 would
                // otherwise arrive as -23 and not 233.
                for (char c : s.text) typeChar(static_cast<unsigned char>(c));
                break;
            case Step::Key:
                tap(s.code);
                break;
            case Step::ShiftKey:
                // The modifier is down just around the tap and let go again, so the next step
                // starts without it.
                keyDown(vk::Shift);
                tap(s.code);
                keyUp(vk::Shift);
                break;
            case Step::CtrlKey:
                keyDown(vk::Control);
                tap(s.code);
                keyUp(vk::Control);
                break;
            case Step::Clipboard:
                // Changes the clipboard alone; the field sees the text when a later step pastes
                // it.
                desk->setClipboardText(s.text);
                break;
        }
    }
    // Wraps the two out parameters in a pair so that a selection can be compared in one check.
    static std::pair<int, int> selectionOf(const OEdit* e) {
        int a = 0, b = 0;
        e->selection(a, b);
        return {a, b};
    }
};

TEST_F(EditTest, EditingSelectingAndTheClipboard) {
    // Lengths around the limit of 50: pasting 5 characters after 48 leaves room for 2, so "12" is
    // kept, and a start of 60 is cut to 50.
    const std::string a48(48, 'a'), a50(50, 'a'), a60(60, 'a');
    struct Case {
        const char* name;
        // Given to the constructor, which leaves the caret at the end: "abc" with no movement has
        // its caret at 3. Cases that need another place start with Home.
        std::string start;
        std::vector<Step> steps;
        // For example, "abcdef" with (2, 4) selected loses "cd" to Backspace and becomes "abef".
        std::string text;
        // Counted in characters from the start, one byte each, so "\xe9t\xe9" ends at 3. After a
        // replacement it stands behind the new text: "X" typed over (2, 4) puts it at 2 + 1 = 3.
        int caret;
        // Lower index first, whichever way it was made: from 6 back to 4 reads (4, 6). The end
        // where selecting began stays put, so going from 2 to 4 and one step back gives (2, 3).
        // The cases expect {0, 0} when nothing is selected.
        std::pair<int, int> selection;
        std::string clipboard;  // what the clipboard holds afterwards ("keep" is the preset)
    } cases[] = {
        {"typing into an empty field", "", {type("Bob")}, "Bob", 3, {0, 0}, "keep"},
        {"Shift+Right twice from 2 selects (2, 4)",
         "abcdef",
         {key(vk::Home), key(vk::Right), key(vk::Right), shift(vk::Right), shift(vk::Right)},
         "abcdef",
         4,
         {2, 4},
         "keep"},
        {"Backspace deletes the selection",
         "abcdef",
         {key(vk::Home), key(vk::Right), key(vk::Right), shift(vk::Right), shift(vk::Right),
          key(vk::Back)},
         "abef",
         2,
         {0, 0},
         "keep"},
        {"Shift+Left shrinks the selection back towards where it began",
         "abcdef",
         {key(vk::Home), key(vk::Right), key(vk::Right), shift(vk::Right), shift(vk::Right),
          shift(vk::Left)},
         "abcdef",
         3,
         {2, 3},
         "keep"},
        {"selecting to the left from the end",
         "abcdef",
         {key(vk::End), shift(vk::Left), shift(vk::Left)},
         "abcdef",
         4,
         {4, 6},
         "keep"},
        {"an arrow alone drops the selection",
         "abcdef",
         {key(vk::Home), shift(vk::Right), key(vk::Right)},
         "abcdef",
         2,
         {0, 0},
         "keep"},
        {"typing replaces the selection",
         "abcdef",
         {key(vk::Home), key(vk::Right), key(vk::Right), shift(vk::Right), shift(vk::Right),
          type("X")},
         "abXef",
         3,
         {0, 0},
         "keep"},
        {"Home, Delete, End, Backspace",
         "abc",
         {key(vk::Home), key(vk::Delete), key(vk::End), key(vk::Back)},
         "b",
         1,
         {0, 0},
         "keep"},
        {"Delete at the end and Backspace at the start do nothing",
         "abc",
         {key(vk::End), key(vk::Delete), key(vk::Home), key(vk::Back)},
         "abc",
         0,
         {0, 0},
         "keep"},
        {"Ctrl+C copies the selection",
         "abcdef",
         {key(vk::Home), key(vk::Right), shift(vk::Right), shift(vk::Right), ctrl('C')},
         "abcdef",
         3,
         {1, 3},
         "bc"},
        {"Ctrl+A selects the whole text, and typing replaces it",
         "abcdef",
         {key(vk::Home), key(vk::Right), ctrl('A')},
         "abcdef",
         6,
         {0, 6},
         "keep"},
        {"typing after Ctrl+A", "abcdef", {ctrl('A'), type("Bob")}, "Bob", 3, {0, 0}, "keep"},
        {"Ctrl+X cuts it",
         "abcdef",
         {key(vk::Home), key(vk::Right), shift(vk::Right), shift(vk::Right), ctrl('X')},
         "adef",
         1,
         {0, 0},
         "bc"},
        {"Ctrl+Insert copies, Shift+Insert pastes",
         "abc",
         {key(vk::Home), shift(vk::Right), ctrl(vk::Insert), key(vk::Right), key(vk::End),
          shift(vk::Insert)},
         "abca",
         4,
         {0, 0},
         "a"},
        {"Ctrl+V pastes at the caret",
         "ad",
         {key(vk::Home), key(vk::Right), clipboard("XY"), ctrl('V')},
         "aXYd",
         3,
         {0, 0},
         "XY"},
        {"a paste replaces the selection",
         "abcdef",
         {key(vk::Home), key(vk::Right), shift(vk::Right), shift(vk::Right), clipboard("Z"),
          ctrl('V')},
         "aZdef",
         2,
         {0, 0},
         "Z"},
        {"a paste drops control characters",
         "",
         {clipboard("A\tB\r\nC\x7f"), ctrl('V')},
         "ABC",
         3,
         {0, 0},
         "A\tB\r\nC\x7f"},
        {"typed control characters are dropped",
         "",
         {type("\x09\x0d\x1b\x7f\x01"), type("a")},
         "a",
         1,
         {0, 0},
         "keep"},
        {"letters beyond ASCII are typed", "", {type("\xe9t\xe9")}, "\xe9t\xe9", 3, {0, 0}, "keep"},
        {"typing stops at fifty characters", a50, {type("b")}, a50, 50, {0, 0}, "keep"},
        {"a paste is cut to the room left",
         a48,
         {clipboard("12345"), ctrl('V')},
         a48 + "12",
         50,
         {0, 0},
         "12345"},
        {"a longer text given is cut to fifty", a60, {}, a50, 50, {0, 0}, "keep"},
        {"an empty field keeps its caret at 0",
         "",
         {key(vk::Right), key(vk::End)},
         "",
         0,
         {0, 0},
         "keep"},
        {"cutting nothing leaves the clipboard", "abc", {ctrl('X')}, "abc", 3, {0, 0}, "keep"},
        {"after a selection is deleted nothing is left to copy",
         "abc",
         {key(vk::End), shift(vk::Left), shift(vk::Left), shift(vk::Left), key(vk::Delete),
          ctrl('C')},
         "",
         0,
         {0, 0},
         "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeWindow();
        // Preset before the steps, since a step may replace it. It also clears what the case
        // before copied, so "keep" at the end shows that this case wrote nothing.
        desk->setClipboardText("keep");
        OEdit* e = field(c.start);
        // A case without steps checks the field just as the constructor left it.
        for (const Step& s : c.steps) run(s);
        EXPECT_EQ(e->getText(), c.text);
        EXPECT_EQ(e->caretIndex, c.caret);
        EXPECT_EQ(selectionOf(e), c.selection);
        // A paste filters what goes into the field and not the clipboard, which still holds the
        // tabs and line ends afterwards.
        EXPECT_EQ(desk->clipboardText(), c.clipboard);
        win->destroy();
    }
}

TEST_F(EditTest, TheMouseSelectsFromThePressToThePointer) {
    makeWindow();
    OEdit* e = field("abcdef");
    // Gives a point one pixel inside the left edge of the character at index, so a press there
    // puts the caret before that character. It is worked out anew at each call and so follows the
    // label if the text scrolls.
    auto at = [&](int index) {
        return int(e->label->absX) + e->label->characterExtent(index).left + 1;
    };
    const int y = midY(e);
    move(at(1), y);
    press(at(1), y);
    EXPECT_EQ(e->caretIndex, 1);
    // The button is still down, so the move stretches the selection from the press at 1 to 4.
    move(at(4), y);
    release(at(4), y);
    EXPECT_EQ(selectionOf(e), std::make_pair(1, 4));
    EXPECT_EQ(e->caretIndex, 4);
    move(at(5), y);
    EXPECT_EQ(selectionOf(e), std::make_pair(1, 4)) << "after the release the pointer only moves";
    press(at(2), y);
    release(at(2), y);
    // An empty selection is any pair with equal ends, so the two ends are compared with each other
    // and not with 0.
    EXPECT_EQ(selectionOf(e).first, selectionOf(e).second) << "a new press drops the selection";
    EXPECT_EQ(e->caretIndex, 2);
}

TEST_F(EditTest, TheTextScrollsSoTheCaretNeverLeavesTheField) {
    makeWindow();
    OEdit* e = field("The quick brown fox jumps over the lazy dog");
    // The furthest the caret may stand and still be wholly inside the visible part of the field.
    const double inside = e->labelGroup->width - e->caret->width;
    // Checks one caret position in two ways: the caret is within the field, and it stands where
    // the text before it ends. The second catches a label that scrolls without its caret.
    auto check = [&](const char* where) {
        SCOPED_TRACE(where + std::to_string(e->caretIndex));
        EXPECT_GE(e->caret->x, 0);
        EXPECT_LE(e->caret->x, inside);
        const std::string before = e->getText().substr(0, size_t(e->caretIndex));
        const double L = before.empty() ? 0 : win->textWidth(before.c_str(), e->label->font);
        // The label's x goes negative as the text scrolls: with 300 of text before the caret and
        // the label at -120, the caret belongs at 180.
        EXPECT_NEAR(e->caret->x, e->label->x + L, 0.5) << "the caret stands after its character";
    };
    // Without a text wider than the field nothing would scroll and the checks below would prove
    // little, so the test stops here.
    ASSERT_LT(e->label->x, 0) << "the end of a long text is in view";
    check("end ");
    // The text has 43 characters, so 43 steps take the caret from the end to 0, and the same
    // number brings it back.
    for (int i = 0; i < 43; ++i) {
        tap(vk::Left);
        check("left ");
    }
    EXPECT_EQ(e->label->x, 0);
    for (int i = 0; i < 43; ++i) {
        tap(vk::Right);
        check("right ");
    }
    tap(vk::Home);
    EXPECT_EQ(e->label->x, 0);
    tap(vk::End);
    check("end again ");
}

TEST_F(EditTest, TheCaretShowsAndBlinksOnlyWhileTheFieldHasTheFocus) {
    makeWindow();
    // Built by hand because field() sets the focus at once, and the caret must first be seen
    // hidden.
    auto* e = new OEdit("abc", "CLP\\EditBox.clp", 0, 1, 2, true);
    e->moveTo(40, 40, e->z);
    win->addGraph(e);
    EXPECT_FALSE(e->caret->visible);
    win->setFocus(e);
    EXPECT_TRUE(e->caret->visible);
    EXPECT_LE(e->caret->height, e->labelGroup->height);
    // The window has to be composed before its pixels are read.
    win->compose(false);
    // The probe is taken halfway down the caret and kept, so both frames are compared at the same
    // spot.
    const int cx = int(e->caret->absX), cy = int(e->caret->absY + e->caret->height / 2);
    EXPECT_EQ(desk->screenPixel(win->windowId(), cx, cy), 0u)
        << "the caret is drawn over the field";
    std::set<int> frames;
    uint32_t now = desk->nowMs();
    // 75 ticks of 20 ms make 1500 ms, long enough for both half-second frames to turn up.
    for (int t = 0; t < 75; ++t) {
        now += 20;
        win->tick(now);
        frames.insert(e->caret->current);
    }
    EXPECT_EQ(frames, (std::set<int>{0, 1})) << "shown half a second, then blank";
    while (e->caret->current != 1) win->tick(now += 20);
    // The loop above ticks on until the blank frame is current; the window is then composed again
    // so that the pixel shows it.
    win->compose(false);
    EXPECT_NE(desk->screenPixel(win->windowId(), cx, cy), 0u) << "the blank frame shows the field";
    win->setFocus(nullptr);
    EXPECT_FALSE(e->caret->visible);
}

}  // namespace
