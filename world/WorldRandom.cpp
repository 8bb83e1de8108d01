#include "world/WorldRandom.h"

WorldRandom::WorldRandom(uint32_t seed) {
    this->seed(seed);
}

void WorldRandom::seed(uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

uint32_t WorldRandom::next() {
    // The Mersenne twister's output is fixed by the language standard, so every machine and
    // build draws the same numbers; the top 31 bits keep the range of the C library's rand.
    return static_cast<uint32_t>(engine_()) >> 1;
}

int WorldRandom::below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(next() % static_cast<uint32_t>(n));
}

namespace {
WorldRandom* installedRandom = nullptr;
thread_local WorldRandom* steppingRandom = nullptr;
}  // namespace

WorldRandom& worldRandom() {
    static WorldRandom generator;
    if (steppingRandom) return *steppingRandom;
    return installedRandom ? *installedRandom : generator;
}

void useWorldRandom(WorldRandom* generator) {
    installedRandom = generator;
}

WorldRandom* installedWorldRandom() {
    return installedRandom;
}

WorldRandom* setSteppingRandom(WorldRandom* generator) {
    WorldRandom* before = steppingRandom;
    steppingRandom = generator;
    return before;
}
