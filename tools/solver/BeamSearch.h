#pragma once
// The search strategy: a beam search over the hero's decision points, in rounds. Each round
// runs every move of the worlds kept from the last one; of the worlds that reach a decision
// point, those seen before in the round (the same duplicate-state key, StateKey.h) are
// dropped, and the best few by their score (StateScore.h) go on, no more than a few with the
// hero in one place, so that the beam stays varied. The first round with a win ends the
// search: the quickest win is written. The order of the reports is fixed by score, the
// parent's place and the move, never by arrival, so every run finds the same game.

#include <string>

#include "tools/solver/Search.h"

namespace solver {

class WorldDriver;

// Searches with the worlds of `driver` (started here), writes the win to `path` and fills
// in `result`'s figures of the search (not its times).
void searchBeam(WorldDriver& driver, const SearchOptions& options, const std::string& path,
                FieldResult& result);

}  // namespace solver
