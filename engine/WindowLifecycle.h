#pragma once
// Where a window is in its life, and the rules of moving on: made, open (ticked and drawn),
// tearing down, gone. Every way of ending a window (destroy, the close request, the system
// window going away, deleting it, its owner ending) goes through one teardown that moves it
// from Open or Made to Gone exactly once, and deletes it at most once.

#include <cstdint>

class WindowLifecycle {
  public:
    enum class Stage : uint8_t {
        Made,         // constructed; not yet ticked or drawn
        Open,         // ticked and drawn
        TearingDown,  // its contents are being released; nothing is drawn or asked any more
        Gone,         // out of every list, its system window destroyed; the object itself is
                      // deleted once the message or tick pass that ended it has returned
    };

    Stage stage() const { return stage_; }
    // Opens a made (or open) window: it is ticked and drawn from now on. False for a window
    // already on its way out.
    bool open();
    // Its contents are released: nothing is drawn or ticked any more.
    void contentsReleased();
    // The teardown begins: false when the window is gone already (the work is done once).
    // `contentsAlreadyReleased` tells whether the contents went before.
    bool beginTeardown(bool& contentsAlreadyReleased);
    // The teardown is over: the window is gone.
    void finishTeardown() { stage_ = Stage::Gone; }
    // Whether the teardown has begun: nothing is drawn, changed or asked any more.
    bool closing() const { return closing_; }
    // Whether the window shows no contents: not yet open, its contents released, or done.
    bool closed() const { return closed_; }
    // The window is done showing its contents, though it stays open (the intro at its end).
    void markClosed() { closed_ = true; }
    // Whether the window is tearing down or gone: only the system window may still go.
    bool ending() const {
        return closing_ || stage_ == Stage::TearingDown || stage_ == Stage::Gone;
    }
    // The system window went (it goes once).
    bool systemWindowGone() const { return systemWindowGone_; }
    void markSystemWindowGone() { systemWindowGone_ = true; }
    // True the first time the window's deletion is asked for, false after: it is deleted once.
    bool claimDeletion();

  private:
    Stage stage_ = Stage::Made;
    bool closing_ = false;
    bool closed_ = true;
    bool systemWindowGone_ = false;
    bool deletePending_ = false;
};
