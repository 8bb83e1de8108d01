/*
 * Runs an engine window from creation to deletion: it routes system messages to the controls,
 * ticks the attached objects at the window's frame rate and presents what the composer draws.
 * Messages enter through dispatch, which looks the window up by its id under engineLock; ticks
 * enter through takeFrame and tick and end in one compose. Changes reported by objects through
 * graphChanged wait in the composer until then. `controls` and `controlGraphs` describe the same
 * controls index for index and must change together. The state moves from Made through Open and
 * TearingDown to Gone, and a window that ends during an engine call is deleted only when the
 * outermost call on that thread returns.
 */
#include "engine/OWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "engine/BlendPixels.h"
#include "engine/OBitmap.h"
#include "engine/OControlInput.h"
#include "engine/OGraph.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::vector<OWindow*>& allWindows() {
    static std::vector<OWindow*> list;
    return list;
}

// The system window → its OWindow (what the window procedure looks up).
std::map<platform::WindowId, OWindow*>& byId() {
    static std::map<platform::WindowId, OWindow*> ids;
    return ids;
}

// How deep this thread is inside the window procedure or a tick pass (both hold
// engineLock), and the windows ended meanwhile, deleted when the outermost call returns.
thread_local int engineCallDepth = 0;
// The list is shared by all threads while the depth is counted per thread, so it is to be touched
// only under engineLock.
std::vector<OWindow*>& endedWindows() {
    static std::vector<OWindow*> list;
    return list;
}

// The thread that made the first window: the only one that may call the desktop's
// window services (the tick thread only draws and presents).
std::thread::id uiThread;
// Before the first window exists uiThread names no thread, so this is false for every caller.
bool onUiThread() {
    return std::this_thread::get_id() == uiThread;
}

bool isMouseButton(int code) {
    return code == platform::vk::LButton || code == platform::vk::RButton ||
           code == platform::vk::MButton;
}

// The face may fill its whole array without a terminating zero, hence strnlen. Sizes are cut to
// whole numbers: a height of 12 at scale 1.3 becomes 15.
platform::Font toFont(const FontRecord& r, double sx = 1.0, double sy = 1.0) {
    platform::Font f;
    f.face = std::string(r.face, strnlen(r.face, sizeof r.face));
    f.height = int(r.height * sy);
    f.width = int(r.width * sx);
    f.weight = r.weight;
    f.italic = r.italic != 0;
    f.underline = r.underline != 0;
    return f;
}

// Whether `g` is `top` or nested in it (a check box's state control is the capture
// while the check box is the control in the window's list).
bool within(OGraph* g, OGraph* top) {
    // The depth limit ends the walk should the parent links form a circle. With nothing captured
    // or focused `g` is null and the answer is false.
    for (int depth = 0; top && g && depth < 64; ++depth, g = g->parent)
        if (g == top) return true;
    return false;
}

// The graph object behind a control, if it still exists.
OGraph* liveGraphOf(OControlInput* c, const GraphRef<OGraph>& known) {
    // The control pointer itself does not tell whether its object still exists, so callers use it
    // only after this has returned an object.
    return c ? known.get() : nullptr;
}

// Where `g` is in a list of references, by address (it may be gone already).
std::vector<GraphRef<OGraph>>::iterator findRef(std::vector<GraphRef<OGraph>>& list,
                                                const OGraph* g) {
    return std::find_if(list.begin(), list.end(),
                        [g](const GraphRef<OGraph>& r) { return r.raw() == g; });
}

}  // namespace

const std::vector<OWindow*>& windowList() {
    return allWindows();
}

bool isLiveWindow(const OWindow* w) {
    // Compares addresses without following the pointer, so a stored owner can be tested after that
    // window has ended.
    if (!w) return false;
    const auto& l = allWindows();
    return std::find(l.begin(), l.end(), w) != l.end();
}

OWindow* OWindow::fromId(platform::WindowId id) {
    auto it = byId().find(id);
    return it == byId().end() ? nullptr : it->second;
}

OWindow::OWindow(OWindow* ownerWindow) {
    Lock lock(platform::engineLock());
    // Stays 1 on every early return below, so a creator can tell that no system window was made.
    failed = 1;
    if (!platform::hasBackend()) return;
    if (uiThread == std::thread::id{}) uiThread = std::this_thread::get_id();
    platform::Backend& be = platform::backend();
    startTickThread();
    const OWindowSetup& setup = windowSetup();
    placement = setup.placement;
    style = setup.style;
    owner = isLiveWindow(ownerWindow) ? ownerWindow : nullptr;
    background = setup.background;

    platform::WindowParams params;
    params.clientWidth = setup.clientWidth;
    params.clientHeight = setup.clientHeight;
    // A missing width or height is filled from the screen separately, so a setup may fix one and
    // leave the other open.
    if (params.clientWidth <= 0 || params.clientHeight <= 0) {
        int sw = 0, sh = 0;
        be.screenSize(sw, sh);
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

    // The desktop may grant another client size than the one asked for. The logical size is fixed
    // from the size reported here and equals the current size, so logical and client pixels start
    // out one to one.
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
    // From here on messages for this id reach the window.
    byId()[windowId] = this;
    // The owner takes no input while this window exists; teardown gives it back.
    if (owner) owner->setSuspended(true);
    failed = 0;

    // The buffers must exist before the window is listed and shown, and place runs before
    // showWindow so that the window does not appear in one spot and jump to another.
    composer.createBuffers(cw, ch, background);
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
    // A window deleted directly while it waits in the list must leave it, or leaveEngineCall would
    // delete it a second time.
    ended.erase(std::remove(ended.begin(), ended.end(), this), ended.end());
}

bool OWindow::open() {
    Lock lock(platform::engineLock());
    // Opening an open window again is allowed; one whose teardown has begun cannot come back.
    if (state != Lifecycle::Made && state != Lifecycle::Open) return false;
    state = Lifecycle::Open;
    closed = false;
    // Even a window without clips needs a rate of at least one frame per second to be ticked.
    if (frameRate < 1) frameRate = 1;
    if (tickThreadRunning()) {
        tickSet().insert(this);
        // The ticker may be in a long wait (nothing to tick before this window came).
        platform::backend().wakeTicker();
    }
    compose(false);
    return true;
}

bool OWindow::closeContents() {
    Lock lock(platform::engineLock());
    // TearingDown tells teardown that the contents have already been released, so it does not do
    // this twice.
    if (state == Lifecycle::Made || state == Lifecycle::Open) state = Lifecycle::TearingDown;
    // Must be set before the objects go: OGraph::attach then skips removeGraph, and graphChanged
    // and compose ignore the window.
    closing = true;
    closed = true;
    composer.pendingChanges.clear();
    // The lists are moved aside first, so code that reaches back into the window during a release
    // finds them empty instead of changing a list that is being walked.
    std::vector<GraphRef<OGraph>> gone = std::move(objects);
    gone.insert(gone.end(), controlGraphs.begin(), controlGraphs.end());
    objects.clear();
    controls.clear();
    controlGraphs.clear();
    captureControl = focusControl = nullptr;
    captureGraph = focusGraph = nullptr;
    // Releasing one object can dispose of others in the list, so each reference is tested just
    // before its use.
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
            platform::Backend& be = platform::backend();
            int cw = msg.x, ch = msg.y;
            // A message without a usable size makes the window ask for the real one. If that is
            // empty too, as it may be for a minimized window, the old scale stays, since a scale
            // of 0 would be useless.
            if (cw <= 0 || ch <= 0) be.clientSize(windowId, cw, ch);
            platform::Rect outer;
            if (be.windowRect(windowId, outer)) {
                outerWidth = outer.right - outer.left;
                outerHeight = outer.bottom - outer.top;
            }
            if (cw <= 0 || ch <= 0) break;
            // A logical width of 800 in a client area 1200 wide gives a scale of 1.5; the logical
            // size itself does not change.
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
            bool allow = true;
            // queryClose can refuse by clearing `allow`. It is not asked when the window is
            // already closing or the message demands a close without asking.
            if (!closing && msg.code != platform::closeWithoutAsking) queryClose(allow);
            if (allow) onDestroyed();
            break;
        }
        case T::KeyDown:
        case T::KeyUp: {
            // Key events are handed on with the pointer's current logical position.
            int cx = 0, cy = 0;
            cursorPosition(cx, cy);
            if (msg.type == T::KeyDown)
                keyDown(msg.code, cx, cy);
            else
                keyUp(msg.code, cx, cy);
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

// Leaves the flag as it is, so the close goes ahead unless a derived window overrides this.
void OWindow::queryClose(bool&) {}

bool OWindow::frameDue(uint32_t now) {
    const platform::FineTime t = passTime(now);
    // The period is in microseconds, 33333 for 30 frames per second. The clamp avoids a division
    // by zero and keeps the period at 1 or more.
    const int64_t period = 1000000 / std::clamp(frameRate, 1, 1000000);
    if (dueSet) {
        const int64_t late = -microsUntilDue(t);
        if (late < 0) return false;
        // A delay of several frames is tolerated up to catchUpFrames periods; beyond that the code
        // below drops the missed frames.
        if (late < catchUpFrames * period) {
            // On time or a little late: the next frame keeps the beat, so the rate holds on
            // average even when the period is not a whole number of milliseconds.
            const int64_t next = int64_t(dueUs) + period;
            // The remainder is carried in dueUs. At 30 frames per second, starting from a
            // remainder of 0, the due time advances by 33, 33, 33 and then 34 ms, with remainders
            // 333, 666, 999 and 332.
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
    // The unsigned difference read as signed survives the wrap of the millisecond clock: due at 5
    // with the clock at 4294967291 gives 10 ms to go. A negative result means the frame is late.
    return int64_t(int32_t(dueMs - t.ms)) * 1000 + int64_t(dueUs) - int64_t(t.us);
}

bool OWindow::takeFrame(uint32_t now) {
    // frameDue moves the due time on when it says yes, so it may be asked only once per frame. The
    // answer is kept for the tick that follows.
    frameTaken = frameDue(now);
    return frameTaken;
}

void OWindow::tick(uint32_t now) {
    // Uses up the frame claimed by takeFrame; a tick without such a claim asks for itself.
    if (frameTaken)
        frameTaken = false;
    else if (!frameDue(now))
        return;
    lastTickTime = now;
    if (closed) return;
    // A tick may add or remove objects, so the size is read again each round, and the reference is
    // copied because the list's storage may move during the call.
    for (size_t i = 0; i < objects.size(); ++i) {
        const GraphRef<OGraph> g = objects[i];
        if (isLiveGraph(g)) g->tick(now);
    }
    for (size_t i = 0; i < controlGraphs.size(); ++i) {
        const GraphRef<OGraph> g = controlGraphs[i];
        if (isLiveGraph(g)) g->tick(now);
    }
    // Composing once after all have ticked turns this frame's changes into a single present.
    compose(false);
}

void OWindow::releaseCapture() {
    setCapture(nullptr);
}

void OWindow::mouseMove(int mx, int my) {
    // The control holding the capture gets every move, even outside its area, in its own
    // coordinates.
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
        // Nobody held the capture when the loop began, so a capture here means that the control
        // just called took it, and those after it are not asked.
        if (liveGraphOf(captureControl, captureGraph)) break;
    }
}

void OWindow::keyDown(int code, int kx, int ky) {
    platform::Backend& be = platform::backend();
    const bool ins = be.keyHeld(platform::vk::Insert);
    const bool ctrl = be.keyHeld(platform::vk::Control);
    const bool shift = be.keyHeld(platform::vk::Shift);
    OGraph* capture = liveGraphOf(captureControl, captureGraph);
    OGraph* focus = liveGraphOf(focusControl, focusGraph);
    // Clipboard shortcuts prefer the control with the capture over the one with the focus. The key
    // press itself is not passed on as well.
    OControlInput* target = capture ? captureControl : focus ? focusControl : nullptr;
    if ((shift && ins) || (ctrl && (code == 'V' || code == 'v'))) {
        if (target) target->paste();
    } else if ((ctrl && ins) || (ctrl && (code == 'C' || code == 'c'))) {
        if (target) target->copy();
    } else if (ctrl && (code == 'X' || code == 'x')) {
        if (target) target->cut();
    } else if (isMouseButton(code)) {
        // Mouse buttons go to the capture alone; without one the press is dropped, whoever has the
        // focus.
        if (capture)
            captureControl->keyDown(code, int(kx - capture->absX), int(ky - capture->absY));
    } else if (focus) {
        // A focused control receives Tab like any other key. Only when nothing has the focus does
        // Tab fall through to focusNext.
        focusControl->keyDown(code, int(kx - focus->absX), int(ky - focus->absY));
    } else if (code == platform::vk::Tab) {
        focusNext();
    }
}

void OWindow::keyUp(int code, int kx, int ky) {
    OGraph* capture = liveGraphOf(captureControl, captureGraph);
    OGraph* focus = liveGraphOf(focusControl, focusGraph);
    // Releases have no clipboard case: after Ctrl+C the focused control still gets the release of
    // the C key, though its press became copy().
    if (isMouseButton(code)) {
        if (capture) captureControl->keyUp(code, int(kx - capture->absX), int(ky - capture->absY));
    } else if (focus) {
        focusControl->keyUp(code, int(kx - focus->absX), int(ky - focus->absY));
    }
}

void OWindow::charInput(char ch) {
    if (liveGraphOf(focusControl, focusGraph)) focusControl->charInput(ch);
}

void OWindow::graphChanged(OGraph* top, OGraph* changed, bool& handled, uint8_t kind, GraphRect r) {
    // Set even when the change is then ignored: a closing window or an empty rectangle leaves the
    // caller nothing more to do.
    handled = true;
    if (closing || (kind != 0 && kind != 1) || !changed) return;
    const GraphRect i = roundRect(r);
    if (i.empty()) return;
    OGraphNotify n;
    n.topObject = top;
    // Order and depth are copied as they are now. When orders shift later, removeGraph has the
    // composer refresh them in the waiting records.
    n.order = top ? top->order : 0;
    n.object = changed;
    n.left = i.left;
    n.top = i.top;
    n.right = i.right;
    n.bottom = i.bottom;
    n.depth = changed->absZ;
    n.removal = kind;
    composer.queue(n);
}

void OWindow::command(const void* sourceObject, uint16_t code) {
    // Climbs from owner to owner until a derived window handles the code; at a window without an
    // owner it ends unheard.
    if (isLiveWindow(owner)) owner->command(sourceObject, code);
}

// --- Lifecycle -----------------------------------------------------------------------------

void OWindow::onDestroyed() {
    if (closing || state == Lifecycle::TearingDown || state == Lifecycle::Gone) {
        // Already on its way out: only the system window goes now.
        destroySystemWindow();
        return;
    }
    // Other windows are torn down here but not deleted; that is left to whoever holds them.
    teardown(isMainWindow || deleteOnDestroy);
}

void OWindow::destroy() {
    // Outside an engine call the object is already deleted when this returns, so the caller must
    // not touch it afterwards.
    teardown(true);
}

void OWindow::teardown(bool deleteAfter) {
    bool endsProgram = false;
    {
        Lock lock(platform::engineLock());
        // The first call does the whole teardown; later ones only settle the deletion. A window
        // destroyed during a message thus passes here twice: once now, and once from its
        // destructor with the state already Gone.
        if (state != Lifecycle::Gone) {
            // Read before the state is overwritten, because closeContents leaves the same
            // TearingDown behind.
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
                    // Cleared first, so the child's own teardown does not enable and activate this
                    // window, which is itself on its way out.
                    child->owner = nullptr;
                    child->destroy();
                    // destroy has taken the child, and perhaps windows owned by it, out of the
                    // list, so the old iterator is no longer valid and the walk starts again from
                    // the newest window.
                    it = allWindows().rbegin();
                }
            }
            // Done while this system window still exists, so the owner can become active before
            // this one disappears.
            if (isLiveWindow(owner)) owner->setSuspended(false);
            owner = nullptr;
            auto id = byId().find(windowId);
            // With the id gone from the map, dispatch drops whatever messages destroying the
            // system window still brings.
            if (id != byId().end() && id->second == this) byId().erase(id);
            if (!contentsReleased) closeContents();
            destroySystemWindow();
            auto& l = allWindows();
            l.erase(std::remove(l.begin(), l.end(), this), l.end());
            state = Lifecycle::Gone;
            endsProgram = isMainWindow;
            if (endsProgram) {
                // No window is ticked from now on, and the message loop ends.
                haltTicking();
                platform::backend().postQuit(0);
            }
        }
        // deletePending lets one caller at most arrange the deletion, however often the window is
        // destroyed.
        if (deleteAfter && !deletePending) {
            deletePending = true;
            // Callers further up this thread's stack may still be using the window, so it is
            // queued for leaveEngineCall instead.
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
    // The lock taken above has been given up by now, so the object does not vanish inside that
    // block; the destructor takes the lock again for itself.
    if (deleteAfter) delete this;
}

void OWindow::enterEngineCall() {
    // Each call needs a matching leaveEngineCall on the same thread, or windows that have ended
    // would stay queued.
    ++engineCallDepth;
}

void OWindow::leaveEngineCall() {
    if (--engineCallDepth > 0) return;
    // Deleting may end further windows (their owned dialogs): take the list until it is empty.
    ++engineCallDepth;
    // The depth is held above zero meanwhile, so windows ended by a destructor join the list and
    // are picked up by this loop instead of being deleted in the middle of another deletion.
    while (!endedWindows().empty()) {
        OWindow* w = endedWindows().back();
        endedWindows().pop_back();
        delete w;
    }
    --engineCallDepth;
}

void OWindow::destroySystemWindow() {
    // Takes effect once. windowId keeps its value afterwards, which is why other methods test
    // systemWindowGone before they call the backend.
    if (!windowId || systemWindowGone || !platform::hasBackend()) return;
    platform::backend().setDragTest(windowId, {});
    platform::backend().destroyWindow(windowId);
    systemWindowGone = true;
}

// Goes through the message queue, so the window closes when the message is dispatched and not
// underneath the caller.
void OWindow::postClose() {
    platform::Message m;
    m.type = platform::MessageType::Close;
    m.window = windowId;
    platform::backend().postMessage(m);
}

void OWindow::setSuspended(bool s) {
    if (windowId && !systemWindowGone) platform::backend().setEnabled(windowId, !s);
    // dispatch reads this and drops input messages, so input already queued when the window was
    // disabled does not get through.
    suspended = s;
    if (!s && windowId && !systemWindowGone && onUiThread()) platform::backend().activate(windowId);
}

void OWindow::place() {
    // Placement 0 leaves the position to the desktop.
    if (placement == 0 || logicalWidth == 0 || logicalHeight == 0) return;
    platform::Backend& be = platform::backend();
    double left = 0, top = 0, right = 0, bottom = 0;
    platform::Rect outer;
    if (isLiveWindow(owner) && be.windowRect(owner->windowId, outer)) {
        // Centred on the owner's client area.
        int bl = 0, bt = 0, br = 0, bb = 0;
        be.borderSizes(owner->windowId, bl, bt, br, bb);
        left = outer.left + bl;
        top = outer.top + bt;
        right = outer.right - br;
        bottom = outer.bottom - bb;
    } else {
        int sw = 0, sh = 0;
        be.screenSize(sw, sh);
        right = sw;
        bottom = sh;
    }
    // Half of the spare room goes on each side: for an owner area from 100 to 900 and a window 300
    // wide, left is 100 + 500 / 2 = 350. A window larger than the area gets a position before its
    // edge.
    moveWindowTo(left + ((right - left) - logicalWidth) * 0.5,
                 top + ((bottom - top) - logicalHeight) * 0.5);
}

bool OWindow::moveWindowTo(double nx, double ny) {
    if (!windowId || systemWindowGone) return false;
    // Fractions of a pixel are cut off here.
    platform::backend().moveWindow(windowId, int(nx), int(ny));
    return true;
}

void OWindow::setDragArea(int left, int top, int right, int bottom) {
    dragArea = {left, top, right, bottom};
    if (!windowId || systemWindowGone) return;
    // An empty area switches dragging off by removing the test.
    if (dragArea.empty()) {
        platform::backend().setDragTest(windowId, {});
        return;
    }
    const platform::WindowId id = windowId;
    // The test captures the id, not the object, because the desktop may call it at a time when the
    // window has ended; fromId then finds nothing and the answer is false.
    platform::backend().setDragTest(id, [id](int cx, int cy) {
        Lock lock(platform::engineLock());
        OWindow* w = fromId(id);
        return w && w->inDragArea(cx, cy);
    });
}

bool OWindow::inDragArea(int cx, int cy) {
    if (closing) return false;
    const int lx = logicalX(cx), ly = logicalY(cy);
    // The drag area is in logical pixels, with left and top inside and right and bottom outside.
    if (lx < dragArea.left || lx >= dragArea.right || ly < dragArea.top || ly >= dragArea.bottom)
        return false;
    for (size_t i = 0; i < controls.size(); ++i) {
        OGraph* g = controlGraphs[i].get();
        // A point on a control is not draggable, so that the control gets the press.
        if (g && controls[i]->hitTest(int(lx - g->absX), int(ly - g->absY))) return false;
    }
    return true;
}

void OWindow::setRestored(bool restored) {
    if (windowId && !systemWindowGone) platform::backend().setMinimized(windowId, !restored);
}

// --- Input -----------------------------------------------------------------------------------

void OWindow::cursorPosition(int& cx, int& cy) {
    int px = 0, py = 0;
    // Without a window or a known position the pointer counts as being at 0, 0.
    if (!windowId || !platform::backend().cursorPosition(windowId, px, py)) px = py = 0;
    cx = logicalX(px);
    cy = logicalY(py);
}

int OWindow::logicalX(int cx) const {
    // With a logical width of 800 shown 1200 wide, client x 600 becomes 400. Until a current size
    // is known the value passes unchanged.
    return currentWidth > 0 ? int(cx * logicalWidth / currentWidth) : cx;
}

int OWindow::logicalY(int cy) const {
    return currentHeight > 0 ? int(cy * logicalHeight / currentHeight) : cy;
}

void OWindow::setCapture(OControlInput* c) {
    if (c == captureControl) return;
    OControlInput* old = captureControl;
    const GraphRef<OGraph> oldGraph = captureGraph;
    // The old control hears of the change while captureControl still names it; the new one hears
    // of it last, when the fields are set. The old one is told only if its object still exists.
    if (liveGraphOf(old, oldGraph)) old->captureChanged(c);
    captureControl = c;
    captureGraph = c ? c->controlGraph() : nullptr;
    // The system capture only follows on the UI thread; a control hidden during a tick
    // loses the capture all the same, and the desktop captures while a button is held.
    if (windowId && !systemWindowGone && onUiThread())
        platform::backend().setMouseCapture(windowId, c != nullptr);
    if (c) c->captureChanged(c);
}

void OWindow::setFocus(OControlInput* c) {
    // A request for a control that cannot take the focus leaves the focus where it is, while null
    // takes it away from whoever has it.
    if (c && !c->focusable) return;
    if (c == focusControl) return;
    OControlInput* old = focusControl;
    const GraphRef<OGraph> oldGraph = focusGraph;
    // Same order as in setCapture: the old control is told before the change, the new one after
    // it.
    if (liveGraphOf(old, oldGraph)) old->focusChanged(c);
    focusControl = c;
    focusGraph = c ? c->controlGraph() : nullptr;
    if (c) c->focusChanged(c);
}

void OWindow::focusNext() {
    size_t start = 0;
    if (OGraph* g = liveGraphOf(focusControl, focusGraph)) {
        while (isLiveGraph(g->parent) && g->parent != g) g = g->parent;
        // The list holds top-level controls only, so the focused one is traced up to its outermost
        // container, and the search goes on behind that entry.
        auto it = findRef(controlGraphs, g);
        start = it == controlGraphs.end() ? 1 : size_t(it - controlGraphs.begin()) + 1;
    }
    for (size_t i = start; i < controls.size(); ++i) {
        if (isLiveGraph(controlGraphs[i]) && controls[i]->focusable) {
            setFocus(controls[i]);
            return;
        }
    }
    // There is no wrap to the front: past the last control nobody has the focus, and the next Tab,
    // handled in keyDown, begins with the first control again.
    setFocus(nullptr);
}

void OWindow::keepAspect(int& w, int& h) {
    w = std::max(w, 100);
    h = std::max(h, 100);
    // The side that is too short grows to fit the other. With logical and current size both 800 by
    // 600, a request of 1000 by 600 becomes 1000 by 750, and 800 by 900 becomes 1200 by 900.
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
        // Both lists get their entry here, since other methods use one index for the two. The
        // graph reference tells whether the control pointer beside it may still be used.
        controls.push_back(c);
        controlGraphs.push_back(g);
        g->order = int32_t(controls.size()) + 10000;
    } else {
        objects.push_back(g);
        g->order = int32_t(objects.size());
    }
    // The window runs at least as fast as its fastest clip; removing that clip does not lower the
    // rate.
    frameRate = std::max(frameRate, g->clipFrameRate());
    // Comes last because attaching a visible object reports it at once, and that report copies the
    // order number given above.
    g->attach(this);
}

void OWindow::removeGraph(OGraph* g) {
    Lock lock(platform::engineLock());
    // While the window closes, closeContents and teardown see to the lists, and only the composer
    // still has to forget the object.
    if (!closing) {
        // Lets go while the control is still listed and alive, so it can be told. A capture or
        // focus held by something nested inside `g` is given up too.
        if (within(captureGraph, g)) setCapture(nullptr);
        if (within(focusGraph, g)) setFocus(nullptr);
        auto it = findRef(objects, g);
        if (it != objects.end()) {
            const size_t at = size_t(it - objects.begin());
            // Erased before attach(nullptr) below, because OGraph::attach calls removeGraph once
            // more and must find no entry.
            objects.erase(it);
            // Those behind close the gap: after number 2 leaves, 3 and 4 become 2 and 3. Waiting
            // change records hold copies of these numbers, hence the refresh afterwards.
            for (size_t i = at; i < objects.size(); ++i)
                if (isLiveGraph(objects[i])) --objects[i]->order;
            composer.refreshOrders();
            // An object that is releasing detaches itself in release(), so it is not detached from
            // here.
            if (isLiveGraph(g) && !(g->flags & OGraph::releasing)) g->attach(nullptr);
        }
        auto ct = findRef(controlGraphs, g);
        if (ct != controlGraphs.end()) {
            const size_t at = size_t(ct - controlGraphs.begin());
            controlGraphs.erase(ct);
            // Same index as in controlGraphs, or every later control would be paired with the
            // wrong graph.
            controls.erase(controls.begin() + long(at));
            for (size_t i = at; i < controlGraphs.size(); ++i)
                if (isLiveGraph(controlGraphs[i])) --controlGraphs[i]->order;
            composer.refreshOrders();
            if (isLiveGraph(g) && !(g->flags & OGraph::releasing) && g->window == this)
                g->attach(nullptr);
        }
    }
    // Also reached for nested objects, which stand in neither list, and while the window is
    // closing.
    composer.forget(g);
}

// --- Drawing ------------------------------------------------------------------------------

void OWindow::compose(bool full) {
    Lock lock(platform::engineLock());
    if (closing) return;
    // Changes are thrown away while drawing is off, so they do not pile up unused.
    if (drawingOff) {
        composer.pendingChanges.clear();
        composer.dirtyRects.clear();
        return;
    }
    const std::vector<platform::Rect>& rects = composer.compose(full);
    // With no changed rectangles nothing is sent to the screen. Drawing and presenting share one
    // lock, so no other thread holding engineLock can alter the buffer in between.
    if (!rects.empty() && windowId && !systemWindowGone)
        platform::backend().present(windowId, composer.drawingBuffer(), rects.data(), rects.size());
}

void OWindow::addDirtyRect(const GraphRect& r) {
    composer.addDirtyRect(r);
}

void OWindow::fillBackground(platform::Rect d) {
    composer.fillBackground(d);
}

int32_t OWindow::textWidth(const char* s, const FontRecord& font) {
    int cx = 0, cy = 0;
    // Measured with the unscaled font, so the result is in logical pixels; null text or a failed
    // measurement counts as 0.
    if (!s || !platform::textExtent(toFont(font), s, cx, cy)) return 0;
    return cx;
}

int32_t OWindow::textHeight(const char* s, const FontRecord& font) {
    int cx = 0, cy = 0;
    if (!s || !platform::textExtent(toFont(font), s, cx, cy)) return 0;
    return cy;
}

void OWindow::drawText(const TextBox* box, const char* s, const FontRecord& font, int32_t tx,
                       int32_t ty, const GraphRect* clip, int32_t selA, int32_t selB) {
    if (!s || !*s) return;
    const bool scaled = composer.scaled();
    const double sx = scaled ? composer.scaleX() : 1.0, sy = scaled ? composer.scaleY() : 1.0;
    // Without a clip the whole logical window is allowed. The clip is then scaled to buffer
    // pixels, as the position is below.
    GraphRect c = clip ? *clip : GraphRect{0, 0, logicalWidth, logicalHeight};
    c = roundRect({c.left * sx, c.top * sy, c.right * sx, c.bottom * sy});
    int x = int(tx * sx), y = int(ty * sy);
    const platform::Font f = toFont(font, sx, sy);
    if (scaled && box) {
        // The text is centred in the scaled box of its object.
        int cx = 0, cy = 0;
        // Font sizes are cut to whole numbers, so scaled text seldom fills its scaled box exactly.
        // For a box 100 wide at scale 1.5 and text 140 wide, dx is (150 - 140) / 2 = 5. Measuring
        // wholeText gives all pieces of one text the same shift.
        platform::textExtent(f, box->wholeText ? box->wholeText : s, cx, cy);
        const int dx = roundPixel((box->width * sx - cx) / 2);
        const int dy = roundPixel((box->height * sy - cy) / 2);
        x += dx;
        y += dy;
        c = {c.left + dx, c.top + dy, c.right - dx, c.bottom - dy};
    }
    const platform::Rect ic{int(c.left), int(c.top), int(c.right), int(c.bottom)};
    const int n = int(std::strlen(s));
    // The selection ends may come in either order and lie outside the text. For "Hello" with 4 and
    // 1, a is 1 and b is 4, and the runs are "H", "ell" and "o".
    const int a = std::clamp(std::min(selA, selB), 0, n);
    const int b = std::clamp(std::max(selA, selB), 0, n);
    const std::string_view text(s, size_t(n));
    const platform::PixelBuffer& target = composer.drawingBuffer();
    const uint32_t selColour = box ? box->selectionColour : 0xAAAAAA;
    const uint32_t selBack = box ? box->selectionBackground : 0x555555;
    const std::string_view runs[3] = {
        text.substr(0, size_t(a)), text.substr(size_t(a), size_t(b - a)), text.substr(size_t(b))};
    for (int i = 0; i < 3; ++i) {
        // With equal ends the middle run is empty and no selection is drawn.
        if (runs[i].empty()) continue;
        int cx = 0, cy = 0;
        if (!platform::textExtent(f, runs[i], cx, cy) || cx <= 0) continue;
        if (i == 1)
            platform::drawText(target, f, runs[i], x, y, ic, selColour, true, selBack);
        else
            platform::drawText(target, f, runs[i], x, y, ic, font.colour);
        // Each run starts where the measured width of the one before it ends.
        x += cx;
    }
}

void OWindow::blitBitmap(OBitmap* b, int dx, int dy, int w, int h, int sx, int sy) {
    if (!b) return;
    OBitmap* src = b;
    const platform::PixelBuffer& dst = composer.drawingBuffer();
    if (composer.scaled()) {
        const double kx = composer.scaleX(), ky = composer.scaleY();
        // When the window is scaled, pixels come from a copy of the bitmap at that scale; without
        // one nothing is drawn.
        src = b->getScaledCopy(b->width * kx, b->height * ky);
        if (!src) return;
        // Each edge is rounded by itself and the size taken from the difference, so neighbouring
        // pieces meet without a gap. At scale 1.5 a piece from 1 to 2 covers 1 to 3, and the next
        // one starts at 3.
        const int l = roundPixel(dx * kx), t = roundPixel(dy * ky);
        const int r = roundPixel(kx * (dx + w)), btm = roundPixel(ky * (dy + h));
        // The source offset passed in is in unscaled pixels, so it is worked out anew from the
        // bitmap's own scaled position in the window.
        sx = l - roundPixel(kx * roundPixel(b->absX));
        sy = t - roundPixel(ky * roundPixel(b->absY));
        dx = l;
        dy = t;
        w = r - l;
        h = btm - t;
    }
    if (!src->hasPixels() || src->pixels->bitsPerPixel != 24 || !dst.pixels) return;
    const BitmapPixels& p = *src->pixels;
    // Clip the destination to the buffer and the source to the bitmap.
    if (dx < 0) {
        // What sticks out on the left is cut from both sides of the copy: dx -5, w 20 and sx 0
        // become dx 0, w 15 and sx 5. The three blocks below do the same for the top and for a
        // negative source offset.
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    // Limits the right and bottom edges to both images. The bitmap's height may be negative, since
    // its sign gives the order of the rows, hence abs.
    w = std::min({w, dst.width - dx, p.width - sx});
    h = std::min({h, dst.height - dy, std::abs(p.height) - sy});
    if (w <= 0 || h <= 0) return;
    // The buffer stores its bottom row first: in a buffer 600 high, row 0 of the window is stored
    // row 599. Going down the screen therefore steps by minus the stride.
    uint8_t* d = dst.pixels + long(dst.height - 1 - dy) * dst.stride + 3L * dx;
    const uint8_t* s = p.bytes.data() + p.rowOffset(sy) + 3L * sx;
    // The sign of the height decides whether the next row down lies before or behind the current
    // one in memory.
    const long srcStride = p.height > 0 ? -long(p.stride) : long(p.stride);
    blendPixels(d, -long(dst.stride), s, srcStride, w, h, src->translucency & 0xFF,
                uint32_t(src->colourKey), src->keyTolerance);
    // Counts bytes, three per pixel.
    composer.counters.drawn += uint64_t(w) * h * 3;
}

void OWindow::stretchInto(OBitmap* to, OBitmap* from) {
    if (!to || !from || !to->hasPixels() || !from->hasPixels()) return;
    BitmapPixels& t = *to->pixels;
    const BitmapPixels& f = *from->pixels;
    // Images of equal size and depth are copied row by row through rowOffset, as the two may store
    // their rows in opposite order. This is also the one path for depths other than 24 bits.
    if (t.width == f.width && std::abs(t.height) == std::abs(f.height) &&
        t.bitsPerPixel == f.bitsPerPixel) {
        for (int y = 0; y < std::abs(t.height); ++y)
            std::memcpy(t.bytes.data() + t.rowOffset(y), f.bytes.data() + f.rowOffset(y),
                        size_t(t.stride));
        return;
    }
    if (t.bitsPerPixel != 24 || f.bitsPerPixel != 24) return;
    // Bilinear filter through the pixel centres: smooth edges, and a plain image stays plain.
    const int tw = t.width, th = std::abs(t.height), fw = f.width, fh = std::abs(f.height);
    for (int y = 0; y < th; ++y) {
        // Maps the centre of a target row to the source. From 2 rows to 4, row 1 lands at 1.5 * 2
        // / 4 - 0.5 = 0.25, a quarter of the way from source row 0 to row 1. Rows 0 and 3 would
        // fall outside and are clamped to the edge.
        const double fy = std::clamp((y + 0.5) * fh / th - 0.5, 0.0, double(fh - 1));
        // In the last source row there is no next one, so it is mixed with itself.
        const int y0 = int(fy), y1 = std::min(y0 + 1, fh - 1);
        const double wy = fy - y0;
        const uint8_t* r0 = f.bytes.data() + f.rowOffset(y0);
        const uint8_t* r1 = f.bytes.data() + f.rowOffset(y1);
        uint8_t* out = t.bytes.data() + t.rowOffset(y);
        for (int x = 0; x < tw; ++x) {
            const double fx = std::clamp((x + 0.5) * fw / tw - 0.5, 0.0, double(fw - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, fw - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 3; ++c) {
                // Mixes the two neighbours across in both rows, then the two results downwards.
                // The weights of each mix add up to 1, so the value stays within a byte.
                const double top = r0[3 * x0 + c] * (1 - wx) + r0[3 * x1 + c] * wx;
                const double bottom = r1[3 * x0 + c] * (1 - wx) + r1[3 * x1 + c] * wx;
                out[3 * x + c] = uint8_t(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
}

// --- The window procedure -------------------------------------------------------------------

void OWindow::dispatch(const platform::Message& msg) {
    Lock lock(platform::engineLock());
    OWindow* w = fromId(msg.window);
    // Messages for an id no longer in the map are dropped. A suspended window loses input only;
    // painting, resizing and closing still reach it.
    if (!w || (w->suspended && platform::isInputMessage(msg.type))) return;
    enterEngineCall();
    // Declared after the lock, so its destructor runs before the lock is released and windows that
    // ended during the message are deleted under engineLock. `w` may be among them and must not be
    // used after that.
    struct Leave {
        ~Leave() { leaveEngineCall(); }
    } leave;
    w->handleMessage(msg);
}
