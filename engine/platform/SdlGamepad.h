#pragma once
// The gamepads plugged into the machine, through SDL's game-controller interface and the
// controller database that SDL itself ships: pads come and go while the game runs, and their
// buttons and left stick become the game's keys (PadMapper).

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/platform/PadMapper.h"

namespace platform {

class SdlGamepad {
  public:
    SdlGamepad() = default;
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;
    ~SdlGamepad();

    // Starts listening for pads (those already plugged in announce themselves at once).
    // False when SDL has no game-controller support here: the game plays on without pads.
    bool open();
    void close();
    // Whether the event is one of the pads' own.
    bool owns(const SDL_Event& e) const;
    // The key changes of a pad event; plugging and unplugging are handled here (an unplugged
    // pad lets go of everything it held). `dialog` says whether the pad steers a dialog.
    std::vector<PadKey> translate(const SDL_Event& e, bool dialog);
    // How many pads are open.
    size_t padCount() const { return pads_.size(); }

  private:
    bool open_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    PadMapper mapper_;
};

}  // namespace platform
