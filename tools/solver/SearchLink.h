#pragma once
// What the search's coordinator and its world processes share: a pipe on which every world
// reports when it reaches a decision point, wins or fails, and a shared table of slots in
// which a waiting world is told what to do next (try each of its moves, write its recording,
// or end).

#include <semaphore.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>

namespace solver {

// The moves the hero is given at a decision point.
enum Move : int32_t { kWait = 0, kLeft, kRight, kUp, kDown, kDig, kFill, kMoveCount };

// What a world tells the coordinator.
struct Report {
    enum Status : int32_t { kDecision = 0, kWon = 1, kFailed = 2 };
    int32_t status = kFailed;
    int32_t slot = -1;           // where it waits for its order (decision or win), else -1
    int32_t parentRank = -1;     // place of the world it was forked from in the last beam
    int32_t move = -1;           // the move that led here from that world
    int32_t moveCount = 0;       // how many moves it would try from here
    uint64_t hash = 0;           // of the state of the level, for spotting repeats
    int32_t heroCell = 0;        // where the hero stands and how, to keep the beam varied
    int64_t score = 0;           // how promising the state is, higher better
    int32_t ticks = 0;           // game ticks since the window opened
    int32_t holes = 0;           // holes dug so far
    int32_t closest = 0;         // closest approach of a monster so far, in pixels
    int32_t ticksSimulated = 0;  // ticks run since it was forked
    int32_t pid = 0;             // the world's process (0: written on behalf of another)
};

// One waiting world's mailbox.
struct Slot {
    enum Order : int32_t { kNone = 0, kExpand = 1, kWrite = 2, kEnd = 3 };
    std::atomic<int32_t> used;
    sem_t go;
    int32_t order;
    int32_t rank;     // its place in the new beam, handed on to its children
    char path[1024];  // where kWrite writes the recording
};

inline constexpr int kSlotCount = 4096;

struct Shared {
    Slot slots[kSlotCount];
};

}  // namespace solver
