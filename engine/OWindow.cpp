/*
 * Runs one engine window from creation to teardown. System messages enter through dispatch, which
 * holds the engine lock while handleMessage scales positions to logical coordinates and passes
 * input on to input_. A tick moves the plain objects that are awake, then the controls, and last
 * composes the changes queued through graphChanged. ticking_ holds the awake part of objects_ in
 * ascending order number, which the waking of an object relies on. Closing by message, destroy()
 * and the destructor all meet in teardown, which does its work once.
 */
#include "engine/OWindow.h"

#include <algorithm>
#include <mutex>

#include "engine/OControlInput.h"
#include "engine/OGraph.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Where `g` is in a list of references, by address (it may be gone already).
std::vector<GraphRef<OGraph>>::iterator findRef(std::vector<GraphRef<OGraph>>& list,
                                                const OGraph* g) {
    return std::find_if(list.begin(), list.end(),
                        [g](const GraphRef<OGraph>& r) { return r.raw() == g; });
}

}  // namespace

WindowIdentity windowIdentityOf(const OWindow* w) {
    return w->identity_;
}

OWindow::OWindow(OWindow* ownerWindow)
    : input_([this](bool held) {
          // The system capture only follows on the UI thread; a control hidden during a tick
          // loses the capture all the same, and the desktop captures while a button is held.
          if (hasSystemWindow() && WindowRegistry::onUiThread())
              platform::inputPort().setMouseCapture(windowId_, held);
      }) {
    Lock lock(platform::engineLock());
    // Both early returns below leave this value standing; it changes only once a system window
    // exists and is bound.
    failed_ = constructionFailed;
    if (!platform::hasBackend()) return;
    WindowRegistry::noteUiThread();
    platform::WindowPort& be = platform::windowPort();
    startTickThread();
    const OWindowSetup& setup = windowSetup();
    placement_ = setup.placement;
    style_ = setup.style;
    owner_ = ownerWindow;
    background_ = setup.background;

    platform::WindowParams params;
    params.clientWidth = setup.clientWidth;
    params.clientHeight = setup.clientHeight;
    // Each direction falls back to the screen on its own: 0 x 480 on a 1920 x 1080 screen becomes
    // 1920 x 480.
    if (params.clientWidth <= 0 || params.clientHeight <= 0) {
        int sw = 0, sh = 0;
        platform::videoPort().screenSize(sw, sh);
        if (params.clientWidth <= 0) params.clientWidth = sw;
        if (params.clientHeight <= 0) params.clientHeight = sh;
    }
    params.title = owner_ ? "Dialog window" : "Grubler";
    params.captionless = style_ & OWindowSetup::styleNoCaption;
    params.bordered = style_ & OWindowSetup::styleBorder;
    params.owner = owner_ ? owner_->windowId_ : 0;
    params.background = background_;
    windowId_ = be.createWindow(params);
    if (!windowId_) return;

    // The size is asked for again after creation, since mouse positions are scaled by the client
    // area that really exists.
    int cw = params.clientWidth, ch = params.clientHeight;
    be.clientSize(windowId_, cw, ch);
    currentWidth_ = cw;
    currentHeight_ = ch;
    platform::Rect outer;
    if (be.windowRect(windowId_, outer)) {
        outerWidth_ = outer.right - outer.left;
        outerHeight_ = outer.bottom - outer.top;
    } else {
        outerWidth_ = cw;
        outerHeight_ = ch;
    }
    WindowRegistry::bind(windowId_, this);
    // The owner takes no input while this window lives; teardown lifts the suspension.
    if (owner_) owner_->setSuspended(true);
    failed_ = constructed;

    canvas_.create(cw, ch, background_);
    identity_ = WindowRegistry::join(this);
    place();
    be.showWindow(windowId_);
}

OWindow::~OWindow() {
    Lock lock(platform::engineLock());
    // Deleted without destroy(): the same teardown gives back what the window holds (only
    // the engine's part of it: the derived window is already gone).
    teardown(false);
    WindowRegistry::forget(this);
}

bool OWindow::open() {
    Lock lock(platform::engineLock());
    if (!life_.open()) return false;
    // A window without clips still needs a tick rate, so 1 is the least; addGraph raises it for
    // faster clips.
    if (pacer_.rate() < 1) pacer_.setRate(1);
    if (tickThreadRunning()) {
        tickSet().insert(this);
        // The ticker may be in a long wait (nothing to tick before this window came).
        platform::clockPort().wakeTicker();
    }
    // Draws at once, so the first picture does not wait for a tick.
    compose(false);
    return true;
}

bool OWindow::closeContents() {
    Lock lock(platform::engineLock());
    life_.contentsReleased();
    composer().pendingChanges.clear();
    ticking_.clear();
    // The lists are emptied into a local one before anything is released, so an object that takes
    // itself out of the window during its release cannot disturb the walk below.
    std::vector<GraphRef<OGraph>> gone = std::move(objects_);
    const std::vector<GraphRef<OGraph>> controlGraphs = input_.clear();
    gone.insert(gone.end(), controlGraphs.begin(), controlGraphs.end());
    objects_.clear();
    // Releasing one object may end another in the list, hence the test just before each release.
    for (const GraphRef<OGraph>& g : gone)
        if (isLiveGraph(g)) g->release();
    composer().clear();
    return true;
}

void OWindow::handleMessage(const platform::Message& msg) {
    using T = platform::MessageType;
    switch (msg.type) {
        case T::Destroy:
            onDestroyed();
            break;
        case T::Size:
            resized(msg);
            break;
        case T::Paint:
            compose(true);
            break;
        // queryClose is asked only when the window is not closing already and the message does not
        // carry closeWithoutAsking.
        case T::Close: {
            const bool allow =
                closing() || msg.code == platform::closeWithoutAsking || queryClose();
            if (allow) onDestroyed();
            break;
        }
        // These messages are handled at the cursor's position, which is looked up here and is
        // already logical.
        case T::KeyDown:
        case T::KeyUp: {
            const Point p = cursorPosition();
            if (msg.type == T::KeyDown)
                keyDown(msg.code, p.x, p.y);
            else
                keyUp(msg.code, p.x, p.y);
            break;
        }
        // Only the low byte of the code is kept.
        case T::Char:
            charInput(char(uint8_t(msg.code)));
            break;
        // Mouse buttons take the same path as keys, with the button's code and the position of the
        // message.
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

void OWindow::resized(const platform::Message& msg) {
    platform::WindowPort& be = platform::windowPort();
    int cw = msg.x, ch = msg.y;
    if (cw <= 0 || ch <= 0) be.clientSize(windowId_, cw, ch);
    platform::Rect outer;
    if (be.windowRect(windowId_, outer)) {
        outerWidth_ = outer.right - outer.left;
        outerHeight_ = outer.bottom - outer.top;
    }
    // With no usable client size the last good one stays, so the scaling of positions keeps a
    // divisor above zero, and nothing is composed.
    if (cw <= 0 || ch <= 0) return;
    currentWidth_ = cw;
    currentHeight_ = ch;
    composer().setClientSize(cw, ch);
    compose(true);
}

bool OWindow::queryClose() {
    return true;
}

uint32_t OWindow::clipClock() const {
    return platform::hasBackend() ? platform::clockPort().nowMs() : 0;
}

void OWindow::tick(uint32_t now) {
    if (!pacer_.tickCounts(now)) return;
    lastTickTime_ = now;
    if (closed()) return;
    // Both times are kept because wakeObject must tell objects this walk has passed from those it
    // has yet to reach.
    objectTickBefore_ = objectTick_;
    objectTick_ = now;
    // Only what moves or plays is ticked. A tick that finds an object idle leaves it out
    // until it is woken; a tick that ends an object, or another before it, moves the walk
    // on as it does over every object.
    for (tickIndex_ = 0; tickIndex_ < ticking_.size();) {
        // A copy of the reference, not a reference into the list: the tick below may insert or
        // erase entries and move the storage.
        const GraphRef<OGraph> g = ticking_[tickIndex_];
        if (!isLiveGraph(g)) {
            ++tickIndex_;
            continue;
        }
        g->tick(now);
        // The tick may have changed the list, so the entry is compared again before it is taken
        // out; otherwise another object could be erased in its place.
        if (tickIndex_ < ticking_.size() && ticking_[tickIndex_].raw() == g.raw() &&
            isLiveGraph(g) && g->window == this && g->idle()) {
            // The index stays put after the erase: with A, B, C and B idle at index 1, the list
            // becomes A, C and the walk goes on with C at index 1.
            g->resting = true;
            ticking_.erase(ticking_.begin() + long(tickIndex_));
            continue;
        }
        ++tickIndex_;
    }
    // Tells wakeObject that no walk is under way.
    tickIndex_ = npos;
    input_.tick(now);
    compose(false);
}

// Puts a resting object back into ticking_ at the place its order number gives it, with the tick
// time it would have noted had it never rested.
void OWindow::wakeObject(OGraph* g) {
    if (!g || !g->resting) return;
    g->resting = false;
    // Only the window sets the mark, on an object it lists, and taking the object off the
    // list clears it: no search is needed.
    if (closing()) return;
    // The time its ticks would have noted: this walk's when the walk has passed it already,
    // else the one before.
    uint32_t noted = objectTick_;
    // Say the last two ticks came at 100 and 116 and the walk stands at order 3. Waking order 5
    // notes 100, as this walk still reaches it and ticks it with 116; waking order 2 notes 116, as
    // its turn is over.
    if (tickIndex_ != npos) {
        if (tickIndex_ < ticking_.size()) {
            const OGraph* current = ticking_[tickIndex_].get();
            if (!current || g->order > current->order) noted = objectTickBefore_;
        }
    }
    g->noteTick(noted);
    // Searches from the back for the last live object with a smaller number; entries whose object
    // is gone do not stop the search.
    size_t at = ticking_.size();
    while (at > 0) {
        const OGraph* before = ticking_[at - 1].get();
        if (before && before->order < g->order) break;
        --at;
    }
    ticking_.insert(ticking_.begin() + long(at), g);
    // An insertion at or before the current entry pushes that entry one place on, and without this
    // step it would be ticked twice. With orders 1, 3, 4 and the walk at index 1, waking order 2
    // gives 1, 2, 3, 4 and index 2, still order 3.
    if (tickIndex_ != npos && at <= tickIndex_) ++tickIndex_;
}

// The result is true in every case: a change that is dropped, because the window is closing or the
// kind is neither 0 nor 1, counts as dealt with too.
bool OWindow::graphChanged(OGraph* top, OGraph* changed, uint8_t kind, GraphRect r) {
    if (closing() || (kind != 0 && kind != 1) || !changed) return true;
    canvas_.queueChange(top, changed, kind, r);
    return true;
}

// Commands climb from owner to owner; a window without one lets them drop here.
void OWindow::command(const ControlEvent& event) {
    if (OWindow* o = owner_) o->command(event);
}

// --- Lifecycle -----------------------------------------------------------------------------

void OWindow::onDestroyed() {
    if (life_.ending()) {
        // Already on its way out: only the system window goes now.
        destroySystemWindow();
        return;
    }
    // Other windows are torn down but not deleted here, so whoever holds them still has to delete
    // them.
    teardown(isMainWindow_ || deleteOnDestroy_);
}

void OWindow::destroy() {
    teardown(true);
}

// Works in three steps: the teardown itself under the lock, then the claim to delete, then, with
// the lock released, the stop of the tick thread and the deletion. The claim is separate, so a
// window already torn down can still be deleted, but by one caller only.
void OWindow::teardown(bool deleteAfter) {
    bool endsProgram = false;
    {
        Lock lock(platform::engineLock());
        bool contentsReleased = false;
        if (life_.beginTeardown(contentsReleased)) {
            // Leaves the tick set first, so that no new pass picks up a window that is being taken
            // apart.
            tickSet().erase(this);
            input_.dropFocusAndCapture();
            // Windows this one owns end first, as dialogs end with the window they belong to.
            const std::vector<OWindow*>& all = WindowRegistry::all();
            for (auto it = all.rbegin(); it != all.rend();) {
                OWindow* child = *it;
                ++it;
                if (child->owner_ == this && child != this) {
                    // Cleared before the child is destroyed, so its teardown does not resume this
                    // window, and so this loop cannot pick the same child twice.
                    child->owner_ = nullptr;
                    child->destroy();
                    // Destroying a child changes the registry's list and may invalidate the
                    // iterator, so the search starts again from the newest end.
                    it = all.rbegin();
                }
            }
            if (OWindow* o = owner_) o->setSuspended(false);
            owner_ = nullptr;
            // From here dispatch finds no window under this id, so messages still on their way to
            // it are dropped.
            WindowRegistry::unbind(windowId_, this);
            // closeContents may have run before the teardown; the contents are released once.
            if (!contentsReleased) closeContents();
            destroySystemWindow();
            WindowRegistry::leave(this);
            if (identity_.valid) {
                // References taken until now read as closed from here on.
                graphslots::retire(identity_.slot);
                identity_.valid = false;
            }
            life_.finishTeardown();
            endsProgram = isMainWindow_;
            if (endsProgram) {
                // No window is ticked from now on, and the message loop ends.
                haltTicking();
                platform::messagePort().postQuit(0);
            }
        }
        if (deleteAfter && life_.claimDeletion()) {
            // Callers further up the stack still use this window, so its deletion has to wait
            // until they have returned.
            if (WindowRegistry::insideEngineCall()) {
                WindowRegistry::deleteLater(this);
                deleteAfter = false;
            }
        } else {
            deleteAfter = false;
        }
    }
    // Waiting for the tick thread needs the lock free: inside a message or a pass it is not,
    // so there the entry stops the thread once the Quit has ended its loop.
    if (endsProgram && !WindowRegistry::insideEngineCall()) stopTickThread(1000);
    // Nothing may touch a member after this. The destructor takes the lock itself and calls
    // teardown(false), which does not delete again.
    if (deleteAfter) delete this;
}

void OWindow::destroySystemWindow() {
    if (!hasSystemWindow() || !platform::hasBackend()) return;
    // The drag test goes first, so the system has no callback left for a window that is ending.
    platform::windowPort().setDragTest(windowId_, {});
    platform::windowPort().destroyWindow(windowId_);
    life_.markSystemWindowGone();
}

// Only queues the request: the window closes later, when the message comes back through dispatch,
// and not inside the caller.
void OWindow::postClose() {
    platform::Message m;
    m.type = platform::MessageType::Close;
    m.window = windowId_;
    platform::messagePort().postMessage(m);
}

void OWindow::setSuspended(bool s) {
    if (hasSystemWindow()) platform::windowPort().setEnabled(windowId_, !s);
    // dispatch reads this mark and drops input messages, including those queued before the system
    // window was disabled.
    suspended_ = s;
    if (!s && hasSystemWindow() && WindowRegistry::onUiThread())
        platform::windowPort().activate(windowId_);
}

void OWindow::place() {
    if (placement_ == 0 || logicalWidth() == 0 || logicalHeight() == 0) return;
    platform::WindowPort& be = platform::windowPort();
    double left = 0, top = 0, right = 0, bottom = 0;
    platform::Rect outer;
    if (owner_ && be.windowRect(owner_->windowId_, outer)) {
        // Centred on the owner's client area.
        int bl = 0, bt = 0, br = 0, bb = 0;
        be.borderSizes(owner_->windowId_, bl, bt, br, bb);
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
    // Centres by the logical size: 800 x 600 on a 1920 x 1080 screen goes to (560, 240).
    moveWindowTo(left + ((right - left) - logicalWidth()) * 0.5,
                 top + ((bottom - top) - logicalHeight()) * 0.5);
}

bool OWindow::moveWindowTo(double nx, double ny) {
    if (!hasSystemWindow()) return false;
    platform::windowPort().moveWindow(windowId_, int(nx), int(ny));
    return true;
}

void OWindow::setDragArea(int left, int top, int right, int bottom) {
    dragArea_ = {left, top, right, bottom};
    if (!hasSystemWindow()) return;
    if (dragArea_.empty()) {
        platform::windowPort().setDragTest(windowId_, {});
        return;
    }
    // The callback captures the id and not this, since it may be called when the window is gone;
    // fromId then finds nothing and the answer is no.
    const platform::WindowId id = windowId_;
    platform::windowPort().setDragTest(id, [id](int cx, int cy) {
        Lock lock(platform::engineLock());
        OWindow* w = fromId(id);
        return w && w->inDragArea(cx, cy);
    });
}

bool OWindow::inDragArea(int cx, int cy) {
    if (closing()) return false;
    // Client pixels become logical ones before the comparison. Right and bottom are exclusive: in
    // an area from 0 to 100, 99 drags and 100 does not.
    const int lx = logicalX(cx), ly = logicalY(cy);
    if (lx < dragArea_.left || lx >= dragArea_.right || ly < dragArea_.top ||
        ly >= dragArea_.bottom)
        return false;
    // A control inside the drag area keeps its clicks.
    return !input_.onControl(lx, ly);
}

void OWindow::setRestored(bool restored) {
    if (hasSystemWindow()) platform::windowPort().setMinimized(windowId_, !restored);
}

// Raises both sides to at least 100, then adjusts one side to the window's proportions. With
// current and logical sizes of 800 x 600, a request for 1000 x 600 becomes 1000 x 750, and 800 x
// 700 becomes 933 x 700.
void OWindow::keepAspect(int& w, int& h) {
    w = std::max(w, 100);
    h = std::max(h, 100);
    if (currentHeight_ > 0 && double(w) / h > double(currentWidth_) / currentHeight_)
        h = int(w * logicalHeight() / logicalWidth());
    else
        w = int(h * logicalWidth() / logicalHeight());
}

// --- Input -----------------------------------------------------------------------------------

void OWindow::releaseCapture() {
    setCapture(nullptr);
}

void OWindow::mouseMove(int x, int y) {
    input_.mouseMove(x, y);
}

void OWindow::keyDown(int code, int x, int y) {
    input_.keyDown(code, x, y);
}

void OWindow::keyUp(int code, int x, int y) {
    input_.keyUp(code, x, y);
}

void OWindow::charInput(char ch) {
    input_.charInput(ch);
}

OWindow::Point OWindow::cursorPosition() {
    int px = 0, py = 0;
    // A position that cannot be had reads as the client area's top left corner.
    if (!windowId_ || !platform::inputPort().cursorPosition(windowId_, px, py)) px = py = 0;
    return {logicalX(px), logicalY(py)};
}

// Scales a client position to the logical width: with 800 logical pixels shown 1600 wide, 500
// becomes 250. Until a client width is known the value passes unchanged.
int OWindow::logicalX(int cx) const {
    return currentWidth_ > 0 ? int(cx * logicalWidth() / currentWidth_) : cx;
}

int OWindow::logicalY(int cy) const {
    return currentHeight_ > 0 ? int(cy * logicalHeight() / currentHeight_) : cy;
}

void OWindow::setCapture(OControlInput* c) {
    input_.setCapture(c);
}

void OWindow::setFocus(OControlInput* c) {
    input_.setFocus(c);
}

void OWindow::focusNext() {
    input_.focusNext();
}

// --- Graph objects ------------------------------------------------------------------------

void OWindow::addGraph(OGraph* g) {
    Lock lock(platform::engineLock());
    if (!isLiveGraph(g)) return;
    if (g->window == this && (findRef(objects_, g) != objects_.end() || input_.holds(g)))
        return;  // already attached here: listing it twice would tick it twice
    // Controls are kept and ticked by input_ and do not enter ticking_. The added 10000 keeps
    // their numbers apart from those of plain objects.
    if (auto* c = dynamic_cast<OControlInput*>(g)) {
        g->order = input_.add(c, g) + 10000;
    } else {
        objects_.push_back(g);
        ticking_.push_back(g);
        g->resting = false;
        // The newest object gets the highest number, so appending it to ticking_ keeps that list
        // sorted.
        g->order = int32_t(objects_.size());
    }
    // The rate only rises: a clip at 25 lifts a window at 10 to 25, and removing the clip does not
    // lower it.
    pacer_.setRate(std::max(pacer_.rate(), g->clipFrameRate()));
    // Comes last because a visible object shows itself on being attached, and by then it must be
    // listed and numbered.
    g->attach(this);
}

// The object may be gone already, so the lists are searched by address and its fields are touched
// only after isLiveGraph.
void OWindow::removeGraph(OGraph* g) {
    Lock lock(platform::engineLock());
    if (!closing()) {
        input_.letGoOf(g);
        auto ticked = findRef(ticking_, g);
        // A resting object is not in this list, so finding nothing is normal.
        if (ticked != ticking_.end()) ticking_.erase(ticked);
        auto it = findRef(objects_, g);
        if (it != objects_.end()) {
            if (isLiveGraph(g)) g->resting = false;
            const size_t at = size_t(it - objects_.begin());
            objects_.erase(it);
            // Closes the gap in the numbers: after the removal of 2 from 1, 2, 3, 4, the last two
            // become 2 and 3. The composer must then take over the new numbers.
            for (size_t i = at; i < objects_.size(); ++i)
                if (isLiveGraph(objects_[i])) --objects_[i]->order;
            composer().refreshOrders();
            if (isLiveGraph(g) && !(g->flags & OGraph::releasing)) g->attach(nullptr);
        }
        if (input_.remove(g)) {
            composer().refreshOrders();
            if (isLiveGraph(g) && !(g->flags & OGraph::releasing) && g->window == this)
                g->attach(nullptr);
        }
    }
    // Done even while closing, so that the composer keeps nothing of an object that is about to
    // go.
    composer().forget(g);
}

// --- Drawing and the window procedure ------------------------------------------------------

void OWindow::compose(bool full) {
    // open() arrives here with the lock already held, which works because the mutex is recursive.
    Lock lock(platform::engineLock());
    if (closing()) return;
    canvas_.compose(full, hasSystemWindow() ? windowId_ : 0);
}

void OWindow::dispatch(const platform::Message& msg) {
    Lock lock(platform::engineLock());
    OWindow* w = WindowRegistry::find(msg.window);
    if (!w || (w->suspended_ && platform::isInputMessage(msg.type))) return;
    // While this mark is set, teardown puts off deleting, so w stays valid until handleMessage
    // returns even if the message closes the window.
    enterEngineCall();
    // A guard object clears the mark on every way out, exceptions included, and does so before the
    // lock is released.
    struct Leave {
        ~Leave() { leaveEngineCall(); }
    } leave;
    w->handleMessage(msg);
}
