#pragma once
// The short notice that answers the mute key M: "Sound On" or "Sound Off" on a small plate
// at the top of the play area for a moment and a half, so that a player who pressed it by
// mistake sees why the game went quiet.

#include <cstdint>

#include "shell/Banner.h"

class OWindow;

class SoundNotice {
  public:
    // How long the notice stays, in milliseconds.
    static constexpr uint32_t kShownMs = 1500;

    explicit SoundNotice(OWindow* window);

    // Shows whether sound is on now; its time starts at the window's next tick.
    void show(bool soundOn);
    // Takes the notice away once its time is up; true when the screen changed.
    bool tick(uint32_t now);

    Banner banner;

  private:
    uint32_t shownAt = 0;
    bool starting = false;  // shown since the last tick
};
