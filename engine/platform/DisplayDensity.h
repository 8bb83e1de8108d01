#pragma once
// How much larger than its logical size a top-level window opens on a dense screen: the
// game's 800 x 600 picture would be a postage stamp on a 4K monitor. The scale is a whole
// multiple, so the picture stays sharp.

#include <string>

namespace platform {

// What the desktop says about its density. Each is 0 (or empty) when it is not known.
struct DensityFacts {
    std::string gdkScale;   // GDK_SCALE: the desktop's own whole scale for its programs
    double xftDpi = 0;      // Xft.dpi of the X resources, which desktops set when they scale
    double displayDpi = 0;  // SDL's horizontal DPI of the display
    double screenDpi = 0;   // the X screen's pixels per inch by its size in millimetres
};

// The whole scale the facts ask for, 1 when none is known: GDK_SCALE when it is a positive
// number, else the first known density divided by 96 (one), rounded so that 168 dots per
// inch and more give two. At most 8.
int scaleFromDensity(const DensityFacts& facts);

// The facts of the current desktop: the environment, and on X (DISPLAY set) the resources and
// the screen of a connection of its own, closed again. `displayDpi` is left for the caller.
DensityFacts gatherDensityFacts();

}  // namespace platform
