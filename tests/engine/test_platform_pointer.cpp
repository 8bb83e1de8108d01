// What the SDL desktop tells the engine about the pointer besides plain motion: a press that
// lands where no motion brought the pointer arrives after a move to that place, and the
// pointer leaving a window arrives as a move outside it, so no control keeps its hover look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "SdlWindowSupport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

using platform::Message;
using platform::MessageType;

using sdltest::drain;

// The pointer messages among `got`, as (type, x, y).
struct Pointer {
    MessageType type;
    int x, y;
    bool operator==(const Pointer&) const = default;
};
std::vector<Pointer> pointerMessages(const std::vector<Message>& got) {
    std::vector<Pointer> out;
    for (const Message& m : got)
        if (m.type == MessageType::MouseMove || m.type == MessageType::MouseDown ||
            m.type == MessageType::MouseUp)
            out.push_back({m.type, m.x, m.y});
    return out;
}

TEST(SdlPointerTest, APressWithoutMotionAndALeavingPointerReachTheEngineAsMoves) {
    auto be = std::make_unique<platform::SdlBackend>();
    const sdltest::ShownWindow shown = sdltest::showWindow(*be, 80, 60);
    const platform::WindowId w = shown.id;
    ASSERT_NE(w, 0u);
    SDL_Window* sw = shown.sdl;
    ASSERT_NE(sw, nullptr);
    const uint32_t sdlId = SDL_GetWindowID(sw);

    auto button = [&](uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = sdlId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto motion = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = sdlId;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };

    // A press where the pointer was never seen: the move comes first. Its release at the
    // same place needs none.
    button(SDL_MOUSEBUTTONDOWN, 30, 20);
    button(SDL_MOUSEBUTTONUP, 30, 20);
    EXPECT_EQ(pointerMessages(drain(*be)), (std::vector<Pointer>{{MessageType::MouseMove, 30, 20},
                                                                 {MessageType::MouseDown, 30, 20},
                                                                 {MessageType::MouseUp, 30, 20}}));

    // A press where the last motion left the pointer: nothing is added.
    motion(40, 25);
    button(SDL_MOUSEBUTTONDOWN, 40, 25);
    EXPECT_EQ(
        pointerMessages(drain(*be)),
        (std::vector<Pointer>{{MessageType::MouseMove, 40, 25}, {MessageType::MouseDown, 40, 25}}));
    button(SDL_MOUSEBUTTONUP, 40, 25);
    drain(*be);

    // The pointer leaves the window: a move outside every control.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.windowID = sdlId;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&leave);
    EXPECT_EQ(pointerMessages(drain(*be)),
              (std::vector<Pointer>{{MessageType::MouseMove, -1, -1}}));
    be->destroyWindow(w);
}

}  // namespace
