/*
 * Makes a button into a one-line text field by adding a caret clip beside the label and sliding
 * the label sideways to scroll. Edits and caret keys end in setCaret, which works out selection,
 * scroll and caret position together. It raises `redrawPending`, and the next updateState then
 * restarts or hides the caret according to focus. Positions count single chars of the label's
 * text, and typing, pasting and setText hold its length to `maxLength`.
 */
#include "ui/OEdit.h"

#include <algorithm>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "engine/platform/Platform.h"
#include "ui/Otext.h"

namespace {

constexpr double caretWidth = 2;

// What the field keeps of a text typed, pasted or given: no control characters.
std::string printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Where char is signed, bytes from 128 up would compare as negative and be dropped; the
        // cast keeps them. "a\tb" becomes "ab".
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127) out.push_back(c);
    }
    return out;
}

// Without a platform backend no key counts as held, and the input port is not asked.
bool keyIsHeld(int vkCode) {
    return platform::hasBackend() && platform::inputPort().keyHeld(vkCode);
}

}  // namespace

OEdit::OEdit(const char* text, const char* clipPath, int normalFirst, int hoverFirst,
             int pressedFirst, bool canFocus)
    : OButton(text, clipPath, normalFirst, hoverFirst, pressedFirst, canFocus) {
    // Left and right alignment is dropped because setCaret scrolls by moving the label sideways.
    label->align = alignTop | alignBottom;
    label->moveTo(0, 0, 0);
    caret = new OClip();
    caret->align = alignTop | alignBottom;
    caret->z = -3;  // over the text's letters, which are over the field
    buildCaret(std::max(1.0, labelGroup->height - 2));
    caret->frameRate = 2;  // half a second shown, half a second not
    caret->setVisible(false);
    labelGroup->addChild(caret);
    frameRate = std::max(frameRate, caret->frameRate);
    // Comes last, since setCaret does nothing until the caret exists. It also puts the text, which
    // the button took as given, through the filter and length limit.
    setText(text);
}

// Empties the clip first, so it can be called again for a new height without piling up frames. The
// drawn frame must stay frame 0, the one updateState goes to.
void OEdit::buildCaret(double caretHeight) {
    caret->unload();
    auto* drawn = new OBitmap();
    drawn->create(caretWidth, caretHeight, 24, 0);
    drawn->colourKey = 0xffffff;  // black, drawn fully
    auto* blank = static_cast<OBitmap*>(drawn->clone());
    blank->colourKey = 0;  // the same black, keyed out
    caret->addChild(drawn);
    caret->addChild(blank);
    caret->setSize(caretWidth, caretHeight, 0);
}

void OEdit::refitCaret() {
    if (!isLiveGraph(caret) || !isLiveGraph(label) || !isLiveGraph(labelGroup)) return;
    // In a group 24 high, text measured at 18 gives a caret of 18, text at 30 gives 24, and text
    // not yet measured gives 22.
    double h = std::min(label->measuredHeight, labelGroup->height);
    if (h < 1) h = std::max(1.0, labelGroup->height - 2);
    if (caret->height != h || caret->frames.size() != 2) {
        const bool shown = caret->visible;
        caret->setVisible(false);
        buildCaret(h);
        caret->setVisible(shown);
    }
    // Needed even when the height stayed the same, as a new font or window changes the widths that
    // place the caret.
    setCaret(caretIndex);
}

void OEdit::attach(OWindow* w) {
    OButton::attach(w);
    if (w && !(flags & releasing)) refitCaret();
}

OGraph* OEdit::clone() {
    auto* copy = new OEdit();
    fillButtonClone(copy);
    // adoptChildren knows nothing of the caret, which is found here as the group's second child,
    // after the label.
    if (copy->labelGroup && copy->labelGroup->frames.size() > 1)
        copy->caret = dynamic_cast<OClip*>(copy->labelGroup->frames[1].get());
    copy->caretIndex = caretIndex;
    copy->maxLength = maxLength;
    return copy;
}

int OEdit::textLength() const {
    return isLiveGraph(label) ? int(label->text.size()) : 0;
}

// Whatever the label reports, 0 <= start <= end <= length holds on return, so callers can cut with
// these numbers directly. A range of 5 to 9 in a text of 7 becomes 5 to 7.
void OEdit::selection(int& start, int& end) const {
    start = end = 0;
    if (isLiveGraph(label)) label->getSelection(start, end);
    const int n = textLength();
    start = std::clamp(start, 0, n);
    end = std::clamp(end, start, n);
}

// A null text counts as empty. The old selection goes before the new text comes in, as its indexes
// belong to the old one.
void OEdit::setText(const char* text) {
    std::string t = printable(text ? text : "");
    if (t.size() > maxLength) t.resize(maxLength);
    if (!isLiveGraph(label)) return;
    label->setSelection(0, 0);
    selecting = 0;
    label->setText(t.c_str());
    setCaret(int(t.size()));
    updateState();
}

void OEdit::setFont(const FontRecord& font) {
    OButton::setFont(font);
    refitCaret();
}

void OEdit::setCaret(int index) {
    if (!isLiveGraph(label) || !isLiveGraph(caret) || !isLiveGraph(labelGroup)) return;
    const std::string& t = label->text;
    const int n = int(t.size());
    // With nothing to measure or select, any scroll is undone and the caret returns to the left
    // edge.
    if (n == 0) {
        caretIndex = 0;
        label->moveTo(0, label->y, label->z);
        caret->moveTo(0, caret->y, caret->z);
        redrawPending = 1;
        return;
    }
    index = std::clamp(index, 0, n);

    // The selection: Shift with an arrow, or the left button held, selects from where the
    // selection began; an arrow alone drops it.
    const bool shift = keyIsHeld(platform::vk::Shift);
    const bool arrow = keyIsHeld(platform::vk::Left) || keyIsHeld(platform::vk::Right);
    const bool keySelect = arrow && shift;
    const bool mouse = stateFlags & mouseDown;
    if (arrow && !shift) {
        label->setSelection(0, 0);
        selecting = 0;
    } else if (!keySelect && !mouse) {
        // Ends only the selecting in progress; what the label has selected stays.
        selecting = 0;
    } else if (selecting) {
        label->setSelection(anchor, index);
    } else {
        // By keys the selection starts at the old caret: Shift+Right from 3 selects 3 to 4, then 3
        // to 5. By mouse it starts empty at the character clicked.
        anchor = keySelect ? caretIndex : index;
        label->setSelection(anchor, index);
        selecting = keySelect ? selectingByKeys : selectingByMouse;
    }

    // Width of the first `count` characters, or 0 without a window. The clamp lets the scrolling
    // below ask for characters past the end.
    auto widthOf = [&](int count) -> double {
        count = std::clamp(count, 0, n);
        if (!window || count == 0) return 0;
        return window->textWidth(t.substr(0, size_t(count)).c_str(), label->font);
    };
    const double L = widthOf(index);
    const double R = index < n ? widthOf(index + 1) : L;
    const double x0 = label->x, G = labelGroup->width, C = caret->width;
    double caretX = x0 + L;
    if (x0 + L < 0) {
        // Left of the field: bring three more characters into view.
        const double L3 = index >= 3 ? widthOf(index - 3) : 0;
        // At 10 pixels a character, index 5 with the label at -60 has L = 50 and L3 = 20, so the
        // label moves 30 to -30 and the caret stands at 20. The max below guarantees a move large
        // enough to bring the caret back to 0.
        double e = L3 < L ? L - L3 : -(L + x0);
        e = std::max(e, -(L + x0));
        label->moveTo(x0 + e, label->y, label->z);
        caretX = L + x0 + e;
    } else if (x0 + R >= G - C) {
        // Right of the field: four more characters come into view where there are some.
        const double R3 = widthOf(index + 4);
        // At 10 pixels a character, index 10 of 20 in a field of 100 with a caret of 2 has R = 110
        // and R3 = 140, so the text moves 30 left and the caret stands at 70. At the end of the
        // text R3 equals R, and the caret lands on the right edge at 98. The limits below keep it
        // between 0 and that edge.
        double s = R3 > R ? R3 - R : R + x0 - (G - C);
        s = std::min(std::max(s, x0 + L - (G - C)), x0 + L);
        label->moveTo(x0 - s, label->y, label->z);
        caretX = x0 + L - s;
    }
    caret->moveTo(caretX, caret->y, caret->z);
    caretIndex = index;
    redrawPending = 1;
}

// Uses the label unchecked, so a caller must know it is live; deleteSelection knows from a
// selection that is not empty.
void OEdit::replaceText(const std::string& text, int index) {
    int a = 0, b = 0;
    label->getSelection(a, b);
    label->setText(text.c_str());
    label->setSelection(a, b);  // never past the new end
    setCaret(index);
}

bool OEdit::deleteSelection() {
    int a = 0, b = 0;
    selection(a, b);
    if (a >= b) return false;
    std::string t = label->text;
    t.erase(size_t(a), size_t(b - a));
    // Must be cleared first, or replaceText would put the old range back on the shorter text.
    // Deleting 1 to 4 of "abcdef" leaves "aef" with the caret at 1.
    label->setSelection(0, 0);
    selecting = 0;
    replaceText(t, a);
    return true;
}

void OEdit::deleteAt(int i) {
    if (!isLiveGraph(label) || deleteSelection()) return;
    const int n = textLength();
    // Backspace at the start arrives as -1 and Delete at the end as `n`; neither removes anything.
    if (i < 0 || i >= n) return;
    std::string t = label->text;
    t.erase(size_t(i), 1);
    // With the caret at 2, Backspace removes character 1 and the caret drops to 1, while Delete
    // removes character 2 and it stays.
    replaceText(t, i < caretIndex ? caretIndex - 1 : caretIndex);
}

void OEdit::updateState() {
    if (isLiveGraph(caret) && (redrawPending || uint8_t(reportedFlags) != stateFlags)) {
        redrawPending = 0;
        if (window && (stateFlags & focused)) {
            // Restarting at the drawn frame keeps the caret in sight right after each move,
            // whatever point its blinking had reached.
            caret->goToFrame(0, true);
            caret->setVisible(true);
        } else {
            caret->setVisible(false);
        }
    }
    OButton::updateState();
}

void OEdit::copy() {
    if (!window || !isLiveGraph(label)) return;
    int a = 0, b = 0;
    selection(a, b);
    // Nothing selected leaves the clipboard as it was.
    if (a >= b) return;
    platform::desktopPort().setClipboardText(
        std::string_view(label->text).substr(size_t(a), size_t(b - a)));
}

void OEdit::cut() {
    if (!window || !isLiveGraph(label)) return;
    copy();
    if (deleteSelection()) updateState();
}

void OEdit::paste() {
    if (!window || !isLiveGraph(label)) return;
    // Done before the room is counted, so the freed characters can be used: 48 of 50 with 5
    // selected leaves 43, and 7 characters fit.
    deleteSelection();
    std::string add = printable(platform::desktopPort().clipboardText());
    const size_t n = label->text.size();
    // These sizes are unsigned, so a plain subtraction would wrap to a huge number if `maxLength`
    // were lowered below the present length.
    const size_t room = maxLength > n ? maxLength - n : 0;
    if (add.size() > room) add.resize(room);
    if (!add.empty()) {
        const int at = std::clamp(caretIndex, 0, int(n));
        std::string t = label->text;
        t.insert(size_t(at), add);
        replaceText(t, at + int(add.size()));
    }
    updateState();
}

void OEdit::mouseMove(int px, int py) {
    // Taking off the group's and label's offsets gives a position in the text, scrolled or not:
    // pointer 40, group 3, label -30 makes 67.
    if ((selecting & selectingByMouse) && isLiveGraph(label) && isLiveGraph(labelGroup))
        setCaret(label->characterAt(int(px - labelGroup->x - label->x)));
    OButton::mouseMove(px, py);
}

void OEdit::keyDown(int code, int px, int py) {
    if (isLiveGraph(label) && isLiveGraph(labelGroup)) {
        switch (code) {
            case platform::vk::LButton:
                label->setSelection(0, 0);
                selecting = 0;
                // setCaret reads this flag to start a mouse selection; without it no anchor would
                // be set here and mouseMove would not extend anything.
                stateFlags |= mouseDown;  // the button is held from here on
                setCaret(label->characterAt(int(px - labelGroup->x - label->x)));
                break;
            case platform::vk::Back:
                deleteAt(caretIndex - 1);
                break;
            case platform::vk::End:
                setCaret(textLength());
                break;
            case platform::vk::Home:
                setCaret(0);
                break;
            case platform::vk::Left:
                setCaret(caretIndex - 1);
                break;
            case platform::vk::Right:
                setCaret(caretIndex + 1);
                break;
            case platform::vk::Delete:
                deleteAt(caretIndex);
                break;
            case 'A':
                if (keyIsHeld(platform::vk::Control)) selectAll();
                break;
            default:
                break;
        }
    }
    OButton::keyDown(code, px, py);
}

void OEdit::selectAll() {
    if (!isLiveGraph(label)) return;
    // Goes first because setCaret may change the selection itself while an arrow or the mouse
    // button is held; the full range is then set over it.
    setCaret(textLength());
    selecting = 0;
    anchor = 0;
    label->setSelection(0, textLength());
    redrawPending = 1;
}

void OEdit::keyUp(int code, int px, int py) {
    // Only the dragging ends; the selected characters stay selected.
    if (code == platform::vk::LButton) selecting &= uint8_t(~selectingByMouse);
    OButton::keyUp(code, px, py);
}

void OEdit::charInput(char ch) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 32 || u == 127 || !isLiveGraph(label)) return;
    deleteSelection();
    // Tested after the selection is gone, so typing over selected characters works even in a full
    // field.
    if (label->text.size() >= maxLength) return;
    const int at = std::clamp(caretIndex, 0, textLength());
    std::string t = label->text;
    t.insert(size_t(at), 1, ch);
    replaceText(t, at + 1);
    updateState();
}
