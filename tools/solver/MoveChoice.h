#pragma once
// Which moves are worth trying from where a world stands: the key moves that do something,
// then the plans (waiting long, walking to a star, traps for the mortal monsters, forts and
// double holes, shallow traps that weaken a dwarf). Reads the world, never changes it.

#include <vector>

#include "tools/solver/Move.h"

class Tile;

namespace solver {

class SearchWorld;

// The hero stands idle, nothing is pending and the game is on or ready: the search may
// choose his next move here.
bool atDecisionPoint(const SearchWorld& world);
// Whether key move `move` does something from here.
bool canTry(const SearchWorld& world, int move);
// The plans worth offering from here, in a fixed order.
std::vector<Plan> plansHere(const SearchWorld& world);
// The moves worth trying from here: every key move that does something, then kMoveCount + i
// for every plan i of plansHere() whose goal the hero can reach.
std::vector<int> movesHere(const SearchWorld& world);
// The first key move of the hero's quickest way from where he stands to (floor, position),
// or -1 when there is none (or he is there).
int wayTo(const SearchWorld& world, int floor, int position);
// The breakable tile at (floor, pos) of the world's field, or nullptr.
const Tile* tileAt(const SearchWorld& world, int floor, int pos);

}  // namespace solver
