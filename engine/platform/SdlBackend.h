#pragma once
// The real desktop: SDL windows whose surfaces show the engine's buffer, keyboard and mouse
// turned into engine messages, the tick passes, sound mixed by the game's own mixer, clipboard,
// browser and message boxes. Video calls happen on the thread that created the backend (the UI
// thread).

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>
#include <vector>

#include "engine/platform/DesktopRules.h"
#include "engine/platform/EventWait.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlGamepad.h"
#include "engine/platform/SdlSound.h"
#include "engine/platform/ShmPresenter.h"

namespace platform {

class SdlBackend : public DesktopRules {
  public:
    SdlBackend();
    ~SdlBackend() override;

    // --- Sound, a part of its own ---
    SoundPort& sound() override { return sound_; }

    // --- The ports it fills itself ---
    uint32_t nowMs() override;
    FineTime nowFine() override;
    void startTicker(std::function<uint32_t()> pass) override;
    bool stopTicker(uint32_t timeoutMs) override;
    bool tickerRunning() override;
    void wakeTicker() override;
    WindowId createWindow(const WindowParams& params) override;
    void destroyWindow(WindowId w) override;
    void showWindow(WindowId w) override;
    void moveWindow(WindowId w, int x, int y) override;
    bool windowRect(WindowId w, Rect& outer) override;
    void borderSizes(WindowId w, int& left, int& top, int& right, int& bottom) override;
    bool clientSize(WindowId w, int& width, int& height) override;
    void screenSize(int& width, int& height) override;
    void setMinimized(WindowId w, bool minimized) override;
    void setEnabled(WindowId w, bool enabled) override;
    void activate(WindowId w) override;
    void setDragTest(WindowId w, std::function<bool(int x, int y)> isDragArea) override;
    void setMouseCapture(WindowId w, bool captured) override;
    void present(WindowId w, const PixelBuffer& buffer, const Rect* rects, size_t count) override;
    PixelBuffer canvas(WindowId w, uint32_t& generation) override;
    bool getMessage(Message& msg) override;
    void postMessage(const Message& msg) override;
    bool cursorPosition(WindowId w, int& x, int& y) override;
    void setClipboardText(std::string_view cp1252) override;
    std::string clipboardText() override;
    bool openUrl(std::string_view url) override;
    void messageBox(std::string_view text, std::string_view caption) override;
    std::string programDirectory() override;
    void setWindowIcon(int width, int height, const std::vector<uint32_t>& argb) override;
    void setScreenSaverAllowed(bool allowed) override;
    void setFullscreen(bool on) override;
    bool fullscreen() override;
    void setOpeningSize(int width, int height) override;
    bool lastWindowedSize(int& width, int& height) override;
    bool hasDisplay() override { return video_; }

  protected:
    bool takesInput(WindowId w) override;

  private:
    struct Win {
        WindowId id = 0;
        SDL_Window* window = nullptr;
        WindowId owner = 0;
        uint32_t background = 0;
        bool enabled = true;
        std::function<bool(int, int)> dragTest;
        PixelBuffer buffer;              // the engine's buffer as last presented
        std::vector<Rect> pendingRects;  // queued by another thread, guarded by presentMutex_
        // A top-level window may be resized and shown full screen; the engine always sees
        // its logical size, and the letterbox scales the picture into the real window.
        bool scalable = false;
        bool fullscreen = false;
        int logicalW = 0, logicalH = 0;
        Letterbox box;
        // A dialog is drawn at its owner's scale and sits where the engine's place for it
        // maps to through the owner's letterbox: its logical position from the owner's
        // logical corner, as the engine last placed it (or a drag left it).
        bool placed = false;
        int placeX = 0, placeY = 0;
        // Where the engine last saw the pointer, so a press elsewhere is preceded by a move.
        int pointerX = -1, pointerY = -1;
        // The window's picture goes through an image shared with the X server where there
        // is one, else through SDL's window surface.
        std::unique_ptr<ShmPresenter> shm;
        std::vector<Rect> shown;  // the rectangles of the frame being presented
        // The shared image lent to the engine to compose in, and which one it was.
        const uint8_t* lent = nullptr;
        uint32_t lentGeneration = 0;
        // The last frame composed in the lent image, kept while the image is made anew at
        // another size, until the engine presents from a buffer of its own.
        std::vector<uint8_t> kept;
    };

    Win* find(WindowId w);
    Win* findSdl(uint32_t sdlWindowId);
    // The window that takes the keys the desktop gives `win`: `win` itself, or, while it is
    // suspended by a dialog, that dialog (the focus is being handed to it, and a key typed in
    // the meantime belongs there).
    Win* keyTarget(Win* win);
    std::vector<WindowId> windowIds() const;  // oldest first
    bool onUiThread() const { return std::this_thread::get_id() == uiThread_; }
    // Copies rectangles of the window's buffer into its shared image or surface and shows
    // them. UI thread, caller holds engineLock while the copy reads the buffer.
    void copyToSurface(Win& win, const std::vector<Rect>& rects, bool whole);
    // Copies the rectangles (or the whole picture) into `dst`, scaled through the window's
    // letterbox, and lists in win.shown the window rectangles written.
    void scaleInto(Win& win, const Surface32& dst, const std::vector<Rect>& rects, bool whole);
    // --- Scaling and full screen (SdlScaling.cpp) ---
    // The copy through the letterbox of a window whose picture is scaled; false when the
    // surface cannot take it (then the picture is copied unscaled).
    bool copyScaled(Win& win, const std::vector<Rect>& rects, bool whole);
    // The whole multiple a top-level window opens at: the screen's scale, as far as it fits.
    int openingScale(int logicalW, int logicalH);
    // The window's real client size changed: the letterbox follows, the window is redrawn.
    void windowResized(Win& win, int width, int height);
    // The screen point the engine takes for the window's logical corner: a scaled top-level
    // window keeps its logical area centred in the real one, a dialog's is its place mapped
    // back through its owner's letterbox.
    void logicalCorner(const Win& win, int& x, int& y);
    // The real size a dialog of logicalW x logicalH has at its owner's scale, as far as the
    // screen holds it.
    void dialogSize(const Win* owner, int logicalW, int logicalH, int& width, int& height);
    // Gives the dialog its owner's scale and moves it to its mapped place.
    void followOwner(Win& dialog);
    // The window's size or place changed: its dialogs follow.
    void dialogsFollow(const Win& owner);
    void applyFullscreen(Win& win, bool on);
    // F11 (the key `code` is after the window's key table) and Alt+Enter: true when the key
    // press was the toggle (it goes no further).
    bool fullscreenKey(const SDL_Event& e, int code);
    void showPresented();
    void translate(const SDL_Event& e);
    // Turns a pad's event into key messages for the window the pad steers (SdlGamepad.cpp).
    void padInput(const SDL_Event& e);
    void push(MessageType type, WindowId w, int code = 0, int x = 0, int y = 0,
              bool repeat = false);
    // Moves the dragged window to follow the pointer; ends the drag once the button is up.
    void followDrag();
    // One step of getMessage on X11: translates one event if there is one, else sleeps
    // until there may be one or `timeout` ms (-1: none) pass (EventWait.h).
    void waitForEvents(int timeout);
    // Runs the tick pass if it is due: 0 after running it, else the milliseconds until it is
    // due, or -1 when the ticker is stopped.
    int runDuePass();
    std::thread::id uiThread_;
    bool video_ = false;
    bool dummyVideo_ = false;
    uint32_t userEvent_ = 0;  // carries a posted Message*
    uint32_t presentEvent_ = 0;
    uint32_t terminateEvent_ = 0;  // a termination signal arrived (SIGTERM, SIGINT, SIGHUP)
    uint32_t wakeEvent_ = 0;       // ends the UI thread's wait: a tick pass is due

    std::map<WindowId, Win> windows_;
    WindowId nextId_ = 1;
    std::deque<Message> ready_;  // translated messages not yet delivered (UI thread)
    std::string clipboardFallback_;
    uint32_t desktopEvent_ = 0;                  // the screensaver wish changed (UI thread acts)
    std::atomic<int> screenSaverWish_{1};        // 1 allowed, 0 inhibited
    int screenSaverState_ = 1;                   // what SDL was last told
    SDL_Surface* icon_ = nullptr;                // the game's window icon, set on every window
    bool fullscreenWanted_ = false;              // top-level windows open full screen
    int openingW_ = 0, openingH_ = 0;            // the size top-level windows open at; 0 by scale
    int openedW_ = 0, openedH_ = 0;              // the size the top-level window opened at
    int lastWindowedW_ = 0, lastWindowedH_ = 0;  // its last windowed size the player gave it
    SdlGamepad gamepad_;                         // the pads plugged in, as the game's keys
    // A window being dragged by its drag area: where the pointer and the window started.
    WindowId dragging_ = 0;
    bool dragReleasePending_ = false;
    int dragPointerX_ = 0, dragPointerY_ = 0, dragWindowX_ = 0, dragWindowY_ = 0;

    EventWait waiter_;
    bool pumpWanted_ = true;  // SDL should read the display connection before the next wait
    uint32_t lastPump_ = 0;

    std::mutex presentMutex_;
    bool presentPosted_ = false;

    std::mutex tickMutex_;
    std::condition_variable tickCv_;  // a pass ended
    bool ticking_ = false;
    bool passDue_ = false;        // run the next pass at once (started, or a window opened)
    FineTime nextPass_;           // when the next pass is due
    std::thread::id passThread_;  // the thread running a pass now, if any
    std::function<uint32_t()> pass_;

    SdlSound sound_;
};

}  // namespace platform
