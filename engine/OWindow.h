#pragma once
// One top-level window of the game: the intro, the game itself, every dialog.
// It has a fixed logical size and a 24-bit back buffer, owns the graph objects
// attached to it, routes the player's input to its controls and is advanced by
// the tick thread at its own frame rate.
//
// One class in four files: OWindow.cpp (life, placement, dragging, messages, ticks,
// attached objects), WindowRegistry.cpp (the list of windows and the window procedure),
// WindowInput.cpp (input routing to controls) and WindowCanvas.cpp (frames, text, blits).

#include <cstdint>
#include <vector>

#include "engine/ControlEvent.h"
#include "engine/FontRecord.h"
#include "engine/FrameComposer.h"
#include "engine/GraphRef.h"
#include "engine/OGraphNotify.h"
#include "engine/OWindowSetup.h"
#include "engine/WindowRef.h"
#include "engine/platform/Platform.h"

class OGraph;
class OBitmap;
class OControlInput;

class OWindow {
  public:
    // Where a window is in its life. Every way of ending a window (destroy, the close
    // request, the system window going away, deleting it, its owner ending) goes through
    // one teardown that moves it from Open or Made to Gone exactly once.
    enum class Lifecycle : uint8_t {
        Made,         // constructed; not yet ticked or drawn
        Open,         // ticked and drawn
        TearingDown,  // its contents are being released; nothing is drawn or asked any more
        Gone,         // out of every list, its system window destroyed; the object itself is
                      // deleted once the message or tick pass that ended it has returned
    };

    // What `failed` holds: whether the window could be made.
    enum Construction : int32_t {
        constructed = 0,         // the system window and its back buffer exist
        constructionFailed = 1,  // still being made, or it could not be made
    };

    // Makes the system window from windowSetup(); an owned window is a modal child
    // that suspends its owner while it exists. The creator tests `failed` afterwards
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

    // --- Frame pacing -----------------------------------------------------------------
    // How long until the next frame of this window is due at clock reading `t`
    // (microseconds, negative when late; 0 before the first frame).
    int64_t microsUntilDue(platform::FineTime t) const;
    // The tick thread's question before it ticks the window: whether the pass at `now`
    // brings its next frame. If so the deadline moves on, and the tick that follows counts
    // without asking again, so a window whose own tick steps its world before (or instead
    // of) the base tick is stepped exactly at its rate.
    bool takeFrame(uint32_t now);
    // Forgets a frame taken but not used by the tick (a derived tick that skipped the base).
    void dropTakenFrame() { frameTaken = false; }
    // Frames a late window may make up back to back; a longer stall restarts the beat.
    static constexpr int catchUpFrames = 2;

    // --- Lifecycle --------------------------------------------------------------------
    // Full teardown and deletion; destroying the main window ends the program. Inside a
    // message or a tick pass the object stays readable until that has returned.
    void destroy();
    Lifecycle lifecycle() const { return state; }
    // Asks the window to close: the close query runs, then the window is destroyed.
    void postClose();
    // A suspended window gets no input and is not ticked (a modal child is open).
    // A window that shows something only while it has no dialog over it overrides this and
    // calls the base.
    virtual void setSuspended(bool s);
    // Centres the window on its owner or the screen.
    void place();
    bool moveWindowTo(double nx, double ny);
    // The part of a captionless window (logical) by which the player drags it.
    void setDragArea(int left, int top, int right, int bottom);
    // Restores (true) or iconifies (false) the window.
    void setRestored(bool restored);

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
    // Corrects a proposed client size to the window's aspect ratio.
    void keepAspect(int& w, int& h);

    // --- Graph objects -------------------------------------------------------------------
    // Attaches a live object (controls go to `controls`) and numbers it.
    void addGraph(OGraph* g);
    // Detaches the object; what it showed is cleared in the next frame.
    void removeGraph(OGraph* g);

    // --- Drawing ----------------------------------------------------------------------------
    // Draws what changed since the last frame (everything with `full`) and presents it.
    void compose(bool full);
    void addDirtyRect(const GraphRect& r);
    void fillBackground(platform::Rect d);
    // Extent of `s` in the font, in logical pixels; 0 when it cannot be measured.
    int32_t textWidth(const char* s, const FontRecord& font);
    int32_t textHeight(const char* s, const FontRecord& font);
    // Draws `s` with its top-left at (x, y), inside `clip` (the whole window for none);
    // characters [selA, selB) are drawn as selected in the colours of `box`.
    void drawText(const TextBox* box, const char* s, const FontRecord& font, int32_t x, int32_t y,
                  const GraphRect* clip, int32_t selA, int32_t selB);
    // Draws the block (dx, dy, w, h) of the window (logical) from the bitmap's pixels
    // at (sx, sy), through its key, tolerance and translucency.
    void blitBitmap(OBitmap* b, int dx, int dy, int w, int h, int sx, int sy);
    bool isScaled() const { return composer.scaled(); }
    const platform::PixelBuffer& drawingBuffer() const { return composer.drawingBuffer(); }

    // The window procedure: hands one message to its window under engineLock.
    // Messages for windows that no longer exist are dropped.
    static void dispatch(const platform::Message& msg);
    // Brackets a message or a tick pass: windows ended inside it are deleted when the
    // outermost one ends. Callers hold engineLock.
    static void enterEngineCall();
    static void leaveEngineCall();
    // The window that owns a system window (none if it is gone).
    static OWindow* fromId(platform::WindowId id);

    // --- Fields --------------------------------------------------------------------------------
    uint32_t lastTickTime = 0;
    platform::Rect dragArea;
    bool deleteOnDestroy = true;
    double scaleX = 1.0, scaleY = 1.0;
    int32_t outerWidth = 0, outerHeight = 0;
    int32_t currentWidth = 0, currentHeight = 0;
    double logicalWidth = 0, logicalHeight = 0;
    int32_t placement = 15;
    WindowRef<OWindow> owner;  // the window this dialog belongs to (none once it closed)
    OWindowSetup::Style style{};
    bool closing = false;  // teardown has begun: nothing is drawn, changed or asked any more
    // Nothing is composed or presented: a window that only runs its world (a world of the
    // solver's search), whose sprites still move as they would on screen.
    bool drawingOff = false;
    std::vector<GraphRef<OGraph>> objects;
    std::vector<OControlInput*> controls;
    OControlInput* focusControl = nullptr;
    OControlInput* captureControl = nullptr;
    bool suspended = false;
    Construction failed = constructionFailed;
    bool isMainWindow = false;
    uint32_t background = 0;
    int32_t frameRate = 50;
    // The wall-clock pace of the frames in per cent of `frameRate` (1 to 100): at 50 a
    // window of 50 frames a second is ticked 25 times a second, while everything it counts
    // in frames stays as it is.
    int32_t pacePercent = 100;
    bool closed = true;
    platform::WindowId windowId = 0;
    FrameComposer composer;

  private:
    // The one teardown every door calls; it does its work once. With `deleteAfter` the
    // object is deleted too (at once, or when the current message or pass has returned).
    void teardown(bool deleteAfter);
    // Whether the pass at `now` brings this window's next frame; if so, the deadline
    // moves on by one period of `frameRate` slowed to `pacePercent`.
    bool frameDue(uint32_t now);
    // The system window is gone or may close: ends the window, deleting it unless it is
    // a window that outlives its system window.
    void onDestroyed();
    // Takes the system window away (once), with its drag test.
    void destroySystemWindow();
    // Whether a press at the client point would drag the window (drag area, no control).
    bool inDragArea(int cx, int cy);
    // A client point in the window's logical coordinates (they differ while it is scaled).
    int logicalX(int cx) const;
    int logicalY(int cy) const;

    std::vector<GraphRef<OGraph>> controlGraphs;  // the graph object of each entry of `controls`
    GraphRef<OGraph> captureGraph;                // the graph objects of the capture and focus
    GraphRef<OGraph> focusGraph;                  // controls, to tell whether they still exist
    Lifecycle state = Lifecycle::Made;
    // Taken when the window joins the list of windows, given back when it leaves it.
    WindowIdentity identity_;
    friend WindowIdentity windowIdentityOf(const OWindow* w);
    bool systemWindowGone = false;
    bool deletePending = false;
    // The next frame's deadline on the pass clock (ms and the µs past it).
    uint32_t dueMs = 0, dueUs = 0;
    bool dueSet = false;
    bool frameTaken = false;  // the tick thread granted the current tick already
};

// Every open window (made and not yet torn down), in construction order.
const std::vector<OWindow*>& windowList();
// The open windows as references, newest first: a snapshot to walk while windows end.
std::vector<WindowRef<OWindow>> windowsNewestFirst();
