#pragma once
// Whether the game can show its windows at all, asked before the desktop is opened: without
// a display SDL would quietly fall back to drawing off screen and the player would see
// nothing.

#include <string>

namespace platform {

// True when DISPLAY or WAYLAND_DISPLAY names a display, or SDL_VIDEODRIVER chooses a video
// driver itself (the tests' dummy one). Otherwise false, with one line for the player in
// `message` saying what is missing.
bool displayAvailable(std::string& message);

}  // namespace platform
