#include "engine/OWindow.h"

#include <algorithm>
#include <thread>

#include "engine/OControlInput.h"
#include "engine/OGraph.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/WindowInternal.h"

namespace {

// Whether `g` is `top` or nested in it (a check box's state control is the capture
// while the check box is the control in the window's list).
bool within(OGraph* g, OGraph* top) {
    for (int depth = 0; top && g && depth < 64; ++depth, g = g->parent)
        if (g == top) return true;
    return false;
}

}  // namespace

using namespace windowinternal;

OWindow::OWindow(OWindow* ownerWindow) {
    Lock lock(platform::engineLock());
    failed = constructionFailed;
    if (!platform::hasBackend()) return;
    if (uiThread == std::thread::id{}) uiThread = std::this_thread::get_id();
    platform::WindowPort& be = platform::windowPort();
    startTickThread();
    const OWindowSetup& setup = windowSetup();
    placement = setup.placement;
    style = setup.style;
    owner = ownerWindow;
    background = setup.background;

    platform::WindowParams params;
    params.clientWidth = setup.clientWidth;
    params.clientHeight = setup.clientHeight;
    if (params.clientWidth <= 0 || params.clientHeight <= 0) {
        int sw = 0, sh = 0;
        platform::videoPort().screenSize(sw, sh);
        if (params.clientWidth <= 0) params.clientWidth = sw;
        if (params.clientHeight <= 0) params.clientHeight = sh;
    }
    params.title = owner ? "Dialog window" : "Grubler";
    params.captionless = style & OWindowSetup::styleNoCaption;
    params.bordered = style & OWindowSetup::styleBorder;
    params.owner = owner ? owner->windowId : 0;
    params.background = background;
    windowId = be.createWindow(params);
    if (!windowId) return;

    int cw = params.clientWidth, ch = params.clientHeight;
    be.clientSize(windowId, cw, ch);
    logicalWidth = cw;
    logicalHeight = ch;
    currentWidth = cw;
    currentHeight = ch;
    platform::Rect outer;
    if (be.windowRect(windowId, outer)) {
        outerWidth = outer.right - outer.left;
        outerHeight = outer.bottom - outer.top;
    } else {
        outerWidth = cw;
        outerHeight = ch;
    }
    byId()[windowId] = this;
    if (owner) owner->setSuspended(true);
    failed = constructed;

    composer.createBuffers(cw, ch, background);
    const GraphIdentity slot = graphslots::acquire();
    identity_ = {slot.slot, slot.generation, true};
    allWindows().push_back(this);
    place();
    be.showWindow(windowId);
}

OWindow::~OWindow() {
    Lock lock(platform::engineLock());
    // Deleted without destroy(): the same teardown gives back what the window holds (only
    // the engine's part of it: the derived window is already gone).
    teardown(false);
    auto& ended = endedWindows();
    ended.erase(std::remove(ended.begin(), ended.end(), this), ended.end());
}

bool OWindow::open() {
    Lock lock(platform::engineLock());
    if (state != Lifecycle::Made && state != Lifecycle::Open) return false;
    state = Lifecycle::Open;
    closed = false;
    if (frameRate < 1) frameRate = 1;
    if (tickThreadRunning()) {
        tickSet().insert(this);
        // The ticker may be in a long wait (nothing to tick before this window came).
        platform::clockPort().wakeTicker();
    }
    compose(false);
    return true;
}

bool OWindow::closeContents() {
    Lock lock(platform::engineLock());
    if (state == Lifecycle::Made || state == Lifecycle::Open) state = Lifecycle::TearingDown;
    closing = true;
    closed = true;
    composer.pendingChanges.clear();
    std::vector<GraphRef<OGraph>> gone = std::move(objects);
    gone.insert(gone.end(), controlGraphs.begin(), controlGraphs.end());
    objects.clear();
    controls.clear();
    controlGraphs.clear();
    captureControl = focusControl = nullptr;
    captureGraph = focusGraph = nullptr;
    for (const GraphRef<OGraph>& g : gone)
        if (isLiveGraph(g)) g->release();
    composer.clear();
    return true;
}

void OWindow::handleMessage(const platform::Message& msg) {
    using T = platform::MessageType;
    switch (msg.type) {
        case T::Destroy:
            onDestroyed();
            break;
        case T::Size: {
            platform::WindowPort& be = platform::windowPort();
            int cw = msg.x, ch = msg.y;
            if (cw <= 0 || ch <= 0) be.clientSize(windowId, cw, ch);
            platform::Rect outer;
            if (be.windowRect(windowId, outer)) {
                outerWidth = outer.right - outer.left;
                outerHeight = outer.bottom - outer.top;
            }
            if (cw <= 0 || ch <= 0) break;
            scaleX = cw / logicalWidth;
            scaleY = ch / logicalHeight;
            currentWidth = cw;
            currentHeight = ch;
            composer.setClientSize(cw, ch);
            compose(true);
            break;
        }
        case T::Paint:
            compose(true);
            break;
        case T::Close: {
            const bool allow = closing || msg.code == platform::closeWithoutAsking || queryClose();
            if (allow) onDestroyed();
            break;
        }
        case T::KeyDown:
        case T::KeyUp: {
            const Point p = cursorPosition();
            if (msg.type == T::KeyDown)
                keyDown(msg.code, p.x, p.y);
            else
                keyUp(msg.code, p.x, p.y);
            break;
        }
        case T::Char:
            charInput(char(uint8_t(msg.code)));
            break;
        case T::MouseMove:
        case T::MouseDown:
        case T::MouseUp: {
            const int lx = logicalX(msg.x), ly = logicalY(msg.y);
            if (msg.type == T::MouseMove)
                mouseMove(lx, ly);
            else if (msg.type == T::MouseDown)
                keyDown(msg.code, lx, ly);
            else
                keyUp(msg.code, lx, ly);
            break;
        }
        default:
            break;
    }
}

bool OWindow::queryClose() {
    return true;
}

bool OWindow::frameDue(uint32_t now) {
    const platform::FineTime t = passTime(now);
    const int64_t period =
        int64_t(1000000) * 100 /
        (int64_t(std::clamp(frameRate, 1, 1000000)) * std::clamp(pacePercent, 1, 100));
    if (dueSet) {
        const int64_t late = -microsUntilDue(t);
        if (late < 0) return false;
        if (late < catchUpFrames * period) {
            // On time or a little late: the next frame keeps the beat, so the rate holds on
            // average even when the period is not a whole number of milliseconds.
            const int64_t next = int64_t(dueUs) + period;
            dueMs += uint32_t(next / 1000);
            dueUs = uint32_t(next % 1000);
            return true;
        }
    }
    // The first frame, or one after a long stall: the beat starts again from now instead
    // of racing through every frame that was missed.
    const int64_t next = int64_t(t.us) + period;
    dueMs = t.ms + uint32_t(next / 1000);
    dueUs = uint32_t(next % 1000);
    dueSet = true;
    return true;
}

int64_t OWindow::microsUntilDue(platform::FineTime t) const {
    if (!dueSet) return 0;
    return int64_t(int32_t(dueMs - t.ms)) * 1000 + int64_t(dueUs) - int64_t(t.us);
}

bool OWindow::takeFrame(uint32_t now) {
    frameTaken = frameDue(now);
    return frameTaken;
}

uint32_t OWindow::clipClock() const {
    return platform::hasBackend() ? platform::clockPort().nowMs() : 0;
}

void OWindow::tick(uint32_t now) {
    if (frameTaken)
        frameTaken = false;
    else if (!frameDue(now))
        return;
    lastTickTime = now;
    if (closed) return;
    for (size_t i = 0; i < objects.size(); ++i) {
        const GraphRef<OGraph> g = objects[i];
        if (isLiveGraph(g)) g->tick(now);
    }
    for (size_t i = 0; i < controlGraphs.size(); ++i) {
        const GraphRef<OGraph> g = controlGraphs[i];
        if (isLiveGraph(g)) g->tick(now);
    }
    compose(false);
}

bool OWindow::graphChanged(OGraph* top, OGraph* changed, uint8_t kind, GraphRect r) {
    if (closing || (kind != 0 && kind != 1) || !changed) return true;
    const GraphRect i = roundRect(r);
    if (i.empty()) return true;
    OGraphNotify n;
    n.topObject = top;
    n.order = top ? top->order : 0;
    n.object = changed;
    n.left = i.left;
    n.top = i.top;
    n.right = i.right;
    n.bottom = i.bottom;
    n.depth = changed->absZ;
    n.removal = kind;
    composer.queue(n);
    return true;
}

// --- Lifecycle -----------------------------------------------------------------------------

void OWindow::onDestroyed() {
    if (closing || state == Lifecycle::TearingDown || state == Lifecycle::Gone) {
        // Already on its way out: only the system window goes now.
        destroySystemWindow();
        return;
    }
    teardown(isMainWindow || deleteOnDestroy);
}

void OWindow::destroy() {
    teardown(true);
}

void OWindow::teardown(bool deleteAfter) {
    bool endsProgram = false;
    {
        Lock lock(platform::engineLock());
        if (state != Lifecycle::Gone) {
            const bool contentsReleased = state == Lifecycle::TearingDown;
            state = Lifecycle::TearingDown;
            closing = true;
            tickSet().erase(this);
            captureControl = focusControl = nullptr;
            captureGraph = focusGraph = nullptr;
            // Windows this one owns end first, as dialogs end with the window they belong to.
            for (auto it = allWindows().rbegin(); it != allWindows().rend();) {
                OWindow* child = *it;
                ++it;
                if (child->owner == this && child != this) {
                    child->owner = nullptr;
                    child->destroy();
                    it = allWindows().rbegin();
                }
            }
            if (OWindow* o = owner) o->setSuspended(false);
            owner = nullptr;
            auto id = byId().find(windowId);
            if (id != byId().end() && id->second == this) byId().erase(id);
            if (!contentsReleased) closeContents();
            destroySystemWindow();
            auto& l = allWindows();
            l.erase(std::remove(l.begin(), l.end(), this), l.end());
            if (identity_.valid) {
                // References taken until now read as closed from here on.
                graphslots::retire(identity_.slot);
                identity_.valid = false;
            }
            state = Lifecycle::Gone;
            endsProgram = isMainWindow;
            if (endsProgram) {
                // No window is ticked from now on, and the message loop ends.
                haltTicking();
                platform::messagePort().postQuit(0);
            }
        }
        if (deleteAfter && !deletePending) {
            deletePending = true;
            if (engineCallDepth > 0) {
                endedWindows().push_back(this);
                deleteAfter = false;
            }
        } else {
            deleteAfter = false;
        }
    }
    // Waiting for the tick thread needs the lock free: inside a message or a pass it is not,
    // so there the entry stops the thread once the Quit has ended its loop.
    if (endsProgram && engineCallDepth == 0) stopTickThread(1000);
    if (deleteAfter) delete this;
}

void OWindow::destroySystemWindow() {
    if (!windowId || systemWindowGone || !platform::hasBackend()) return;
    platform::windowPort().setDragTest(windowId, {});
    platform::windowPort().destroyWindow(windowId);
    systemWindowGone = true;
}

void OWindow::postClose() {
    platform::Message m;
    m.type = platform::MessageType::Close;
    m.window = windowId;
    platform::messagePort().postMessage(m);
}

void OWindow::setSuspended(bool s) {
    if (windowId && !systemWindowGone) platform::windowPort().setEnabled(windowId, !s);
    suspended = s;
    if (!s && windowId && !systemWindowGone && onUiThread())
        platform::windowPort().activate(windowId);
}

void OWindow::place() {
    if (placement == 0 || logicalWidth == 0 || logicalHeight == 0) return;
    platform::WindowPort& be = platform::windowPort();
    double left = 0, top = 0, right = 0, bottom = 0;
    platform::Rect outer;
    if (owner && be.windowRect(owner->windowId, outer)) {
        // Centred on the owner's client area.
        int bl = 0, bt = 0, br = 0, bb = 0;
        be.borderSizes(owner->windowId, bl, bt, br, bb);
        left = outer.left + bl;
        top = outer.top + bt;
        right = outer.right - br;
        bottom = outer.bottom - bb;
    } else {
        int sw = 0, sh = 0;
        platform::videoPort().screenSize(sw, sh);
        right = sw;
        bottom = sh;
    }
    moveWindowTo(left + ((right - left) - logicalWidth) * 0.5,
                 top + ((bottom - top) - logicalHeight) * 0.5);
}

bool OWindow::moveWindowTo(double nx, double ny) {
    if (!windowId || systemWindowGone) return false;
    platform::windowPort().moveWindow(windowId, int(nx), int(ny));
    return true;
}

void OWindow::setDragArea(int left, int top, int right, int bottom) {
    dragArea = {left, top, right, bottom};
    if (!windowId || systemWindowGone) return;
    if (dragArea.empty()) {
        platform::windowPort().setDragTest(windowId, {});
        return;
    }
    const platform::WindowId id = windowId;
    platform::windowPort().setDragTest(id, [id](int cx, int cy) {
        Lock lock(platform::engineLock());
        OWindow* w = fromId(id);
        return w && w->inDragArea(cx, cy);
    });
}

bool OWindow::inDragArea(int cx, int cy) {
    if (closing) return false;
    const int lx = logicalX(cx), ly = logicalY(cy);
    if (lx < dragArea.left || lx >= dragArea.right || ly < dragArea.top || ly >= dragArea.bottom)
        return false;
    for (size_t i = 0; i < controls.size(); ++i) {
        OGraph* g = controlGraphs[i].get();
        if (g && controls[i]->hitTest(int(lx - g->absX), int(ly - g->absY))) return false;
    }
    return true;
}

void OWindow::setRestored(bool restored) {
    if (windowId && !systemWindowGone) platform::windowPort().setMinimized(windowId, !restored);
}

void OWindow::keepAspect(int& w, int& h) {
    w = std::max(w, 100);
    h = std::max(h, 100);
    if (currentHeight > 0 && double(w) / h > double(currentWidth) / currentHeight)
        h = int(w * logicalHeight / logicalWidth);
    else
        w = int(h * logicalWidth / logicalHeight);
}

// --- Graph objects ------------------------------------------------------------------------

void OWindow::addGraph(OGraph* g) {
    Lock lock(platform::engineLock());
    if (!isLiveGraph(g)) return;
    if (g->window == this &&
        (findRef(objects, g) != objects.end() || findRef(controlGraphs, g) != controlGraphs.end()))
        return;  // already attached here: listing it twice would tick it twice
    if (auto* c = dynamic_cast<OControlInput*>(g)) {
        controls.push_back(c);
        controlGraphs.push_back(g);
        g->order = int32_t(controls.size()) + 10000;
    } else {
        objects.push_back(g);
        g->order = int32_t(objects.size());
    }
    frameRate = std::max(frameRate, g->clipFrameRate());
    g->attach(this);
}

void OWindow::removeGraph(OGraph* g) {
    Lock lock(platform::engineLock());
    if (!closing) {
        if (within(captureGraph, g)) setCapture(nullptr);
        if (within(focusGraph, g)) setFocus(nullptr);
        auto it = findRef(objects, g);
        if (it != objects.end()) {
            const size_t at = size_t(it - objects.begin());
            objects.erase(it);
            for (size_t i = at; i < objects.size(); ++i)
                if (isLiveGraph(objects[i])) --objects[i]->order;
            composer.refreshOrders();
            if (isLiveGraph(g) && !(g->flags & OGraph::releasing)) g->attach(nullptr);
        }
        auto ct = findRef(controlGraphs, g);
        if (ct != controlGraphs.end()) {
            const size_t at = size_t(ct - controlGraphs.begin());
            controlGraphs.erase(ct);
            controls.erase(controls.begin() + long(at));
            for (size_t i = at; i < controlGraphs.size(); ++i)
                if (isLiveGraph(controlGraphs[i])) --controlGraphs[i]->order;
            composer.refreshOrders();
            if (isLiveGraph(g) && !(g->flags & OGraph::releasing) && g->window == this)
                g->attach(nullptr);
        }
    }
    composer.forget(g);
}
