#pragma once
// The search for a winning game of one field at one skill: the beam search of BeamSearch.h
// over the worlds of a world driver (ForkDriver.h: a process per world), with the figures of
// what it found.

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
    int threads = 1;          // threads walking the worlds of one field, in one process
    // Where the best world found is written when the field is not won (empty: nowhere), as
    // a recording of its keys with a description of where everything stands.
    std::string bestPath;
    sem_t* permits = nullptr;
    int permitsFd = -1;  // the memory file that holds them, for worlds started afresh
};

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
