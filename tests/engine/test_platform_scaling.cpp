// A top-level window of the SDL desktop at another size than the engine's: the engine keeps
// its logical size, the picture reaches the window surface scaled and letterboxed, and the
// pointer arrives in logical pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SdlWindowSupport.h"
#include "engine/platform/Platform.h"

namespace {

using platform::Message;
using platform::MessageType;

using sdltest::drain;

TEST(SdlScalingTest, AResizedWindowShowsThePictureScaledAndMapsThePointerBack) {
    auto be = platform::makeSdlBackend();
    const sdltest::ShownWindow shown = sdltest::showWindow(*be, 80, 60, 0x00332211);
    const platform::WindowId w = shown.id;
    ASSERT_NE(w, 0u);
    SDL_Window* sw = shown.sdl;
    ASSERT_NE(sw, nullptr);

    // 180 x 120 holds the 4:3 picture at 2x (160 x 120), with bars of 10 columns each side.
    SDL_SetWindowSize(sw, 180, 120);
    drain(*be);
    int cw = 0, ch = 0;
    ASSERT_TRUE(be->clientSize(w, cw, ch));
    EXPECT_EQ(cw, 80) << "the engine keeps its logical size";
    EXPECT_EQ(ch, 60);

    // A picture with one red logical pixel at (5, 3) on black, presented whole.
    const int stride = 80 * 3;
    std::vector<uint8_t> pixels(size_t(stride) * 60, 0);
    uint8_t* red = pixels.data() + size_t(60 - 1 - 3) * stride + 5 * 3;
    red[2] = 255;
    const platform::PixelBuffer buf{pixels.data(), 80, 60, stride};
    const platform::Rect all{0, 0, 80, 60};
    be->present(w, buf, &all, 1);
    SDL_Surface* s = SDL_GetWindowSurface(sw);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 180);
    auto at = [&](int x, int y) {
        uint32_t px = 0;
        std::memcpy(&px, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
        uint8_t r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    };
    EXPECT_EQ(at(2, 50), 0x112233u) << "the bar has the frame colour";
    EXPECT_EQ(at(175, 50), 0x112233u);
    for (int y = 6; y < 8; ++y)
        for (int x = 20; x < 22; ++x) EXPECT_EQ(at(x, y), 0xFF0000u) << x << "," << y;
    EXPECT_EQ(at(22, 6), 0u);
    EXPECT_EQ(at(19, 6), 0u);

    // The pointer over window pixel (21, 7) is over logical pixel (5, 3).
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sw);
    e.motion.x = 21;
    e.motion.y = 7;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(sw);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 5;  // in the left bar: left of the picture
    e.button.y = 119;
    SDL_PushEvent(&e);
    const std::vector<Message> got = drain(*be);
    bool moved = false, pressed = false;
    for (const Message& m : got) {
        // The press lands elsewhere, so a move to it follows the first one: check the first.
        if (m.type == MessageType::MouseMove && !moved) {
            moved = true;
            EXPECT_EQ(m.x, 5);
            EXPECT_EQ(m.y, 3);
        }
        if (m.type == MessageType::MouseDown) {
            pressed = true;
            EXPECT_LT(m.x, 0) << "a press in the bar lies outside the picture";
            EXPECT_EQ(m.y, 59);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(pressed);
    be->destroyWindow(w);
}

}  // namespace
