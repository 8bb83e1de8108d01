#pragma once
// The whole art of the game: every clip that the game loads, by its file name.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class Artwork {
  public:
    // Adds every clip of the game to the book.
    static void addAll(ClipBook& book);
};

}  // namespace artgen
