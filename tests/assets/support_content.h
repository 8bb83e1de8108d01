#pragma once
// Access to the built game data for the content checks: the clip files, the parameters and the
// level section of Params.dat, the wave files.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ParameterStore.h"
#include "engine/ClipFile.h"

namespace content {

// The game's data directory of this build tree.
std::string dataDir();

// The file `name` in `dir`, found like the game finds it: the exact name first, then any name
// that differs only in case. Empty when there is none.
std::string findFile(const std::string& dir, const std::string& name);

// The clip CLP/<name>.clp read back with the engine's reader; fails the test when it cannot be.
ClipData clip(const std::string& name);

// Width and height of the picture a clip frame shows.
struct Size {
    int width, height;
};
Size frameSize(const ClipData& c, int frame);

// Params.dat deciphered: the parameter store and the lines of the level section after it.
struct Params {
    ParameterStore store;
    std::vector<std::string> levelLines;
};
const Params& params();

// The whole contents of a file (empty when it cannot be read).
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace content
