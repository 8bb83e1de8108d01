#pragma once
// The strength meter: a bottle whose liquid shows the hero's strength (world/Strength.h), one
// pixel of liquid per unit. It only shows the strength; the game keeps it.

class OClip;
class OWindow;
class Strength;

class ForceScreen {
  public:
    // An empty bottle at (x, y) on `window` (none: the sprites are only made).
    ForceScreen(OWindow* window, int x, int y);
    // Releases the three sprites.
    ~ForceScreen();

    ForceScreen(const ForceScreen&) = delete;
    ForceScreen& operator=(const ForceScreen&) = delete;

    // Shows `strength`: the liquid stands as high as its units.
    void show(const Strength& strength);

    int x = 0, y = 0;  // top-left of the bottle
    int maximum = 0;   // the units a full bottle shows, one pixel of liquid each
    int shown = 0;     // the units shown
    OClip* bottleTop = nullptr;
    OClip* bottleBottom = nullptr;
    OClip* liquid = nullptr;
};
