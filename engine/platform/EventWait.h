#pragma once
// The UI thread's sleep between frames on X11. SDL's own wait reads the display connection
// several times and polls the pads' device files on every wake-up, and is woken from other
// threads by an event sent through the X server; this one sleeps in one poll of the display
// connection and of a descriptor that other threads signal, so that a frame with nothing
// to read costs one system call. SDL still reads and translates the events: the caller
// pumps them whenever `wait` or `queued` says there may be some.

#include <SDL.h>

namespace platform {

class EventWait {
  public:
    EventWait() = default;
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Takes the display connection of an X11 window; false (and the caller lets SDL wait)
    // on any other video driver.
    bool attach(SDL_Window* window);
    bool attached() const { return xfd_ >= 0; }
    // Whether Xlib already holds events it read while drawing (no system call). UI thread.
    bool queued() const;
    // Sleeps until the display connection has something to read, `wake` is called, or
    // `timeoutMs` milliseconds pass (-1: no limit). True unless the time simply ran out.
    bool wait(int timeoutMs);
    // Ends the wait (any thread, also from the audio callback and the signal watcher). The
    // descriptor it signals is the process's own for its whole life, so a thread may call
    // this at any time, even while a backend is being made or destroyed.
    static void wake();

  private:
    void* display_ = nullptr;  // the Display* of SDL's X connection
    int xfd_ = -1;
};

}  // namespace platform
