#pragma once
// What the tests of the SDL desktop's windows share: a shown window on the desktop the test
// environment picks (the dummy one under CTest), the SDL window behind it for pushing events,
// and the messages the desktop makes of what is queued.

#include <SDL.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace sdltest {

// The messages that arrive until everything queued now is handled.
inline std::vector<platform::Message> drain(platform::SdlBackend& be) {
    constexpr int kEnd = 4244;
    std::vector<platform::Message> got;
    platform::Message end;
    end.type = platform::MessageType::User;
    end.code = kEnd;
    be.postMessage(end);
    platform::Message m;
    while (be.getMessage(m) && !(m.type == platform::MessageType::User && m.code == kEnd))
        got.push_back(m);
    return got;
}

// A shown window of w x h logical pixels with its first messages handled, and the SDL
// window behind it (the desktop's only one).
struct ShownWindow {
    platform::WindowId id = 0;
    SDL_Window* sdl = nullptr;
};
inline ShownWindow showWindow(platform::SdlBackend& be, int w, int h, uint32_t background = 0) {
    platform::WindowParams p;
    p.clientWidth = w;
    p.clientHeight = h;
    p.background = background;
    ShownWindow shown;
    shown.id = be.createWindow(p);
    if (!shown.id) return shown;
    be.showWindow(shown.id);
    drain(be);
    for (uint32_t sdlId = 1; !shown.sdl && sdlId < 16; ++sdlId)
        shown.sdl = SDL_GetWindowFromID(sdlId);
    return shown;
}

}  // namespace sdltest
