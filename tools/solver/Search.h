#pragma once
// The search for a winning game of one field at one skill: a beam search over the hero's
// decision points. Every world of the beam is a process of its own, waiting at its decision
// point; trying a move forks it, so no world is ever played twice from the start. States seen
// before (the same hero, monsters, holes and widgets) are dropped, and the best few by a
// score of what is left to do go on to the next round.

#include <semaphore.h>

#include <cstdint>
#include <string>

namespace solver {

struct SearchOptions {
    int beamWidth = 32;  // worlds kept after each round
    int maxRounds = 600;
    int maxTicks = 9000;      // the level timer's three minutes
    double maxSeconds = 300;  // of searching one field
    int rebaseEvery = 10;     // rounds between two moves of the beam into fresh processes
    // Where the best world found is written when the field is not won (empty: nowhere), as
    // a recording of its keys with a description of where everything stands.
    std::string bestPath;
    sem_t* permits = nullptr;
    int permitsFd = -1;  // the memory file that holds them, for worlds started afresh
};

struct Link;

// A world made from nothing: the whole program on a desktop without a display, up to the
// first decision point of the level, or, given an older world's recording, up to where that
// world stood, as world `rank` of the beam. It never returns. The solver runs it in a program
// of its own ("solver --world ...").
[[noreturn]] void runRoot(int level, int skill, uint32_t seed, const Link& link,
                          const std::string& resumePath, int rank);

// What the search found, with its figures.
struct FieldResult {
    bool solved = false;
    int ticks = 0;               // game ticks to the win
    int holes = 0;               // holes dug on the way
    int closest = 0;             // closest approach of a monster, pixels between centres
    int64_t worlds = 0;          // decision points reached in all
    int64_t ticksSimulated = 0;  // game ticks run in all
    int rounds = 0;
    double seconds = 0;     // wall time of the search
    double cpuSeconds = 0;  // processor time of all its worlds, user and system
    char note[200] = {};    // why it failed
};

// Searches level `level` (1-based) of `skill` with the world seeded by `seed`, the game's
// data in the data directory, and writes the winning recording to `path`.
FieldResult solveField(int level, int skill, uint32_t seed, const std::string& path,
                       const SearchOptions& options);

}  // namespace solver
