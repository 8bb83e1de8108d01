#pragma once
// What the fork driver's coordinator and its world processes share: a pipe on which every
// world reports (Report.h) when it reaches a decision point, wins or fails, and a shared
// table of slots in which a waiting world is told what to do next (try each of its moves,
// write its recording, or end).

#include <semaphore.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>

#include "tools/solver/Report.h"

namespace solver {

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
