#pragma once
// The world's one source of chance: the monsters' coin tosses, the ghosts' wandering and the
// pick of a collected widget that comes back. The game seeds it when its window opens (a
// recording names the seed), so a recorded game plays back the same on every machine and
// build; the sequence depends on nothing but the seed and the draws made since.

#include <cstdint>
#include <random>

class WorldRandom {
  public:
    explicit WorldRandom(uint32_t seed = 1);

    // Starts the sequence that `seed` names.
    void seed(uint32_t seed);
    // The seed the present sequence started from.
    uint32_t seedValue() const { return seed_; }

    // The next number of the sequence, 0 to 2^31 - 1.
    uint32_t next();
    // One fair coin toss: yes when the number drawn is odd.
    bool coinToss() { return (next() & 1u) != 0; }
    // A number from 0 to n - 1: the number drawn modulo n (0 when n is 0 or less).
    int below(int n);

  private:
    uint32_t seed_ = 1;
    std::mt19937 engine_;
};

// The generator the running level and its actors draw from: the installed one (the World's
// while a game is played), else one of the process's own.
WorldRandom& worldRandom();
// Makes `generator` the one worldRandom gives (nullptr: the process's own again). The caller
// keeps ownership.
void useWorldRandom(WorldRandom* generator);
// The generator installed by useWorldRandom, or nullptr.
WorldRandom* installedWorldRandom();
// While a world is stepped, its generator goes before the installed one (nullptr: the
// installed one again). The World sets it around its own steps; returns what it replaced.
WorldRandom* setSteppingRandom(WorldRandom* generator);
