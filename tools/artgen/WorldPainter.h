#pragma once
// The floors of a level: breakable and unbreakable tiles, the tiles at both ends of a climbing
// pole, the poles of every span and the tile shadow.
#include "tools/artgen/ClipBook.h"

namespace artgen {

class WorldPainter {
  public:
    static constexpr int kTileWidth = 28;
    static constexpr int kTileHeight = 18;
    static constexpr int kPoleWidth = 26;

    // Adds "Tile", "TileUnv", "TileUp", "TileDown", "Staircase1" to "Staircase3", "TileShadow".
    static void addClips(ClipBook& book);
};

}  // namespace artgen
