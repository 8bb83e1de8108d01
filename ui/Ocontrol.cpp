/*
 * Turns mouse, key, focus and capture calls into control events. The input methods change bits in
 * stateFlags and call updateState, which compares them with reportedFlags and sends the
 * differences through notify. From there an event climbs the parent controls and ends in the
 * window's command. A click is not an input of its own: it is derived from a release while the
 * control is still hovered or focused.
 */
#include "ui/Ocontrol.h"

#include <vector>

#include "engine/OWindow.h"
#include "engine/platform/Platform.h"
#include "ui/Sound.h"

namespace {

// The window a control may talk to: attached and still there.
OWindow* liveWindow(OGraph* g) {
    return g->window;
}

}  // namespace

OControl::OControl() {
    z = -1.0;
}

OControl::~OControl() = default;

void OControl::unload() {
    hoverSound.clear();
    clickSound.clear();
    OGroup::unload();
}

// The state flags are left out, so the clone of a hovered or pressed control starts with none set.
void OControl::fillControlClone(OControl* copy) {
    fillClone(copy);
    copy->hoverSound = hoverSound;
    copy->clickSound = clickSound;
    copy->focusable = focusable;
}

OGraph* OControl::clone() {
    auto* copy = new OControl();
    fillControlClone(copy);
    return copy;
}

bool OControl::holds(const OControlInput* c) const {
    if (!c) return false;
    if (c == static_cast<const OControlInput*>(this)) return true;
    for (OGraph* child : frames) {
        auto* inner = dynamic_cast<OControl*>(child);
        if (inner && isLiveGraph(inner) && inner->holds(c)) return true;
    }
    return false;
}

void OControl::setVisible(bool b) {
    // Taken before the base call, while `visible` still holds the old state; hiding a control that
    // is already hidden leaves capture and focus alone.
    const bool hiding = visible && !b;
    OGroup::setVisible(b);
    if (!hiding) return;
    if (OWindow* w = liveWindow(this)) {
        if (holds(w->captureControl())) w->setCapture(nullptr);
        if (holds(w->focusControl())) w->setFocus(nullptr);
    }
}

bool OControl::hitTest(int px, int py) {
    return visible && px >= 0 && px < width && py >= 0 && py < height;
}

void OControl::setText(const char*) {}

void OControl::setFont(const FontRecord&) {}

std::string OControl::getText() {
    return {};
}

void OControl::updateState() {
    const uint8_t before = uint8_t(reportedFlags), now = stateFlags;
    reportedFlags = now;
    OWindow* w = liveWindow(this);
    if (!w || before == now) return;
    w->compose(false);
    // The flags are reported before the events go out, so a handler that looks at the
    // control again (or changes it) never sees the same change twice.
    std::vector<uint16_t> events;
    // `clickWhen` is the flag that must still be set when `bit` falls for the release to count as
    // a click; 0 rules a click out. A mouse release over the control takes the flags from 3 to 1
    // and gives mouseReleased, then clicked; outside it, 2 to 0 gives mouseReleased alone.
    auto edge = [&](uint8_t bit, uint16_t set, uint16_t cleared, uint8_t clickWhen) {
        if ((before ^ now) & bit) {
            if (now & bit) {
                events.push_back(set);
            } else {
                events.push_back(cleared);
                if (clickWhen && (now & clickWhen)) events.push_back(clicked);
            }
        }
    };
    edge(over, entered, left, 0);
    edge(mouseDown, mousePressed, mouseReleased, over);
    edge(enterDown, enterPressed, enterReleased, focused);
    edge(focused, focusGained, focusLost, 0);
    edge(captured, captureGained, captureLost, 0);
    for (uint16_t e : events) {
        if (!isLiveGraph(this)) return;  // a handler disposed of the control
        notify(this, e);
    }
}

void OControl::copy() {}

void OControl::cut() {}

void OControl::paste() {}

// Losing the capture clears `over` along with mouseDown, so a held mouse button is reported as
// released without a click.
void OControl::captureChanged(OControlInput* control) {
    if (control == static_cast<OControlInput*>(this))
        stateFlags |= captured;
    else
        stateFlags &= uint8_t(~(over | mouseDown | enterDown | captured));
    updateState();
}

void OControl::mouseMove(int px, int py) {
    OWindow* w = liveWindow(this);
    if (hitTest(px, py)) {
        // Tested before `over` is set below, so the capture is requested on the first move onto
        // the control, not on each further one.
        if (w && !(stateFlags & (over | mouseDown))) w->setCapture(this);
        if (w && !(stateFlags & focused) && focusable) w->setFocus(this);
        stateFlags |= over;
    } else {
        stateFlags &= uint8_t(~over);
        // Held down on the control, it keeps the capture: releasing outside is no click.
        if (w && !(stateFlags & mouseDown) && w->captureControl() == this) w->setCapture(nullptr);
    }
    updateState();
}

// Losing the focus clears focused and enterDown in one step: 12 to 0 gives enterReleased and
// focusLost but no click, which needs focused still set.
void OControl::focusChanged(OControlInput* control) {
    if (control == static_cast<OControlInput*>(this))
        stateFlags |= focused;
    else
        stateFlags &= uint8_t(~(focused | enterDown));
    updateState();
}

void OControl::keyDown(int code, int, int) {
    OWindow* w = liveWindow(this);
    if (code == platform::vk::LButton) {
        stateFlags |= mouseDown;
        if (w && focusable) w->setFocus(this);
        if (w) w->setCapture(this);
    } else if (code == platform::vk::Tab) {
        if (w) w->focusNext();
    } else if (code == platform::vk::Return) {
        stateFlags |= enterDown;
    }
    // The window calls above may reach a handler that disposes of this control.
    if (isLiveGraph(this)) updateState();
}

void OControl::keyUp(int code, int, int) {
    if (code == platform::vk::LButton) stateFlags &= uint8_t(~mouseDown);
    if (code == platform::vk::Return) stateFlags &= uint8_t(~enterDown);
    updateState();
}

void OControl::charInput(char) {}

// A parent that does not override this plays its own sounds for its children's events too.
// `sender` is passed on unchanged, so isSender in a window's command can recognise a nested
// control.
void OControl::notify(OControl* sender, uint16_t event) {
    if (event == entered && !hoverSound.empty()) playControlSound(hoverSound);
    if (event == clicked && !clickSound.empty()) playControlSound(clickSound);
    if (auto* up = isLiveGraph(parent) ? dynamic_cast<OControl*>(parent.get()) : nullptr) {
        up->notify(sender, event);
    } else if (OWindow* w = liveWindow(this)) {
        w->command(ControlEvent{sender, event});
    }
}

void OControl::setSounds(const char* hover, const char* click) {
    hoverSound = hover ? hover : "";
    clickSound = click ? click : "";
}
