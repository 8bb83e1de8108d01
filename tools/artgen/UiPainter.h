#pragma once
// The controls of every window: push buttons (normal, hover and pressed frames, their words
// drawn in), the small icon buttons of the title strip, check boxes, radio buttons, the name
// edit box and the heading labels of the dialogs.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class UiPainter {
  public:
    // Adds every button, label, check box, radio button and edit box clip.
    static void addClips(ClipBook& book);
};

}  // namespace artgen
