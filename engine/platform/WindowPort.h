#pragma once
// The system windows themselves: making and ending them, where they stand and how large
// they are, whether they take input, which of them is active, their drag area and icon.
// The engine's windows reach it, on the UI thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/PlatformTypes.h"

namespace platform {

class WindowPort {
  public:
    virtual ~WindowPort() = default;

    // Creates a window of the given client size, hidden. Returns 0 on failure.
    virtual WindowId createWindow(const WindowParams& params) = 0;
    // Ends the system window at once (no Destroy message follows).
    virtual void destroyWindow(WindowId w) = 0;
    virtual void showWindow(WindowId w) = 0;
    // Moves the window so that its client area's top-left is at (x, y) on screen.
    virtual void moveWindow(WindowId w, int x, int y) = 0;
    // The frame's rectangle on screen (client area plus decoration).
    virtual bool windowRect(WindowId w, Rect& outer) = 0;
    // Sizes of the decoration around the client area (0 without a window manager).
    virtual void borderSizes(WindowId w, int& left, int& top, int& right, int& bottom) = 0;
    // The client area's size as the engine sees it (a scaled window keeps its logical size).
    virtual bool clientSize(WindowId w, int& width, int& height) = 0;
    // Iconifies (true) or restores the window.
    virtual void setMinimized(WindowId w, bool minimized) = 0;
    // A disabled window receives no key, mouse or character messages; its
    // frame messages (close, paint, focus) still arrive.
    virtual void setEnabled(WindowId w, bool enabled) = 0;
    // Makes the window the active one, with the keyboard focus.
    virtual void activate(WindowId w) = 0;
    // `isDragArea` (called on the UI thread with client coordinates) says whether a
    // press at that point should drag the window. Empty function = no drag area. The press
    // and release of a drag never reach the engine as mouse messages.
    virtual void setDragTest(WindowId w, std::function<bool(int x, int y)> isDragArea) = 0;
    // The picture the window system shows for the game's windows: `width` x `height` pixels
    // as 0xAARRGGBB, rows top-down (the caller keeps it icon-sized). A desktop without a
    // window system ignores it.
    virtual void setWindowIcon(int /*width*/, int /*height*/,
                               const std::vector<uint32_t>& /*argb*/) {}
};

}  // namespace platform
