#pragma once
// The things the hero collects: the sandwich, the coffee cup with its steam, the beating heart,
// the twinkling star ("Diamond") and the ghost that a dwarf leaves behind.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class WidgetPainter {
  public:
    // Adds "Sandwich", "Cup", "Heart", "Diamond" and "Ghost".
    static void addClips(ClipBook& book);
};

}  // namespace artgen
