/*
 * Sleeps in one poll on two descriptors: the X connection borrowed from SDL's window and a
 * process-wide eventfd that wake writes to.
 */
#include "engine/platform/EventWait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

int wakeDescriptor() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

}  // namespace

bool EventWait::attach(SDL_Window* window) {
    if (xfd_ >= 0) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return false;
    // Tested before any member changes, so a failure leaves the object unattached.
    if (wakeDescriptor() < 0) return false;
    display_ = info.info.x11.display;
    xfd_ = ConnectionNumber(static_cast<Display*>(display_));
    return true;
}

bool EventWait::queued() const {
    // Events Xlib has already read no longer make the socket readable, so poll alone would sleep
    // past them.
    return display_ && XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0;
}

bool EventWait::wait(int timeoutMs) {
    pollfd fds[2] = {{xfd_, POLLIN, 0}, {wakeDescriptor(), POLLIN, 0}};
    const int n = poll(fds, 2, timeoutMs);
    // An interrupting signal counts as a wake-up, not as a timeout.
    if (n < 0) return errno == EINTR;
    if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        // Reading resets the counter; otherwise every later poll would return at once.
        [[maybe_unused]] const ssize_t r = read(fds[1].fd, &count, sizeof count);
    }
    return n > 0;
}

void EventWait::wake() {
    const int fd = wakeDescriptor();
    if (fd < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = write(fd, &one, sizeof one);
}

}  // namespace platform
