#pragma once
// The key by which the search knows two worlds of a round for one state, so that it keeps
// only the first (BeamSearch.h). It is a hash of
//   - the play state;
//   - the hero's floor, position and movement state;
//   - every monster's floor, position, movement state and kill threshold (a dwarf's colour
//     shows in its threshold), in the field's order;
//   - the hole state of every breakable tile;
//   - where every widget lies and where every ghost is.
// It leaves out on purpose: the hero's strength, the level timer and the widget timer, the
// hang timers of the monsters in holes (how soon one climbs out), the state of the world's
// random numbers, the score, and the sprites' exact pixels within a cell and the frames they
// show. Two worlds with one key may therefore differ (one has less strength or time left, or
// a monster about to climb out sooner), and dropping the second can cost the search a world
// from which the field could have been won. It can never make the search report a win that is
// not one: a win is the level ended by the game itself, and every game found is played once
// more from its first tick by the real game before it is kept (WinRecording.h). The key stays
// this coarse because a finer one makes nearly every world unique, and the beam fills with
// near-copies of one state instead of different ways through the field.

#include <cstdint>

class GameField;
class Grubler;

namespace solver {

// The key of the world `field` with its `hero` (either may be missing) in `playState`.
uint64_t duplicateStateKey(int playState, const Grubler* hero, const GameField* field);

}  // namespace solver
