// The window's input routing: the pointer and keys to its controls, capture and focus,
// the clipboard shortcuts, Tab, and the client-to-logical coordinates.

#include <cstddef>

#include "engine/OControlInput.h"
#include "engine/OGraph.h"
#include "engine/OWindow.h"
#include "engine/WindowInternal.h"

namespace {

bool isMouseButton(int code) {
    return code == platform::vk::LButton || code == platform::vk::RButton ||
           code == platform::vk::MButton;
}

// The graph object behind a control, if it still exists.
OGraph* liveGraphOf(OControlInput* c, const GraphRef<OGraph>& known) {
    return c ? known.get() : nullptr;
}

}  // namespace

using namespace windowinternal;

void OWindow::releaseCapture() {
    setCapture(nullptr);
}

void OWindow::mouseMove(int mx, int my) {
    if (OGraph* g = liveGraphOf(captureControl, captureGraph)) {
        captureControl->mouseMove(int(mx - g->absX), int(my - g->absY));
        // A control that let the capture go has seen the pointer leave; the control the
        // pointer jumped onto in the same move (a tap, a warp) sees it arrive.
        if (liveGraphOf(captureControl, captureGraph)) return;
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        OGraph* g = controlGraphs[i].get();
        if (!g) continue;
        OControlInput* c = controls[i];
        const int rx = int(mx - g->absX), ry = int(my - g->absY);
        if (c->hitTest(rx, ry)) c->mouseMove(rx, ry);
        if (liveGraphOf(captureControl, captureGraph)) break;
    }
}

void OWindow::keyDown(int code, int kx, int ky) {
    platform::InputPort& in = platform::inputPort();
    const bool ins = in.keyHeld(platform::vk::Insert);
    const bool ctrl = in.keyHeld(platform::vk::Control);
    const bool shift = in.keyHeld(platform::vk::Shift);
    OGraph* capture = liveGraphOf(captureControl, captureGraph);
    OGraph* focus = liveGraphOf(focusControl, focusGraph);
    OControlInput* target = capture ? captureControl : focus ? focusControl : nullptr;
    if ((shift && ins) || (ctrl && (code == 'V' || code == 'v'))) {
        if (target) target->paste();
    } else if ((ctrl && ins) || (ctrl && (code == 'C' || code == 'c'))) {
        if (target) target->copy();
    } else if (ctrl && (code == 'X' || code == 'x')) {
        if (target) target->cut();
    } else if (isMouseButton(code)) {
        if (capture)
            captureControl->keyDown(code, int(kx - capture->absX), int(ky - capture->absY));
    } else if (focus) {
        focusControl->keyDown(code, int(kx - focus->absX), int(ky - focus->absY));
    } else if (code == platform::vk::Tab) {
        focusNext();
    }
}

void OWindow::keyUp(int code, int kx, int ky) {
    OGraph* capture = liveGraphOf(captureControl, captureGraph);
    OGraph* focus = liveGraphOf(focusControl, focusGraph);
    if (isMouseButton(code)) {
        if (capture) captureControl->keyUp(code, int(kx - capture->absX), int(ky - capture->absY));
    } else if (focus) {
        focusControl->keyUp(code, int(kx - focus->absX), int(ky - focus->absY));
    }
}

void OWindow::charInput(char ch) {
    if (liveGraphOf(focusControl, focusGraph)) focusControl->charInput(ch);
}

void OWindow::command(const ControlEvent& event) {
    if (OWindow* o = owner) o->command(event);
}

// --- Input -----------------------------------------------------------------------------------

OWindow::Point OWindow::cursorPosition() {
    int px = 0, py = 0;
    if (!windowId || !platform::inputPort().cursorPosition(windowId, px, py)) px = py = 0;
    return {logicalX(px), logicalY(py)};
}

int OWindow::logicalX(int cx) const {
    return currentWidth > 0 ? int(cx * logicalWidth / currentWidth) : cx;
}

int OWindow::logicalY(int cy) const {
    return currentHeight > 0 ? int(cy * logicalHeight / currentHeight) : cy;
}

void OWindow::setCapture(OControlInput* c) {
    if (c == captureControl) return;
    OControlInput* old = captureControl;
    const GraphRef<OGraph> oldGraph = captureGraph;
    if (liveGraphOf(old, oldGraph)) old->captureChanged(c);
    captureControl = c;
    captureGraph = c ? c->controlGraph() : nullptr;
    // The system capture only follows on the UI thread; a control hidden during a tick
    // loses the capture all the same, and the desktop captures while a button is held.
    if (windowId && !systemWindowGone && onUiThread())
        platform::inputPort().setMouseCapture(windowId, c != nullptr);
    if (c) c->captureChanged(c);
}

void OWindow::setFocus(OControlInput* c) {
    if (c && !c->focusable) return;
    if (c == focusControl) return;
    OControlInput* old = focusControl;
    const GraphRef<OGraph> oldGraph = focusGraph;
    if (liveGraphOf(old, oldGraph)) old->focusChanged(c);
    focusControl = c;
    focusGraph = c ? c->controlGraph() : nullptr;
    if (c) c->focusChanged(c);
}

void OWindow::focusNext() {
    size_t start = 0;
    if (OGraph* g = liveGraphOf(focusControl, focusGraph)) {
        while (isLiveGraph(g->parent) && g->parent != g) g = g->parent;
        auto it = findRef(controlGraphs, g);
        start = it == controlGraphs.end() ? 1 : size_t(it - controlGraphs.begin()) + 1;
    }
    for (size_t i = start; i < controls.size(); ++i) {
        if (isLiveGraph(controlGraphs[i]) && controls[i]->focusable) {
            setFocus(controls[i]);
            return;
        }
    }
    setFocus(nullptr);
}
