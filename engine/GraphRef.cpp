#include "engine/GraphRef.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace graphslots {

namespace {

// Slots live in chunks that are never moved or freed, so a reader needs no lock.
constexpr uint32_t chunkBits = 12;
constexpr uint32_t chunkSize = 1u << chunkBits;
constexpr uint32_t maxChunks = 4096;  // 16 million objects at once

std::atomic<Slot*> chunks[maxChunks];

struct Table {
    std::mutex lock;  // objects may be made and deleted off the engine lock
    std::vector<uint32_t> free;
    uint32_t used = 0;
};

Table& table() {
    static Table* t = new Table;  // outlives every object deleted at exit
    return *t;
}

}  // namespace

Slot& at(uint32_t slot) {
    return chunks[slot >> chunkBits].load(std::memory_order_acquire)[slot & (chunkSize - 1)];
}

GraphIdentity acquire() {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    uint32_t slot = 0;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = t.used++;
        const uint32_t chunk = slot >> chunkBits;
        if (chunk >= maxChunks) std::abort();  // far beyond anything the game makes
        if (!chunks[chunk].load(std::memory_order_relaxed))
            chunks[chunk].store(new Slot[chunkSize], std::memory_order_release);
    }
    return {slot, at(slot).generation.load(std::memory_order_relaxed)};
}

void retire(uint32_t slot) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    at(slot).generation.fetch_add(1, std::memory_order_release);
    t.free.push_back(slot);
}

}  // namespace graphslots
