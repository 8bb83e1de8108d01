#pragma once
// The search of one field in this process: the game starts on a desktop without a display at
// the field's skill, level and seed, and at its first tick the search takes a copy of its
// world (FieldWorld) and searches on copies of that (ThreadDriver), nothing forked and
// nothing shared with another program. The game window closes when the search is over.

#include <atomic>
#include <string>

#include "tools/solver/Search.h"

namespace solver {

// Searches level `level` (1-based) of `skill` with the world seeded by `seed`, with the
// game's data in the data directory, and writes the winning recording to `path`. `stop`
// (may be null) ends the search early.
FieldResult solveFieldInProcess(int level, int skill, uint32_t seed, const std::string& path,
                                const SearchOptions& options,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace solver
