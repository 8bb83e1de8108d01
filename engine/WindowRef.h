#pragma once
// A stored reference to a window that knows whether that very window is still open.
// Dialogs close in any order, a window may end while a control or another window still
// holds it, and a new window may be made at the address of one just deleted; a WindowRef
// to the old one then reads as closed instead of passing for the new one, and it hands out
// no pointer to a closed window. Asking costs one look at a table entry, with no search.

#include <cstdint>
#include <type_traits>

#include "engine/GraphRef.h"

class OWindow;

// The identity of one window from the moment it is open (made, and listed among the
// windows) until its teardown takes it out of the list. A window that could not be made
// has none.
struct WindowIdentity {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool valid = false;
};

// The identity of `w`, which must exist now (defined with the window registry).
WindowIdentity windowIdentityOf(const OWindow* w);

template <class T = OWindow>
class WindowRef {
  public:
    WindowRef() = default;
    // Refers to `w`, which must exist now (or be none).
    WindowRef(T* w) : ptr_(w) {  // NOLINT: a stored pointer is assigned like one
        if (w) id_ = windowIdentityOf(w);
    }
    // A reference to a derived window is a reference to the window.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    WindowRef(const WindowRef<U>& other)  // NOLINT: widens like the pointer it stores
        : ptr_(other.raw()), id_(other.identity()) {}
    // The window while it is open, none once it has closed.
    T* get() const { return alive() ? ptr_ : nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like the pointer it stores
    // The window, none once it has closed: a closed window is never reached through this.
    T* operator->() const { return get(); }
    // Whether the window referred to is still open (false for none).
    bool alive() const {
        return ptr_ && id_.valid &&
               graphslots::at(id_.slot).generation.load(std::memory_order_acquire) ==
                   id_.generation;
    }
    // The address as stored, open or not: only to compare or to find records by it.
    T* raw() const { return ptr_; }
    // The identity taken when the reference was made.
    WindowIdentity identity() const { return id_; }

  private:
    T* ptr_ = nullptr;
    WindowIdentity id_;
};

// Whether the window a stored reference names is still open: the cheap, exact test.
// (It takes only references: a bare address cannot tell a closed window from a new one.)
template <class T>
bool isLiveWindow(const WindowRef<T>& r) {
    return r.alive();
}
