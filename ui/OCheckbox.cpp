/*
 * Keeps its state controls as children whose index is the state number, and shows the one at
 * `current`. Input and hit tests go down to that child in its own coordinates. Its events come
 * back through notify, which reports them as the box's own, takes over the child's flags and, on a
 * click, advances the state. setState then carries focus, capture and hover to the next child, so
 * the box goes on acting as one control.
 */
#include "ui/OCheckbox.h"

#include "engine/OWindow.h"
#include "ui/OButton.h"

OCheckbox::OCheckbox(OControl* unticked, OControl* ticked, bool canFocus,
                     const char* fallbackClipPath) {
    focusable = canFocus ? 1 : 0;
    // Without its own pictures a box still shows which state it is in.
    if (!isLiveGraph(unticked)) unticked = new OButton("", fallbackClipPath, 0, 1, 1, false);
    // Both fallbacks come from the same clip, so the X is what tells the ticked one apart.
    if (!isLiveGraph(ticked)) ticked = new OButton("X", fallbackClipPath, 0, 1, 1, false);
    unticked->setVisible(true);
    ticked->setVisible(false);
    addChild(unticked);
    addChild(ticked);
    current = 0;
}

OGraph* OCheckbox::clone() {
    auto* copy = new OCheckbox();
    fillControlClone(copy);
    copy->current = current;
    return copy;
}

// Gives nullptr for an index out of range, a dead child or one that is no control; callers test
// for it.
OControl* OCheckbox::stateControl() const {
    if (!validFrame(current) || !isLiveGraph(frames[size_t(current)])) return nullptr;
    return dynamic_cast<OControl*>(frames[size_t(current)].get());
}

bool OCheckbox::hitTest(int px, int py) {
    OControl* s = stateControl();
    if (!visible || !s) return false;
    return s->hitTest(int(px - s->x), int(py - s->y));
}

void OCheckbox::setText(const char* text) {
    for (OGraph* f : frames)
        if (auto* c = isLiveGraph(f) ? dynamic_cast<OControl*>(f) : nullptr) c->setText(text);
}

std::string OCheckbox::getText() {
    OControl* s = stateControl();
    return s ? s->getText() : std::string();
}

void OCheckbox::captureChanged(OControlInput* control) {
    OControl* s = stateControl();
    if (control == static_cast<OControlInput*>(this) && s && window) {
        window->setCapture(s);
        return;
    }
    OControl::captureChanged(control);
}

// A child that cannot take the focus leaves it with the box, and the base class is not called in
// that case either.
void OCheckbox::focusChanged(OControlInput* control) {
    OControl* s = stateControl();
    if (control == static_cast<OControlInput*>(this) && s) {
        if (s->focusable && window) window->setFocus(s);
        return;
    }
    OControl::focusChanged(control);
}

void OCheckbox::mouseMove(int px, int py) {
    if (OControl* s = stateControl()) s->mouseMove(int(px - s->x), int(py - s->y));
}

void OCheckbox::keyDown(int code, int px, int py) {
    if (OControl* s = stateControl()) s->keyDown(code, int(px - s->x), int(py - s->y));
}

void OCheckbox::keyUp(int code, int px, int py) {
    if (OControl* s = stateControl()) s->keyUp(code, int(px - s->x), int(py - s->y));
}

void OCheckbox::charInput(char ch) {
    if (OControl* s = stateControl()) s->charInput(ch);
}

// Listeners hear the event first and may destroy the box, hence the check after it. `current` is
// read only afterwards, so a listener's reset counts: a box put back to 0 during a click ends in
// state 1.
void OCheckbox::notify(OControl* sender, uint16_t event) {
    OControl::notify(this, event);
    if (!isLiveGraph(this)) return;
    if (sender != this && isLiveGraph(sender)) {
        stateFlags = sender->stateFlags;
        reportedFlags = sender->stateFlags;
    }
    if (event == clicked && !frames.empty()) setState(current + 1);
}

void OCheckbox::setState(int index) {
    if (frames.empty()) return;
    OControl* old = stateControl();
    const uint8_t had = old ? old->stateFlags : 0;
    if (old) old->setVisible(false);
    // Any index out of range, negative ones too, becomes 0; this is how a click in the last state
    // wraps round.
    current = index >= 0 && index < int(frames.size()) ? index : 0;
    OControl* shown = stateControl();
    if (!shown) return;
    shown->setVisible(true);
    // Capture has to move before the hover test below, which looks for it on the new child.
    if (OWindow* w = window) {
        if (had & focused) w->setFocus(shown);
        if (had & captured) w->setCapture(shown);
    }
    // Both states lie under the pointer: the one shown now is under it too, so a second
    // click without moving the mouse toggles again (and no second hover sound plays).
    if ((had & over) && (shown->stateFlags & captured)) {
        // With `over` set in both fields a later updateState finds no difference in that bit and
        // would not switch the look for it, so showLook is called directly.
        shown->stateFlags |= over;
        shown->reportedFlags |= over;
        if (auto* b = dynamic_cast<OButton*>(shown)) b->showLook();
    }
}

int OCheckbox::getState() const {
    return validFrame(current) ? current : 0;
}
