#pragma once
// A picture of the game screen made from the clips alone: the face, a sample level with its
// actors where the game places them, the strength bottle and the counters. For checking that
// the art fits together, and how a level looks, before the game runs it
// (artgen CLP_DIR --preview FILE.png [--level assets/levels/NN-name.txt [--skill 0..2]]).
#include <string>
#include <vector>

#include "tools/artgen/ClipBook.h"

namespace artgen {

class Preview {
  public:
    // Writes the picture of the given field lines (the contents between the ':' of each line,
    // top line first), or of a sample field when there are none, over the background clip
    // `face`; false with a message when the picture cannot be written.
    static bool write(const ClipBook& book, const std::vector<std::string>& field,
                      const std::string& path, std::string& error,
                      const std::string& face = "Face");
    // The background the game shows behind a level file (its name starts with the level's
    // number): "Face" for levels 1 to 6, "Face2" to "Face6" for the deeper groups of six.
    static std::string faceFor(const std::string& levelFile);
    // The field lines of skill variant `skill` (0..2) of a level file; empty when there is none.
    static std::vector<std::string> readField(const std::string& levelFile, int skill);
};

}  // namespace artgen
