#pragma once
// The game screen around the level: the background face with its captions and panels, the
// strength bottle (top, bottom and liquid), the counter digits, and the intro clip.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class HudPainter {
  public:
    // Height of the bottle's top part: it holds kBottleTop - 2 units of liquid.
    static constexpr int kBottleTop = 82;
    static constexpr int kBottleWidth = 40;

    // Adds "Face", "BottleTop", "BottleBottom", "Liquid", "Digit" and "Intro", then "Face2" to
    // "Face6": the backgrounds of the deeper groups of six levels (mine, cavern, crystal grotto,
    // underground lake, the deep).
    static void addClips(ClipBook& book);
};

}  // namespace artgen
