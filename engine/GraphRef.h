#pragma once
// A stored reference to a graph object that knows whether that very object still
// exists. Sprites, frames, parents and sources are deleted in any order, and a new
// object may be made at the address of one just deleted; a GraphRef to the old one
// then reads as gone instead of passing for the new one. Asking costs one look at a
// table entry, with no lock and no search.

#include <atomic>
#include <cstdint>
#include <type_traits>

class OGraph;

// The identity of one graph object for as long as it exists.
struct GraphIdentity {
    uint32_t slot = 0;
    uint32_t generation = 0;
};

namespace graphslots {

// Every graph object holds a slot of the table while it exists; the slot's generation
// moves on when the object is deleted, so references taken earlier no longer match.
struct Slot {
    std::atomic<uint32_t> generation{0};
};

// Takes a free slot for a new object: the object's identity, with the slot's generation.
GraphIdentity acquire();
// Gives the slot back when its object is deleted; references to it read as gone.
void retire(uint32_t slot);
// The slot's entry (slots never move once made).
Slot& at(uint32_t slot);

}  // namespace graphslots

// The identity of `g`, which must exist now (defined with OGraph).
GraphIdentity identityOf(const OGraph* g);

template <class T>
class GraphRef {
  public:
    GraphRef() = default;
    // Refers to `p`, which must exist now (or be none).
    GraphRef(T* p) : ptr_(p) {  // NOLINT: a stored pointer is assigned like one
        if (p) id_ = identityOf(p);
    }
    // The object while it exists, none once it is gone.
    T* get() const { return alive() ? ptr_ : nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like the pointer it stores
    // static_cast to a derived class, as on the plain pointer (none once gone).
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    explicit operator U*() const {
        return static_cast<U*>(get());
    }
    // The object as stored, for callers that have just checked it (or own it).
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    // Whether the object referred to still exists (false for none).
    bool alive() const {
        return ptr_ && graphslots::at(id_.slot).generation.load(std::memory_order_acquire) ==
                           id_.generation;
    }
    // The address as stored, live or not: only to compare or to find records by it.
    T* raw() const { return ptr_; }

  private:
    T* ptr_ = nullptr;
    GraphIdentity id_;
};

// Whether the object a stored reference names still exists: the cheap, exact test.
template <class T>
bool isLiveGraph(const GraphRef<T>& r) {
    return r.alive();
}
