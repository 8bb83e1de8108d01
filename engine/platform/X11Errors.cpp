/*
 * Hooks into Xlib's two process-wide error callbacks. Protocol errors are filtered and the rest
 * passed to the handler found at installation, while a broken connection ends the process. The
 * installers run once each, and the handlers share atomics with the callers.
 */
#include "engine/platform/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/platform/Platform.h"

namespace platform {

namespace {

XErrorHandler previousHandler = nullptr;
std::atomic<Display*> quietDisplay{nullptr};

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    // Null until ignoreErrorsOf is called, so it matches no real connection before then.
    if (display == quietDisplay.load()) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

std::atomic<bool> lost{false};

int onIoError(Display*) {
    // Two threads may notice at once; the first one ends the program.
    if (lost.exchange(true)) {
        // Returning would let Xlib exit while the first thread is still saving; the loop is needed
        // because a signal ends pause().
        for (;;) pause();
    }
    std::fputs("grubler: the display went away; saving and ending\n", stderr);
    runDisplayLostHandler();
    _exit(exitDisplayLost);
}

}  // namespace

void endOnLostDisplay() {
    static std::once_flag once;
    std::call_once(once, [] { XSetIOErrorHandler(onIoError); });
}

bool displayLost() {
    return lost.load();
}

void ignoreErrorsOf(void* display) {
    quietDisplay = static_cast<Display*>(display);
}

void ignoreLateWakeupErrors() {
    static std::once_flag once;
    std::call_once(once, [] { previousHandler = XSetErrorHandler(onXError); });
}

}  // namespace platform
