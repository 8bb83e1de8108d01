// A top-level window of the SDL desktop at another size than the engine's: the engine keeps
// its logical size, the picture reaches the window surface scaled and letterboxed, and the
// pointer arrives in logical pixels. Its dialogs follow its scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "SdlWindowSupport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

using platform::Message;
using platform::MessageType;

using sdltest::drain;

TEST(SdlScalingTest, AResizedWindowShowsThePictureScaledAndMapsThePointerBack) {
    auto be = std::make_unique<platform::SdlBackend>();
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
    const int stride = 80 * 4;
    std::vector<uint8_t> pixels(size_t(stride) * 60, 0);
    uint8_t* red = pixels.data() + size_t(3) * stride + 5 * 4;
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

// The SDL window behind a window of the desktop that is not `other`.
SDL_Window* sdlWindowOtherThan(SDL_Window* other) {
    for (uint32_t sdlId = 1; sdlId < 32; ++sdlId)
        if (SDL_Window* sw = SDL_GetWindowFromID(sdlId); sw && sw != other) return sw;
    return nullptr;
}

// A press pushed at window pixel (x, y) of the SDL window, and where the engine hears it.
platform::Message pressAt(platform::SdlBackend& be, SDL_Window* sw, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(sw);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    platform::Message press;
    for (const Message& m : drain(be))
        if (m.type == MessageType::MouseDown) press = m;
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    drain(be);
    return press;
}

TEST(SdlScalingTest, ADialogHasItsOwnersScaleSitsAtTheMappedPlaceAndFollowsTheOwner) {
    auto be = std::make_unique<platform::SdlBackend>();
    const sdltest::ShownWindow owner = sdltest::showWindow(*be, 80, 60);
    ASSERT_NE(owner.id, 0u);
    ASSERT_NE(owner.sdl, nullptr);
    SDL_SetWindowPosition(owner.sdl, 100, 50);

    // A dialog of 30 x 20 that the engine places 5 and 7 logical pixels from the owner's
    // corner, in owners of these real sizes; a press on window pixel `press` of the dialog
    // is heard at its logical pixel (3, 4).
    struct Case {
        int ownerW, ownerH;
        int w, h, x, y;  // the dialog's real size and place on the screen
        int pressX, pressY;
    } cases[] = {
        {80, 60, 30, 20, 105, 57, 3, 4},      // unscaled: as the engine asks
        {180, 120, 60, 40, 120, 64, 7, 9},    // 2x with bars of 10 columns
        {240, 180, 90, 60, 115, 71, 10, 13},  // 3x
        {120, 90, 45, 30, 107, 60, 5, 6},     // 1.5x
    };
    auto placeDialog = [&](platform::WindowId dialog) {
        platform::Rect outer;
        ASSERT_TRUE(be->windowRect(owner.id, outer));
        int l = 0, t = 0, r = 0, b = 0;
        be->borderSizes(owner.id, l, t, r, b);
        be->moveWindow(dialog, outer.left + l + 5, outer.top + t + 7);
    };
    auto check = [&](platform::WindowId dialog, SDL_Window* sw, const Case& c) {
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(sw, &w, &h);
        SDL_GetWindowPosition(sw, &x, &y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        // The engine sees both windows in logical pixels, the dialog where it put it.
        int cw = 0, ch = 0;
        ASSERT_TRUE(be->clientSize(dialog, cw, ch));
        EXPECT_EQ(cw, 30);
        EXPECT_EQ(ch, 20);
        platform::Rect ownerRect, dialogRect;
        ASSERT_TRUE(be->windowRect(owner.id, ownerRect));
        ASSERT_TRUE(be->windowRect(dialog, dialogRect));
        EXPECT_EQ(dialogRect.left - ownerRect.left, 5);
        EXPECT_EQ(dialogRect.top - ownerRect.top, 7);
        EXPECT_EQ(dialogRect.right - dialogRect.left, 30);
        const Message press = pressAt(*be, sw, c.pressX, c.pressY);
        EXPECT_EQ(press.window, dialog);
        EXPECT_EQ(press.x, 3);
        EXPECT_EQ(press.y, 4);
    };
    // A dialog of the owner, placed by the engine's rule and shown; its SDL window.
    auto openDialog = [&](int w, int h) {
        platform::WindowParams p;
        p.clientWidth = w;
        p.clientHeight = h;
        p.owner = owner.id;
        const platform::WindowId id = be->createWindow(p);
        SDL_Window* sw = id ? sdlWindowOtherThan(owner.sdl) : nullptr;
        if (id) {
            placeDialog(id);
            be->showWindow(id);
            drain(*be);
        }
        return std::pair<platform::WindowId, SDL_Window*>(id, sw);
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "owner " << c.ownerW << " x " << c.ownerH);
        SDL_SetWindowSize(owner.sdl, c.ownerW, c.ownerH);
        drain(*be);
        const auto [dialog, sw] = openDialog(30, 20);
        ASSERT_NE(dialog, 0u);
        ASSERT_NE(sw, nullptr);
        check(dialog, sw, c);
        // The owner changes size under the open dialog: it follows.
        const Case& next = cases[(i + 1) % std::size(cases)];
        SCOPED_TRACE(testing::Message() << "then " << next.ownerW << " x " << next.ownerH);
        SDL_SetWindowSize(owner.sdl, next.ownerW, next.ownerH);
        drain(*be);
        check(dialog, sw, next);
        be->destroyWindow(dialog);
    }

    // An owner scaled so far that the dialog would not fit the screen: the dialog is as large
    // as the screen allows, whole on it.
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
    SDL_SetWindowSize(owner.sdl, 80 * 25, 60 * 25);
    drain(*be);
    const auto [big, sw] = openDialog(60, 40);
    ASSERT_NE(big, 0u);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(sw, &w, &h);
    SDL_GetWindowPosition(sw, &x, &y);
    EXPECT_TRUE(w == screen.w || h == screen.h) << w << " x " << h;
    EXPECT_NEAR(double(w) / h, 1.5, 0.01) << "the dialog keeps its proportions";
    EXPECT_GE(x, screen.x);
    EXPECT_GE(y, screen.y);
    EXPECT_LE(x + w, screen.x + screen.w);
    EXPECT_LE(y + h, screen.y + screen.h);
    be->destroyWindow(big);

    // A dialog of a dialog keeps its place in its own owner's pixels when the game window
    // moves: 2 and 3 logical pixels from the first dialog's corner, at 2x.
    SDL_SetWindowSize(owner.sdl, 180, 120);
    drain(*be);
    const platform::WindowId first = openDialog(30, 20).first;
    ASSERT_NE(first, 0u);
    platform::WindowParams p;
    p.clientWidth = p.clientHeight = 10;
    p.owner = first;
    const platform::WindowId second = be->createWindow(p);
    ASSERT_NE(second, 0u);
    platform::Rect firstRect;
    ASSERT_TRUE(be->windowRect(first, firstRect));
    be->moveWindow(second, firstRect.left + 2, firstRect.top + 3);
    be->showWindow(second);
    drain(*be);
    // The invisible driver moves without telling: the move is told as a window manager's.
    SDL_SetWindowPosition(owner.sdl, 300, 200);
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    moved.window.windowID = SDL_GetWindowID(owner.sdl);
    moved.window.data1 = 300;
    moved.window.data2 = 200;
    SDL_PushEvent(&moved);
    drain(*be);
    // The two newest SDL windows, the first dialog's before the second's.
    std::vector<SDL_Window*> open;
    for (uint32_t sdlId = 1; sdlId < 64; ++sdlId)
        if (SDL_Window* sw = SDL_GetWindowFromID(sdlId)) open.push_back(sw);
    ASSERT_EQ(open.size(), 3u);
    SDL_Window* firstSdl = open[1];
    SDL_Window* secondSdl = open[2];
    ASSERT_NE(firstSdl, nullptr);
    ASSERT_NE(secondSdl, nullptr);
    SDL_GetWindowPosition(firstSdl, &x, &y);
    EXPECT_EQ(x, 300 + 10 + 10);
    EXPECT_EQ(y, 200 + 14);
    SDL_GetWindowPosition(secondSdl, &x, &y);
    SDL_GetWindowSize(secondSdl, &w, &h);
    EXPECT_EQ(x, 300 + 10 + 10 + 4);
    EXPECT_EQ(y, 200 + 14 + 6);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    be->destroyWindow(second);
    be->destroyWindow(first);
    be->destroyWindow(owner.id);
}

}  // namespace
