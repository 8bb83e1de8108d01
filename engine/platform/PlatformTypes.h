#pragma once
// The words the game and the desktop speak in: key codes, window and sound numbers, clock
// readings, rectangles, the engine's pixel buffers, what a window asks for when it is made,
// the messages of the message loop and fonts. Every port uses them.

#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace platform
