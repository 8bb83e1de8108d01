#pragma once
// The key by which the search knows two worlds of a round for one state: the play state, the
// hero's cell and movement state, every monster's cell, movement state and kill threshold, the
// holes of the breakable tiles, and where the widgets and ghosts are. It leaves out the
// strength, the timers, the random numbers and the score (docs/solver.md says why that can
// only cost the search a winnable world, never give it a false win).

#include <cstdint>

class GameField;
class Grubler;

namespace solver {

// The key of the world `field` with its `hero` (either may be missing) in `playState`.
uint64_t duplicateStateKey(int playState, const Grubler* hero, const GameField* field);

}  // namespace solver
