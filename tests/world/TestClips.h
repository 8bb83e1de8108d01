#pragma once
// Plain clip files for the prototypes of the clip library, as the world benchmark writes
// them when the game's own clips are not built: the block clips of the tiny test world.

#include <filesystem>
#include <string>

#include "tests/support/TinyWorld.h"

// Writes CLP/<name>.clp for every prototype of the library except `skip`; false on a failed
// write. FIXME: bench/bench_world.cpp is the last caller; once it calls
// tinyworld::writeBlockClips itself this header can go.
inline bool writeTestClips(const std::filesystem::path& dataDir, const std::string& skip = "",
                           int frameCount = 64) {
    return tinyworld::writeBlockClips(dataDir, skip, frameCount);
}
