/*
 * Routes pointer, key and character input to the attached controls. Controls and their graph
 * objects sit in two lists with matching indexes, and the capture and the focus are likewise kept
 * as a control plus a reference to its graph object. That reference is checked before the control
 * is called, because the plain control pointer cannot tell whether the control still exists. Mouse
 * buttons go to the capture and other keys to the focus, after the clipboard shortcuts have been
 * picked out.
 */
#include "engine/WindowInput.h"

#include <algorithm>
#include <cstddef>

#include "engine/OControlInput.h"
#include "engine/OGraph.h"
#include "engine/platform/Platform.h"

namespace {

bool isMouseButton(int code) {
    return code == platform::vk::LButton || code == platform::vk::RButton ||
           code == platform::vk::MButton;
}

// The graph object behind a control, if it still exists.
OGraph* liveGraphOf(OControlInput* c, const GraphRef<OGraph>& known) {
    return c ? known.get() : nullptr;
}

// Whether `g` is `top` or nested in it (a check box's state control is the capture
// while the check box is the control in the window's list).
bool within(OGraph* g, OGraph* top) {
    // The depth limit ends the walk even if the parent links form a loop. A null `top` matches
    // nothing.
    for (int depth = 0; top && g && depth < 64; ++depth, g = g->parent)
        if (g == top) return true;
    return false;
}

// Where `g` is in a list of references, by address (it may be gone already).
template <class List>
auto findRef(List& list, const OGraph* g) {
    return std::find_if(list.begin(), list.end(),
                        [g](const GraphRef<OGraph>& r) { return r.raw() == g; });
}

}  // namespace

WindowInput::WindowInput(std::function<void(bool held)> systemCapture)
    : systemCapture_(std::move(systemCapture)) {}

bool WindowInput::holds(const OGraph* g) const {
    return findRef(controlGraphs_, g) != controlGraphs_.end();
}

int32_t WindowInput::add(OControlInput* c, OGraph* g) {
    // Both lists grow together; an index into one must name the same control in the other.
    controls_.push_back(c);
    controlGraphs_.push_back(g);
    return int32_t(controls_.size());
}

bool WindowInput::remove(OGraph* g) {
    auto ct = findRef(controlGraphs_, g);
    if (ct == controlGraphs_.end()) return false;
    const size_t at = size_t(ct - controlGraphs_.begin());
    controlGraphs_.erase(ct);
    controls_.erase(controls_.begin() + long(at));
    // With three controls, removing index 1 moves the last one from index 2 to 1, and its order
    // drops by one to follow.
    for (size_t i = at; i < controlGraphs_.size(); ++i)
        if (isLiveGraph(controlGraphs_[i])) --controlGraphs_[i]->order;
    return true;
}

void WindowInput::letGoOf(OGraph* g) {
    // Call this while the object still exists: setCapture and setFocus tell the old control of its
    // loss only if its graph object is alive.
    if (within(captureGraph_, g)) setCapture(nullptr);
    if (within(focusGraph_, g)) setFocus(nullptr);
}

void WindowInput::dropFocusAndCapture() {
    capture_ = focus_ = nullptr;
    captureGraph_ = focusGraph_ = nullptr;
}

std::vector<GraphRef<OGraph>> WindowInput::clear() {
    std::vector<GraphRef<OGraph>> gone = std::move(controlGraphs_);
    // A moved-from vector has no promised contents, so the graph list is cleared explicitly too.
    controls_.clear();
    controlGraphs_.clear();
    dropFocusAndCapture();
    return gone;
}

void WindowInput::tick(uint32_t now) {
    for (size_t i = 0; i < controlGraphs_.size(); ++i) {
        // The reference is copied and the size read anew each round, so a tick may change the list
        // without leaving a stale iterator here.
        const GraphRef<OGraph> g = controlGraphs_[i];
        if (isLiveGraph(g)) g->tick(now);
    }
}

void WindowInput::mouseMove(int mx, int my) {
    if (OGraph* g = liveGraphOf(capture_, captureGraph_)) {
        capture_->mouseMove(int(mx - g->absX), int(my - g->absY));
        // A control that let the capture go has seen the pointer leave; the control the
        // pointer jumped onto in the same move (a tap, a warp) sees it arrive.
        if (liveGraphOf(capture_, captureGraph_)) return;
    }
    for (size_t i = 0; i < controls_.size(); ++i) {
        OGraph* g = controlGraphs_[i].get();
        if (!g) continue;
        OControlInput* c = controls_[i];
        const int rx = int(mx - g->absX), ry = int(my - g->absY);
        if (c->hitTest(rx, ry)) c->mouseMove(rx, ry);
        // Overlapping controls under the pointer each hear the move until one of them holds the
        // capture.
        if (liveGraphOf(capture_, captureGraph_)) break;
    }
}

void WindowInput::keyDown(int code, int kx, int ky) {
    platform::InputPort& in = platform::inputPort();
    const bool ins = in.keyHeld(platform::vk::Insert);
    const bool ctrl = in.keyHeld(platform::vk::Control);
    const bool shift = in.keyHeld(platform::vk::Shift);
    OGraph* capture = liveGraphOf(capture_, captureGraph_);
    OGraph* focus = liveGraphOf(focus_, focusGraph_);
    // Clipboard shortcuts prefer the capture to the focus. With neither alive the shortcut is
    // still used up and does nothing.
    OControlInput* target = capture ? capture_ : focus ? focus_ : nullptr;
    if ((shift && ins) || (ctrl && (code == 'V' || code == 'v'))) {
        if (target) target->paste();
    } else if ((ctrl && ins) || (ctrl && (code == 'C' || code == 'c'))) {
        if (target) target->copy();
    } else if (ctrl && (code == 'X' || code == 'x')) {
        if (target) target->cut();
    } else if (isMouseButton(code)) {
        // A button pressed while nobody holds the capture is dropped.
        if (capture) capture_->keyDown(code, int(kx - capture->absX), int(ky - capture->absY));
    } else if (focus) {
        // Tab comes here as well while a control has the focus, so the control itself receives it.
        focus_->keyDown(code, int(kx - focus->absX), int(ky - focus->absY));
    } else if (code == platform::vk::Tab) {
        focusNext();
    }
}

void WindowInput::keyUp(int code, int kx, int ky) {
    OGraph* capture = liveGraphOf(capture_, captureGraph_);
    OGraph* focus = liveGraphOf(focus_, focusGraph_);
    if (isMouseButton(code)) {
        if (capture) capture_->keyUp(code, int(kx - capture->absX), int(ky - capture->absY));
    } else if (focus) {
        // Shortcuts are not filtered on release: the focus can hear a key go up whose press became
        // a copy or paste.
        focus_->keyUp(code, int(kx - focus->absX), int(ky - focus->absY));
    }
}

void WindowInput::charInput(char ch) {
    if (liveGraphOf(focus_, focusGraph_)) focus_->charInput(ch);
}

void WindowInput::setCapture(OControlInput* c) {
    if (c == capture_) return;
    OControlInput* old = capture_;
    const GraphRef<OGraph> oldGraph = captureGraph_;
    // The old control hears of the change first, while capture_ still names it, and is passed its
    // successor or null.
    if (liveGraphOf(old, oldGraph)) old->captureChanged(c);
    capture_ = c;
    captureGraph_ = c ? c->controlGraph() : nullptr;
    // Called on a handover between two controls too, again with true.
    if (systemCapture_) systemCapture_(c != nullptr);
    // The new control is told last, when the state is complete. It is passed itself, which tells
    // gaining from losing.
    if (c) c->captureChanged(c);
}

void WindowInput::setFocus(OControlInput* c) {
    // A refused control leaves the present focus where it was.
    if (c && !c->focusable) return;
    if (c == focus_) return;
    OControlInput* old = focus_;
    const GraphRef<OGraph> oldGraph = focusGraph_;
    if (liveGraphOf(old, oldGraph)) old->focusChanged(c);
    focus_ = c;
    focusGraph_ = c ? c->controlGraph() : nullptr;
    if (c) c->focusChanged(c);
}

void WindowInput::focusNext() {
    size_t start = 0;
    // The focus may be nested inside an attached control, so the search climbs to the outermost
    // live parent, the one the list can hold. Found at index 2, the search starts at 3.
    if (OGraph* g = liveGraphOf(focus_, focusGraph_)) {
        while (isLiveGraph(g->parent) && g->parent != g) g = g->parent;
        auto it = findRef(controlGraphs_, g);
        start = it == controlGraphs_.end() ? 1 : size_t(it - controlGraphs_.begin()) + 1;
    }
    for (size_t i = start; i < controls_.size(); ++i) {
        if (isLiveGraph(controlGraphs_[i]) && controls_[i]->focusable) {
            setFocus(controls_[i]);
            return;
        }
    }
    // There is no wrap-around here; with no focus left, the next Tab starts again from index 0.
    setFocus(nullptr);
}

bool WindowInput::onControl(int lx, int ly) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        OGraph* g = controlGraphs_[i].get();
        if (g && controls_[i]->hitTest(int(lx - g->absX), int(ly - g->absY))) return true;
    }
    return false;
}
