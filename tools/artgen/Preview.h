#pragma once
// A picture of the game screen made from the clips alone: the face, a sample level with its
// actors where the game places them, the strength bottle and the counters. For checking that
// the art fits together before the game runs it (artgen --preview FILE.png).
#include <string>

#include "tools/artgen/ClipBook.h"

namespace artgen {

class Preview {
  public:
    // Writes the picture; false with a message when it cannot be written.
    static bool write(const ClipBook& book, const std::string& path, std::string& error);
};

}  // namespace artgen
