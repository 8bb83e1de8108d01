#pragma once
// The keyboard and the pointer as they stand now, and how keys are read: which keys are
// held, where the pointer is, keeping the pointer on a window while a button is held, and
// the player's own key table.

#include <map>

#include "engine/platform/PlatformTypes.h"

namespace platform {

class InputPort {
  public:
    virtual ~InputPort() = default;

    // Whether the key is held now, as far as the messages delivered so far tell: from its
    // press to its release, whichever window the press went to and whether or not that
    // window took it. Any thread.
    virtual bool keyHeld(int vkCode) = 0;
    // Pointer position in the window's client coordinates.
    virtual bool cursorPosition(WindowId w, int& x, int& y) = 0;
    // Keeps mouse messages on this window while a button is held (or releases it).
    virtual void setMouseCapture(WindowId w, bool captured) = 0;
    // How the keyboard's keys are read in window `w`: a key listed becomes the key it maps to
    // (the release follows its press), one that maps to 0 is dropped; keys not listed, and
    // keys of a gamepad, are unchanged. An empty table undoes it. The full-screen toggle
    // follows the table: the key that maps to F11 switches full screen in that window.
    virtual void setKeyRemap(WindowId w, std::map<int, int> table) = 0;
};

}  // namespace platform
