#pragma once
// The controls of every window: push buttons (normal, hover and pressed frames, without words:
// the game writes them in the player's language), the small icon buttons of the title strip,
// check boxes, radio buttons, the name edit box and the plaques of the dialogs' headings.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class UiPainter {
  public:
    // Adds every button, label, check box, radio button and edit box clip.
    static void addClips(ClipBook& book);
};

}  // namespace artgen
