// A pad on the SDL desktop, through SDL's own virtual joystick: plugging it in, its buttons and
// stick as the game's keys, and unplugging it in the middle of a held direction.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

using platform::Message;
using platform::MessageType;
namespace vk = platform::vk;

// The key messages that arrive within a short while (pumping SDL as the loop does).
std::vector<std::pair<int, bool>> keysFrom(platform::SdlBackend& be, platform::WindowId w) {
    std::vector<std::pair<int, bool>> keys;
    platform::Message end;
    end.type = MessageType::User;
    end.window = w;
    end.code = 4242;
    be.postMessage(end);
    Message m;
    while (be.getMessage(m)) {
        if (m.type == MessageType::User && m.code == 4242) break;
        if (m.type == MessageType::KeyDown || m.type == MessageType::KeyUp)
            keys.emplace_back(m.code, m.type == MessageType::KeyDown);
    }
    return keys;
}

TEST(SdlGamepadTest, AVirtualPadPlaysAsKeys) {
    // The dummy desktop gives no window the focus, and SDL keeps pad events from windows
    // without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto be = std::make_unique<platform::SdlBackend>();
    platform::WindowParams p;
    p.clientWidth = 80;
    p.clientHeight = 60;
    const platform::WindowId w = be->createWindow(p);
    ASSERT_NE(w, 0u);
    be->showWindow(w);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks in this SDL: " << SDL_GetError();
    keysFrom(*be, w);  // the pad announces itself and is opened
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr) << "the game opened the pad";

    using K = std::vector<std::pair<int, bool>>;
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    EXPECT_EQ(keysFrom(*be, w), (K{{'D', true}}));
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickUpdate();
    EXPECT_EQ(keysFrom(*be, w), (K{{'D', false}, {vk::Pause, true}}));
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickUpdate();
    EXPECT_EQ(keysFrom(*be, w), (K{{vk::Left, true}}));
    EXPECT_TRUE(be->keyHeld(vk::Left));

    SDL_JoystickDetachVirtual(index);
    const K gone = keysFrom(*be, w);
    EXPECT_NE(std::find(gone.begin(), gone.end(), std::make_pair(vk::Left, false)), gone.end());
    EXPECT_FALSE(be->keyHeld(vk::Left)) << "an unplugged pad holds nothing";
    be->destroyWindow(w);
}

}  // namespace
