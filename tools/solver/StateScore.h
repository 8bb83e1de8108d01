#pragma once
// How promising a world of the search is: what is left to do (the mortal monsters and the
// stars), what is under way (monsters hanging in holes or falling to their end) and the danger
// the hero is in. The beam keeps the worlds with the highest scores.

#include <cstdint>

class GameField;
class Grubler;
class Monster;

namespace solver {

// The score of the world `field` with its `hero` after `ticksRun` ticks: higher is better.
int64_t stateScore(const GameField& field, const Grubler& hero, int ticksRun);
// How far `m` is from a cell whose fall kills it, by its own ways (at most 60).
int wayToKill(const GameField& field, const Monster& m);
// Steps of fire monster `m`'s way to (floor, position), up to a few.
int fireWayTo(const GameField& field, const Monster& m, int floor, int position);

}  // namespace solver
