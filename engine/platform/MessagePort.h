#pragma once
// The message loop: what happened to the windows and the player's input, in order, and the
// messages the engine posts itself (a close request, a wake-up, the end of the program).

#include "engine/platform/PlatformTypes.h"

namespace platform {

class MessagePort {
  public:
    virtual ~MessagePort() = default;

    // Waits for the next message. Returns false for Quit, with the exit code in msg.code.
    // Key, mouse and character messages of a disabled or destroyed window are dropped here.
    virtual bool getMessage(Message& msg) = 0;
    // Queues a message from any thread; it is delivered in order after those already queued.
    virtual void postMessage(const Message& msg) = 0;
    // A Quit with the exit code, queued behind what is waiting.
    virtual void postQuit(int exitCode) = 0;
    // Asks the window system to close the window: a Close message (code 0) arrives for it,
    // behind what is waiting.
    virtual void requestClose(WindowId w) = 0;
};

}  // namespace platform
