#pragma once
// The game screen around the level: the background face with its panels (the game writes
// their captions), the key caps of the panel's key legend, the strength bottle (top, bottom
// and liquid), the counter digits, and the intro clip.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class HudPainter {
  public:
    // Height of the bottle's top part: it holds kBottleTop - 2 units of liquid.
    static constexpr int kBottleTop = 82;
    static constexpr int kBottleWidth = 40;

    // The widths of the key caps without a sign: the game picks the narrowest that holds
    // the name of a key.
    static constexpr int kKeyCapNarrowest = 14, kKeyCapWidest = 44, kKeyCapStep = 6;

    // Adds "Face", "KeyCap", "BottleTop", "BottleBottom", "Liquid", "Digit" and "Intro", then
    // "Face2" to "Face6": the backgrounds of the deeper groups of six levels (mine, cavern, crystal
    // grotto, underground lake, the deep).
    static void addClips(ClipBook& book);
};

}  // namespace artgen
