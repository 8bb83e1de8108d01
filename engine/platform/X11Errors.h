#pragma once
// The one piece of the platform layer that speaks to Xlib directly.

namespace platform {

// SDL wakes the UI thread from the tick thread by sending an X event to one of our windows
// over a second X connection that it never reads. When that window is destroyed at the same
// moment (the intro making way for the game window, the game window closing), the server's
// BadWindow answer waits on that connection until SDL closes it as the program ends, and
// Xlib's default handler then ends the program with code 1 instead of 0. This installs an
// error handler that drops exactly that error and passes every other one on to the handler
// that was in place. Call it before the video driver starts, so that SDL chains to it and
// puts it back when it shuts down.
void ignoreLateWakeupErrors();

// The presenter's own connection (ShmPresenter) is never SDL's: an error on it (a window
// that went away under a put) concerns nobody else, and the handler drops it too.
void ignoreErrorsOf(void* display);

// When the connection to the X server breaks, Xlib would end the program from deep inside
// whichever call noticed, running every exit handler while other threads still use the
// display, and the program could hang there at full speed. This makes it print one line,
// run the engine's display-lost handler and end at once with exitDisplayLost.
void endOnLostDisplay();
// Whether the connection to the X server broke: from then on nothing may speak to it (the
// display-lost handler is running, and a second broken call would never return).
bool displayLost();

}  // namespace platform
