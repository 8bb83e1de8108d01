#pragma once
// The one door between the game and the operating system. Everything the engine
// needs from the desktop (windows, input, presenting pixels, text, time, the tick
// thread, sound, clipboard, web links, message boxes, the program's directory)
// goes through the Backend installed here. Two backends exist: the SDL one for
// real play and the headless one that tests drive tick by tick.
//
// No file outside engine/platform/ includes an SDL, SDL_ttf or
// fontconfig header; they all include this one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Key codes seen by the engine are the classic PC virtual-key numbers.
namespace vk {
constexpr int LButton = 1, RButton = 2, MButton = 4;
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Pause = 19;
constexpr int Escape = 27, Space = 32, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int F1 = 112, F2 = 113, F3 = 114;
// Letters are their upper-case ASCII codes ('A' = 65 … 'Z' = 90), digits '0' … '9'.
}  // namespace vk

using WindowId = uint32_t;  // 0 means no window
using SoundId = int32_t;    // negative means no sound

// A clock reading: milliseconds (wrapping at 2^32) and the microseconds past them.
struct FineTime {
    uint32_t ms = 0;
    uint32_t us = 0;  // 0 … 999
};

// Integer rectangle: left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

// A pixel buffer in the engine's layout, the one the window system shows: rows top-down,
// 4 bytes per pixel in the order blue, green, red and a fourth byte that is always 0 (a
// pixel read as one number is 0x00RRGGBB).
struct PixelBuffer {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row, a multiple of 4
};

// What a window asks of the desktop when it is created.
struct WindowParams {
    int clientWidth = 800;
    int clientHeight = 600;
    std::string title;
    bool captionless = false;  // no title bar: the game draws its own and sets a drag area
    bool bordered = true;      // a thin frame around a captionless window
    WindowId owner = 0;        // a modal child stays above its owner
    uint32_t background = 0;   // 0x00BBGGRR, shown before the first present
};

// Messages delivered to the engine's message loop, in the order they happened.
enum class MessageType {
    Quit,         // code = exit code; getMessage returns false for it
    Close,        // the user or postClose asked the window to close; code closeWithoutAsking
                  // when the session ends the program (a termination signal)
    Destroy,      // the system window is gone (not sent for destroyWindow, which is synchronous)
    Paint,        // the window's contents were lost: redraw everything
    Size,         // x, y = new client size
    FocusLost,    // the window lost the keyboard focus
    FocusGained,  // the window became the active one
    KeyDown,      // code = virtual key; repeat = auto-repeat while held
    KeyUp,        // code = virtual key
    Char,         // code = typed character as a CP1252 byte (Enter 13, Esc 27, Tab 9, Back 8,
                  // Ctrl+A..Z 1..26)
    MouseMove,    // x, y = client coordinates
    MouseDown,    // code = button (1 left, 2 right, 4 middle); x, y = client coordinates
    MouseUp,      // as MouseDown
    User,         // code and param are the poster's own
};

// The code of a Close that the window must not question (the session is ending): the game
// saves and goes without asking the player.
constexpr int closeWithoutAsking = 1;

struct Message {
    MessageType type = MessageType::User;
    WindowId window = 0;
    int code = 0;
    int x = 0, y = 0;
    bool repeat = false;
    intptr_t param = 0;
};

// Whether the message is key, character or mouse input: what a disabled window never gets.
bool isInputMessage(MessageType type);

// A font as the game describes it: face name, cell height in pixels (ascent +
// descent), average width (0 = natural), weight (400 normal, 700 bold), italic, underline.
struct Font {
    std::string face = "Arial";
    int height = 24;
    int width = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// The platform seam is cut by concern: the desktop with its windows, input and services;
// sound; the clock and the ticker. A caller that needs one of them takes that part alone
// (desktopPort(), soundPort(), clockPort()); the installed Backend is all three at once.

// --- The clock and the ticker ------------------------------------------------------------
class ClockPort {
  public:
    virtual ~ClockPort() = default;

    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual uint32_t nowMs() = 0;
    // The same clock read once with its microseconds within the millisecond (0 … 999), so
    // that frame deadlines that fall between two milliseconds are met exactly. A clock of
    // whole milliseconds answers 0 for the fraction.
    virtual FineTime nowFine() { return {nowMs(), 0}; }

    // `pass` runs one pass of the engine's tick loop and returns how many ms to
    // wait before the next pass. The SDL backend runs the passes on the UI thread
    // inside getMessage, its wait for the next event ending when the next pass is due
    // (one wake-up per frame, no hand-over between threads); the headless backend runs
    // them from its pump (and from getMessage when no input is due), advancing its
    // clock by each wait. Starting twice is ignored.
    virtual void startTicker(std::function<uint32_t()> pass) = 0;
    // Stops the passes, waiting at most timeoutMs for one that is running on another
    // thread to finish. No pass runs after this returns true.
    virtual bool stopTicker(uint32_t timeoutMs) = 0;
    virtual bool tickerRunning() = 0;
    // Ends the ticker's current wait at once, so that a window opened while it sleeps is
    // ticked without waiting out the rest of a long wait. Ignored when it is not running.
    virtual void wakeTicker() {}
};

// --- Sound ---------------------------------------------------------------------------------
class SoundPort {
  public:
    virtual ~SoundPort() = default;

    // Single voice: plays a wave file image (RIFF) asynchronously. A new sound replaces the one
    // playing unless noStop is set, in which case it is dropped while another plays.
    virtual void playWave(const uint8_t* wave, size_t size, bool noStop) = 0;
    // Mixing: opens the mixing device; false when there is none (then sound is a no-op).
    virtual bool openMixer() = 0;
    virtual bool mixerOpen() = 0;
    // Loads a wave file image into a sound of its own; negative on failure.
    virtual SoundId loadSound(const uint8_t* wave, size_t size) = 0;
    // Plays the sound from its start; playing it again restarts it, other sounds mix.
    virtual void playSound(SoundId id) = 0;
    virtual void closeMixer() = 0;
    // The loudness of every sound effect, 0 (silent) to 100 per cent (as recorded); it holds
    // for sounds already playing and for those the mixer opens later. Any thread.
    virtual void setEffectsVolume(int /*percent*/) {}
};

// --- The desktop: windows, presenting, messages, input and desktop services ----------------
class DesktopPort {
  public:
    virtual ~DesktopPort() = default;

    // --- Windows (UI thread only) ----------------------------------------------
    // Creates a window of the given client size, hidden. Returns 0 on failure.
    virtual WindowId createWindow(const WindowParams& params) = 0;
    virtual void destroyWindow(WindowId w) = 0;
    virtual void showWindow(WindowId w) = 0;
    // Moves the window so that its client area's top-left is at (x, y) on screen.
    virtual void moveWindow(WindowId w, int x, int y) = 0;
    // The frame's rectangle on screen (client area plus decoration).
    virtual bool windowRect(WindowId w, Rect& outer) = 0;
    // Sizes of the decoration around the client area (0 without a window manager).
    virtual void borderSizes(WindowId w, int& left, int& top, int& right, int& bottom) = 0;
    virtual bool clientSize(WindowId w, int& width, int& height) = 0;
    virtual void screenSize(int& width, int& height) = 0;
    virtual void setMinimized(WindowId w, bool minimized) = 0;
    // A disabled window receives no key, mouse or character messages; its
    // frame messages (close, paint, focus) still arrive.
    virtual void setEnabled(WindowId w, bool enabled) = 0;
    virtual void activate(WindowId w) = 0;
    // Asks the window system to close the window: a Close message arrives for it.
    virtual void requestClose(WindowId w) = 0;
    // `isDragArea` (called on the UI thread with client coordinates) says whether a
    // press at that point should drag the window. Empty function = no drag area. The press
    // and release of a drag never reach the engine as mouse messages.
    virtual void setDragTest(WindowId w, std::function<bool(int x, int y)> isDragArea) = 0;
    // Keeps mouse messages on this window while a button is held (or releases it).
    virtual void setMouseCapture(WindowId w, bool captured) = 0;

    // --- Presenting ----------------------------------------------------------------
    // Shows these rectangles of `buffer` (same size as the client area) in the
    // window, unchanged. May be called on another thread under engineLock(); the
    // backend copies what it needs before the lock is released or takes the lock
    // itself when it copies later, so the buffer must stay alive while the window does.
    virtual void present(WindowId w, const PixelBuffer& buffer, const Rect* rects,
                         size_t count) = 0;
    // The picture the window system shows for the window, to compose its frames in place
    // (nothing is copied on presenting it): the client area's size in the engine's layout,
    // ready to be written once this returns (the system has read the last frame) and until
    // the window is next presented. Null pixels when the window has none (scaled, another
    // pixel layout, no shared image, another thread): the engine then composes into a buffer
    // of its own. `generation` changes whenever the picture is made anew, when its pixels are
    // no longer the last frame's. UI thread.
    virtual PixelBuffer canvas(WindowId /*w*/, uint32_t& /*generation*/) { return {}; }

    // --- Messages --------------------------------------------------------------------
    // Waits for the next message. Returns false for Quit, with the exit code in msg.code.
    // Key, mouse and character messages of a disabled or destroyed window are dropped here.
    virtual bool getMessage(Message& msg) = 0;
    // Queues a message from any thread; it is delivered in order after those already queued.
    virtual void postMessage(const Message& msg) = 0;
    virtual void postQuit(int exitCode) = 0;

    // --- Input state --------------------------------------------------------------------
    // Whether the key is held now, as far as the messages delivered so far tell.
    virtual bool keyHeld(int vkCode) = 0;
    // Pointer position in the window's client coordinates.
    virtual bool cursorPosition(WindowId w, int& x, int& y) = 0;

    // --- Desktop services -----------------------------------------------------------------
    // Clipboard text in CP1252 (characters that do not fit are dropped).
    virtual void setClipboardText(std::string_view cp1252) = 0;
    virtual std::string clipboardText() = 0;
    // Opens an http:// or https:// address in the user's browser without a shell.
    // Any other address is refused (false).
    virtual bool openUrl(std::string_view url) = 0;
    // A modal message box with an OK button. Its text also goes to standard error as one
    // line ("<caption or grubler>: <text>"), so it is read when no box can be shown too.
    virtual void messageBox(std::string_view text, std::string_view caption) = 0;
    // The directory that holds the program file, ending in '/'.
    virtual std::string programDirectory() = 0;

    // --- Desktop integration (a desktop without a window system ignores these) ---------------
    // The picture the window system shows for the game's windows: `width` x `height` pixels
    // as 0xAARRGGBB, rows top-down (the caller keeps it icon-sized).
    virtual void setWindowIcon(int /*width*/, int /*height*/,
                               const std::vector<uint32_t>& /*argb*/) {}
    // Whether the screensaver may start; the game forbids it only while a level is played.
    // Any thread.
    virtual void setScreenSaverAllowed(bool /*allowed*/) {}
    // Shows the top-level windows over the whole screen or in a window; asked before they
    // exist it decides how they open. The player toggles it with F11 or Alt+Enter.
    virtual void setFullscreen(bool /*on*/) {}
    // Whether the top-level windows are shown over the whole screen now.
    virtual bool fullscreen() { return false; }
    // The size in screen pixels a top-level window opens at when it is not full screen;
    // 0 x 0 lets the desktop choose by the screen's scale. A size beyond the screen is cut.
    virtual void setOpeningSize(int /*width*/, int /*height*/) {}
    // The size the player last gave a top-level window shown in a window (not full screen,
    // not maximised), to open at next time; false when the player has not resized one.
    virtual bool lastWindowedSize(int& /*width*/, int& /*height*/) { return false; }
    // How the keyboard's keys are read in window `w`: a key listed becomes the key it maps to
    // (the release follows its press), one that maps to 0 is dropped; keys not listed, and
    // keys of a gamepad, are unchanged. An empty table undoes it. The full-screen toggle
    // follows the table: the key that maps to F11 switches full screen in that window.
    virtual void setKeyRemap(WindowId /*w*/, std::map<int, int> /*table*/) {}
    // Whether windows can be shown at all; false once the desktop found no display that
    // answers (it has said so on standard error).
    virtual bool hasDisplay() { return true; }
};

// A whole platform: the desktop, sound and the clock of one system.
class Backend : public DesktopPort, public SoundPort, public ClockPort {};

// The installed backend. install() takes ownership; installing replaces the old one.
Backend& backend();
bool hasBackend();
void install(std::unique_ptr<Backend> backend);
// The parts of the installed backend, for callers that need only one of them.
DesktopPort& desktopPort();
SoundPort& soundPort();
ClockPort& clockPort();
// Makes the SDL backend (real windows, sound, clipboard). Never returns null.
std::unique_ptr<Backend> makeSdlBackend();

// What the engine does when the display goes away under it (the X server ended): save what
// can be saved, touching no window. The backend then ends the process with exitDisplayLost.
void setDisplayLostHandler(std::function<void()> lastWords);
void runDisplayLostHandler();
// Exit code of a program whose display went away.
constexpr int exitDisplayLost = 4;

// The one recursive lock that serialises all engine work between the UI thread
// and the tick thread. It lives for the whole process.
std::recursive_mutex& engineLock();

// --- Text (works on every backend, no window needed) -------------------------------
// Measures a CP1252 string in the font: width and height in whole pixels. False if
// the font cannot be found or opened.
bool textExtent(const Font& font, std::string_view cp1252, int& cx, int& cy);
// Draws a CP1252 string antialiased into `target` with its cell's top-left at (x, y)
// (buffer coordinates, y downwards), touching only pixels inside `clip`. Colours are
// 0x00BBGGRR. With `opaque`, the text cell is first filled with `background`.
void drawText(const PixelBuffer& target, const Font& font, std::string_view cp1252, int x, int y,
              const Rect& clip, uint32_t colour, bool opaque = false, uint32_t background = 0);
// The font file that the face resolves to on this machine (empty if none).
std::string fontFileFor(const Font& font);

}  // namespace platform
