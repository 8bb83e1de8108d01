#pragma once
// One top-level window of the game: the intro, the game itself, every dialog. A window is a
// system window with a fixed logical size; the sprites and controls attached to it are drawn
// into its back buffer and shown, the player's input reaches its controls, and the tick
// thread advances it at its own frame rate. A window made with an owner is a modal dialog:
// the owner is suspended (no input, no ticks) while it is open, and it ends with its owner.
//
// The window is put together from parts that each do one job:
//   WindowRegistry   every open window, which one a message is for, the windows ended meanwhile
//   WindowLifecycle  made, open, tearing down, gone: one teardown, one deletion
//   FramePacer       its frame rate, its pace and when its next frame is due
//   WindowInput      the controls, the focus and the capture, and the routing of input to them
//   WindowCanvas     the back buffer: what changed, composing it, text and bitmaps, presenting
// Derived windows (the game, the dialogs) build their contents in open(), react in the
// virtual handlers and release what they own in closeContents().

#include <cstdint>
#include <vector>

#include "engine/ControlEvent.h"
#include "engine/FontRecord.h"
#include "engine/FrameComposer.h"
#include "engine/FramePacer.h"
#include "engine/GraphRef.h"
#include "engine/OGraphNotify.h"
#include "engine/OWindowSetup.h"
#include "engine/WindowCanvas.h"
#include "engine/WindowInput.h"
#include "engine/WindowLifecycle.h"
#include "engine/WindowRef.h"
#include "engine/WindowRegistry.h"
#include "engine/platform/Platform.h"

class OGraph;
class OBitmap;
class OControlInput;

class OWindow {
  public:
    using Lifecycle = WindowLifecycle::Stage;

    // Whether the window could be made (see failed()).
    enum Construction : int32_t {
        constructed = 0,         // the system window and its back buffer exist
        constructionFailed = 1,  // still being made, or it could not be made
    };

    // Makes the system window from windowSetup(); an owned window is a modal child
    // that suspends its owner while it exists. The creator tests failed() afterwards
    // and calls open().
    explicit OWindow(OWindow* owner = nullptr);
    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    // --- Virtual operations (in their fixed order) ------------------------------------
    // Windows are deleted by destroy() (or by the close sequence), never directly.
    virtual ~OWindow();
    // Starts ticking and drawing the window; derived windows build their contents first.
    virtual bool open();
    // Releases every attached object; nothing is drawn any more.
    virtual bool closeContents();
    // One message of the system window (close, paint, size, focus, keys, mouse).
    virtual void handleMessage(const platform::Message& msg);
    // Asked before the window closes; true lets it close.
    virtual bool queryClose();
    // One pass of the tick thread; counts only when the window's next frame is due.
    virtual void tick(uint32_t now);
    // The time, in milliseconds, that the clips of this window animate by: the clock of the
    // desktop, unless the window keeps a clock of its own (a game's world).
    virtual uint32_t clipClock() const;
    virtual void releaseCapture();
    // Input in logical coordinates; the base routes it to the controls.
    virtual void mouseMove(int x, int y);
    virtual void keyDown(int code, int x, int y);
    virtual void keyUp(int code, int x, int y);
    virtual void charInput(char ch);
    // A change reported by an attached object: queued for the next frame. True: the
    // change needs nothing more from the object.
    virtual bool graphChanged(OGraph* top, OGraph* changed, uint8_t kind, GraphRect r);
    // An event of a control (which one, and 1024 = clicked and the like); the base passes it
    // on to the owner.
    virtual void command(const ControlEvent& event);

    // --- What the window is -------------------------------------------------------------
    // Whether the window could not be made (then it is never opened, only destroyed).
    bool failed() const { return failed_ != constructed; }
    // The system window behind it (0 when none could be made).
    platform::WindowId windowId() const { return windowId_; }
    // The window this dialog belongs to; none for a top-level window, or once the owner closed.
    OWindow* owner() const { return owner_; }
    // The style bits it was made with.
    OWindowSetup::Style style() const { return style_; }
    // The colour its back buffer is cleared with (0x00BBGGRR).
    uint32_t background() const { return background_; }
    // Its size in logical pixels: what its sprites are placed in, whatever its size on screen.
    double logicalWidth() const { return canvas_.logicalWidth(); }
    double logicalHeight() const { return canvas_.logicalHeight(); }
    // The main window: destroying it ends the program.
    bool isMainWindow() const { return isMainWindow_; }
    void setMainWindow(bool main) { isMainWindow_ = main; }
    // Whether the object is deleted when its system window goes (true unless a test or an
    // owner keeps it to read it afterwards).
    void setDeleteOnDestroy(bool deleteIt) { deleteOnDestroy_ = deleteIt; }

    // --- Lifecycle --------------------------------------------------------------------
    // Full teardown and deletion; destroying the main window ends the program. Inside a
    // message or a tick pass the object stays readable until that has returned.
    void destroy();
    Lifecycle lifecycle() const { return life_.stage(); }
    // Whether the window shows no contents (not open yet, or its contents released).
    bool closed() const { return life_.closed(); }
    // Whether its teardown has begun: nothing is drawn, changed or asked any more.
    bool closing() const { return life_.closing(); }
    // Asks the window to close: the close query runs, then the window is destroyed.
    void postClose();
    // A suspended window gets no input and is not ticked (a modal child is open).
    // A window that shows something only while it has no dialog over it overrides this and
    // calls the base.
    virtual void setSuspended(bool s);
    bool suspended() const { return suspended_; }
    // Centres the window on its owner or the screen.
    void place();
    bool moveWindowTo(double nx, double ny);
    // The part of a captionless window (logical) by which the player drags it.
    void setDragArea(int left, int top, int right, int bottom);
    const platform::Rect& dragArea() const { return dragArea_; }
    // Restores (true) or iconifies (false) the window.
    void setRestored(bool restored);

    // --- Frame pacing -----------------------------------------------------------------
    // Frames a second; every frame is one tick of the window.
    int32_t frameRate() const { return pacer_.rate(); }
    void setFrameRate(int32_t framesPerSecond) { pacer_.setRate(framesPerSecond); }
    // The wall-clock pace of the frames in per cent of the frame rate (1 to 100): at 50 a
    // window of 50 frames a second is ticked 25 times a second, while everything it counts
    // in frames stays as it is.
    int32_t pacePercent() const { return pacer_.pacePercent(); }
    void setPacePercent(int32_t percent) { pacer_.setPacePercent(percent); }
    // How long until the next frame of this window is due at clock reading `t`
    // (microseconds, negative when late; 0 before the first frame).
    int64_t microsUntilDue(platform::FineTime t) const { return pacer_.microsUntilDue(t); }
    // The tick thread's question before it ticks the window: whether the pass at `now`
    // brings its next frame. If so the deadline moves on, and the tick that follows counts
    // without asking again, so a window whose own tick steps its world before (or instead
    // of) the base tick is stepped exactly at its rate.
    bool takeFrame(uint32_t now) { return pacer_.takeFrame(now); }
    // Forgets a frame taken but not used by the tick (a derived tick that skipped the base).
    void dropTakenFrame() { pacer_.dropTakenFrame(); }
    // Frames a late window may make up back to back; a longer stall restarts the beat.
    static constexpr int catchUpFrames = FramePacer::catchUpFrames;
    // The time of the last tick that counted.
    uint32_t lastTickTime() const { return lastTickTime_; }

    // --- Input ------------------------------------------------------------------------------
    // The pointer in logical coordinates ((0, 0) when it cannot be asked).
    struct Point {
        int x = 0, y = 0;
    };
    Point cursorPosition();
    void setCapture(OControlInput* c);
    void setFocus(OControlInput* c);
    // Tab: the focus goes to the next focusable control (none after the last).
    void focusNext();
    // The control with the keyboard focus, and the one holding the pointer (none: null).
    OControlInput* focusControl() const { return input_.focus(); }
    OControlInput* captureControl() const { return input_.capture(); }
    // The attached controls, in the order they were attached.
    const std::vector<OControlInput*>& controls() const { return input_.controls(); }
    // Corrects a proposed client size to the window's aspect ratio.
    void keepAspect(int& w, int& h);

    // --- Graph objects -------------------------------------------------------------------
    // Attaches a live object (controls go to the input routing) and numbers it.
    void addGraph(OGraph* g);
    // Detaches the object; what it showed is cleared in the next frame.
    void removeGraph(OGraph* g);
    // The attached objects that are not controls, in the order they were attached.
    const std::vector<GraphRef<OGraph>>& objects() const { return objects_; }
    // How many of them the window ticks now: the others are idle (they neither move nor
    // play) and are left out until they are woken.
    size_t tickedObjects() const { return ticking_.size(); }
    // An attached object left out of the ticks may move or play again: it is ticked from
    // now on, its times noted as if it had been ticked all along (OGraph::wake calls this).
    void wakeObject(OGraph* g);

    // --- Drawing ----------------------------------------------------------------------------
    // Draws what changed since the last frame (everything with `full`) and presents it.
    void compose(bool full);
    void addDirtyRect(const GraphRect& r) { canvas_.addDirtyRect(r); }
    void fillBackground(platform::Rect d) { canvas_.fillBackground(d); }
    // Extent of `s` in the font, in logical pixels; 0 when it cannot be measured.
    int32_t textWidth(const char* s, const FontRecord& font) const {
        return canvas_.textWidth(s, font);
    }
    int32_t textHeight(const char* s, const FontRecord& font) const {
        return canvas_.textHeight(s, font);
    }
    // Draws `s` with its top-left at (x, y), inside `clip` (the whole window for none);
    // characters [selA, selB) are drawn as selected in the colours of `box`.
    void drawText(const TextBox* box, const char* s, const FontRecord& font, int32_t x, int32_t y,
                  const GraphRect* clip, int32_t selA, int32_t selB) {
        canvas_.drawText(box, s, font, x, y, clip, selA, selB);
    }
    // Draws the block (dx, dy, w, h) of the window (logical) from the bitmap's pixels
    // at (sx, sy), through its key, tolerance and translucency.
    void blitBitmap(OBitmap* b, int dx, int dy, int w, int h, int sx, int sy) {
        canvas_.blitBitmap(b, dx, dy, w, h, sx, sy);
    }
    bool isScaled() const { return canvas_.composer().scaled(); }
    const platform::PixelBuffer& drawingBuffer() const {
        return canvas_.composer().drawingBuffer();
    }
    // The composer of the back buffer: its frames, counters and what it shows.
    FrameComposer& composer() { return canvas_.composer(); }
    const FrameComposer& composer() const { return canvas_.composer(); }
    // Nothing is composed or presented: a window that only runs its world (a world of the
    // solver's search), whose sprites still move as they would on screen.
    void setDrawingOff(bool off) { canvas_.setDrawingOff(off); }

    // The window procedure: hands one message to its window under engineLock.
    // Messages for windows that no longer exist, and input for a suspended one, are dropped.
    static void dispatch(const platform::Message& msg);
    // Brackets a message or a tick pass: windows ended inside it are deleted when the
    // outermost one ends. Callers hold engineLock.
    static void enterEngineCall() { WindowRegistry::enterEngineCall(); }
    static void leaveEngineCall() { WindowRegistry::leaveEngineCall(); }
    // The window that owns a system window (none if it is gone).
    static OWindow* fromId(platform::WindowId id) { return WindowRegistry::find(id); }

  protected:
    // The window is done showing its contents, though it stays open: its ticks pass without
    // touching them (the intro at its end).
    void markClosed() { life_.markClosed(); }
    // Ticked again while its dialog is open (a replay keeps its own time behind a question);
    // it still takes no input until the dialog ends.
    void keepTickingUnderDialog() { suspended_ = false; }

  private:
    // The one teardown every door calls; it does its work once. With `deleteAfter` the
    // object is deleted too (at once, or when the current message or pass has returned).
    void teardown(bool deleteAfter);
    // The system window is gone or may close: ends the window, deleting it unless it is
    // a window that outlives its system window.
    void onDestroyed();
    // Takes the system window away (once), with its drag test.
    void destroySystemWindow();
    // Whether the system window is there to be asked or changed.
    bool hasSystemWindow() const { return windowId_ && !life_.systemWindowGone(); }
    // Whether a press at the client point would drag the window (drag area, no control).
    bool inDragArea(int cx, int cy);
    // A client point in the window's logical coordinates (they differ while it is scaled).
    int logicalX(int cx) const;
    int logicalY(int cy) const;
    // The real client size changed.
    void resized(const platform::Message& msg);

    friend WindowIdentity windowIdentityOf(const OWindow* w);

    platform::WindowId windowId_ = 0;
    Construction failed_ = constructionFailed;
    WindowRef<OWindow> owner_;  // the window this dialog belongs to (none once it closed)
    OWindowSetup::Style style_{};
    uint32_t background_ = 0;
    int32_t placement_ = 15;
    bool isMainWindow_ = false;
    bool deleteOnDestroy_ = true;
    bool suspended_ = false;
    platform::Rect dragArea_;
    // The client area now (real pixels) and the frame around it.
    int32_t currentWidth_ = 0, currentHeight_ = 0;
    int32_t outerWidth_ = 0, outerHeight_ = 0;
    uint32_t lastTickTime_ = 0;
    // Taken when the window joins the list of windows, given back when it leaves it.
    WindowIdentity identity_;

    WindowLifecycle life_;
    FramePacer pacer_;
    std::vector<GraphRef<OGraph>> objects_;
    // The objects ticked, in the order of `objects_`: those that are not idle. An object is
    // left out after a tick that found it idle, and taken back when it is woken.
    std::vector<GraphRef<OGraph>> ticking_;
    // While the ticks walk `ticking_`: where they are (npos outside the walk).
    static constexpr size_t npos = size_t(-1);
    size_t tickIndex_ = npos;
    // The times of the last two walks: what a tick would have noted on an object left out.
    uint32_t objectTick_ = 0, objectTickBefore_ = 0;
    WindowInput input_;
    WindowCanvas canvas_;
};
