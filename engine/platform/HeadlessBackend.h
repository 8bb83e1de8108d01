#pragma once
// A desktop without a display for tests: a manual clock, window records with a readable
// screen image, a message queue fed by the test, an in-process clipboard and no sound.
// Everything runs on the calling thread, so a whole program run is deterministic.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/DesktopRules.h"
#include "engine/platform/HeadlessSound.h"
#include "engine/platform/PadMapper.h"
#include "engine/platform/Platform.h"

namespace platform {

class HeadlessBackend : public DesktopRules {
  public:
    // One window as the test sees it. The screen holds what was presented, 0x00RRGGBB per
    // pixel, rows top-down.
    struct Window {
        WindowParams params;
        int x = 0, y = 0;
        int width = 0, height = 0;
        bool visible = false;
        bool enabled = true;
        bool minimized = false;
        bool captured = false;
        std::function<bool(int, int)> dragTest;
        std::vector<uint32_t> screen;
        int presents = 0;  // how many present calls reached this window
    };

    // A sound request as the game made it.
    using SoundEvent = HeadlessSound::Event;

    explicit HeadlessBackend(uint32_t startMs = 1000);
    ~HeadlessBackend() override;

    // --- Test controls -------------------------------------------------------------
    // Moves the clock forward without running any tick pass.
    void advance(uint32_t ms);
    // Runs one tick pass now (if the ticker runs) and returns its wait; the clock stays.
    uint32_t runPass();
    // Lets ms of time pass: every tick pass that falls due runs at its time, the clock
    // advancing by each returned wait, and timed input becomes deliverable when reached.
    // With `deliver`, messages are handed to it as they become due, interleaved with the
    // passes in time order; pump then stops after delivering Quit and returns false.
    bool pump(uint32_t ms, const std::function<void(const Message&)>& deliver = {});
    // The next deliverable message without running any tick pass; false when none is due.
    bool pollMessage(Message& msg);
    // Input from the user, queued behind what is already waiting. A key goes through the
    // window's key table (setKeyRemap) as a key of the keyboard does.
    void injectKey(WindowId w, int vkCode, bool down, bool repeat = false);
    void injectChar(WindowId w, int cp1252);
    // type is MouseMove, MouseDown or MouseUp; button is 1, 2 or 4 (ignored for moves).
    void injectMouse(WindowId w, MessageType type, int x, int y, int button = 0);
    // A gamepad's button or left stick (pad number `pad`), turned into the keys the real
    // desktop makes of it for window w (a dialog when it has an owner); HeadlessPad.cpp.
    void injectPadButton(WindowId w, PadButton button, bool down, int pad = 0);
    void injectPadAxis(WindowId w, PadAxis axis, int value, int pad = 0);
    // The pad was unplugged: whatever it held goes up.
    void injectPadUnplug(WindowId w, int pad = 0);
    // The user resized the window: the client area and screen image take the new size
    // (the image is cleared to the background) and a Size message follows.
    void injectResize(WindowId w, int width, int height);
    // What a termination request from the session does: a Close that asks nothing for every
    // window, newest first (Quit when there is none), so that the game saves and ends.
    void injectQuitRequest();
    // A message that becomes deliverable once the clock reaches timeMs (in time order,
    // ties in the order injected).
    void injectAt(uint32_t timeMs, const Message& msg);
    // Messages waiting (queued now, not counting timed input that is not yet due).
    size_t pendingMessages();

    // The window record, or null for an unknown or destroyed window.
    const Window* window(WindowId w) const;
    // Presented pixel at client (x, y) as 0x00RRGGBB; 0 outside the window.
    uint32_t screenPixel(WindowId w, int x, int y) const;
    // Live windows in creation order.
    std::vector<WindowId> windows() const;

    // How long (wall time, not the desktop's clock) getMessage may run tick passes without any
    // message arriving before it gives up with Quit (code -1). Default ten minutes.
    void setIdleLimit(uint32_t ms) { idleLimit_ = ms; }
    void setScreenSize(int width, int height);
    void setProgramDirectory(std::string dir);
    // What openUrl and messageBox were given, oldest first.
    const std::vector<std::string>& openedUrls() const { return urls_; }
    struct Box {
        std::string text, caption;
    };
    const std::vector<Box>& messageBoxes() const { return boxes_; }
    // The last window icon set: its size, 0 x 0 before one is.
    int iconWidth() const { return iconWidth_; }
    int iconHeight() const { return iconHeight_; }
    // The sound requests so far, oldest first.
    const std::vector<SoundEvent>& soundLog() const { return sound_.log(); }
    // Whether openMixer succeeds (default false: no device, like a machine without sound).
    void setMixerAvailable(bool available) { sound_.setMixerAvailable(available); }
    // The effects volume last set, in per cent.
    int effectsVolume() const { return sound_.effectsVolume(); }

    // --- Sound, a part of its own ------------------------------------------------------
    SoundPort& sound() override { return sound_; }

    // --- The ports it fills itself --------------------------------------------------------
    uint32_t nowMs() override;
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
    bool getMessage(Message& msg) override;
    void postMessage(const Message& msg) override;
    bool cursorPosition(WindowId w, int& x, int& y) override;
    void setClipboardText(std::string_view cp1252) override;
    std::string clipboardText() override;
    bool openUrl(std::string_view url) override;
    void messageBox(std::string_view text, std::string_view caption) override;
    void setWindowIcon(int width, int height, const std::vector<uint32_t>& argb) override;
    std::string programDirectory() override;
    void setFullscreen(bool on) override { fullscreen_ = on; }
    bool fullscreen() override { return fullscreen_; }

  protected:
    bool takesInput(WindowId w) override;

  private:
    struct Timed {
        uint32_t at;
        uint64_t order;
        Message msg;
    };
    Window* find(WindowId w);
    // Moves timed input that is due at the current clock into the queue.
    void releaseDue();
    // Takes the first deliverable message from the queue (input to disabled or destroyed
    // windows is dropped, its keys still counted); false when the queue holds none.
    bool takeQueued(Message& msg);
    // Runs the pass that is due next (advancing the clock to it), or moves the clock to
    // the next timed input if that comes first. False when nothing can ever happen.
    bool step(uint32_t limit, bool bounded);

    std::recursive_mutex mutex_;  // guards the queue: postMessage may come from any thread
    uint32_t clock_;
    std::function<uint32_t()> pass_;
    bool ticking_ = false;
    uint32_t nextPassAt_ = 0;
    std::deque<Message> queue_;
    std::vector<Timed> timed_;
    uint64_t timedOrder_ = 0;
    std::map<WindowId, Window> windows_;
    WindowId nextId_ = 1;
    WindowId active_ = 0;
    int cursorX_ = 0, cursorY_ = 0;
    WindowId cursorWindow_ = 0;
    int screenW_ = 1024, screenH_ = 768;
    std::string clipboard_;
    std::string programDir_;
    std::vector<std::string> urls_;
    std::vector<Box> boxes_;
    int iconWidth_ = 0, iconHeight_ = 0;
    uint32_t idleLimit_ = 600000;
    PadMapper pads_;
    HeadlessSound sound_;
    bool fullscreen_ = false;
    void injectPadKeys(WindowId w, const std::vector<PadKey>& keys);
};

// Installs a fresh headless desktop in place of the current backend and returns it, so that a
// test can drive what the game now runs on.
HeadlessBackend* installHeadlessBackend();

}  // namespace platform
