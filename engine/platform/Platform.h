#pragma once
// The one door between the game and the operating system. The desktop is reached through
// ports cut by concern, each a short interface of its own:
//   ClockPort    the clock and the ticker that drives the tick passes
//   SoundPort    the single voice and the mixer of the sound effects
//   WindowPort   the system windows: made, placed, sized, enabled, activated, dragged
//   VideoPort    pictures presented in the windows, the screen, full screen
//   MessagePort  the message loop: what happened, in order, and what the engine posts
//   InputPort    keys held, the pointer, mouse capture, the player's key table
//   DesktopPort  clipboard, browser, message boxes, the screensaver
//   FilesPort    where the program's own files are
// A unit takes only the ports it needs (clockPort(), soundPort() and so on). A backend fills
// every port for one kind of desktop: the SDL one for real play, the headless one that tests
// drive tick by tick.
//
// No file outside engine/platform/ includes an SDL, SDL_ttf or
// fontconfig header; they all include this one.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/ClockPort.h"
#include "engine/platform/DesktopPort.h"
#include "engine/platform/FilesPort.h"
#include "engine/platform/InputPort.h"
#include "engine/platform/MessagePort.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/platform/SoundPort.h"
#include "engine/platform/VideoPort.h"
#include "engine/platform/WindowPort.h"

namespace platform {

// One kind of desktop as a whole: it owns what fills each port and hands the ports out. The
// ports live as long as the backend does.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual ClockPort& clock() = 0;
    virtual SoundPort& sound() = 0;
    virtual WindowPort& windowing() = 0;
    virtual VideoPort& video() = 0;
    virtual MessagePort& messages() = 0;
    virtual InputPort& input() = 0;
    virtual DesktopPort& desktop() = 0;
    virtual FilesPort& files() = 0;
};

// Whether a backend is installed (the ports below may be asked for).
bool hasBackend();
// Installs the backend; install() takes ownership and replaces the old one (which goes
// first, so that two SDL backends never coexist).
void install(std::unique_ptr<Backend> backend);
// The ports of the installed backend. Asking before one is installed ends the program with a
// line on standard error (a programming error).
ClockPort& clockPort();
SoundPort& soundPort();
WindowPort& windowPort();
VideoPort& videoPort();
MessagePort& messagePort();
InputPort& inputPort();
DesktopPort& desktopPort();
FilesPort& filesPort();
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
