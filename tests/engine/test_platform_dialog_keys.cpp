// Keys the desktop gives a window while a modal dialog holds it suspended: the focus is on its
// way to the dialog, and a letter typed in that moment (the first of a name, right after the
// player switched back to the game) belongs to the dialog instead of being dropped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SdlWindowSupport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

using platform::Message;
using platform::MessageType;
using platform::WindowId;

// The SDL window id behind the window titled `title`, or 0.
uint32_t sdlIdOf(const std::string& title) {
    for (uint32_t sdlId = 1; sdlId < 256; ++sdlId)
        if (SDL_Window* sw = SDL_GetWindowFromID(sdlId); sw && title == SDL_GetWindowTitle(sw))
            return sdlId;
    return 0;
}

WindowId openShown(platform::SdlBackend& be, const std::string& title, WindowId owner) {
    platform::WindowParams p;
    p.clientWidth = 120;
    p.clientHeight = 80;
    p.title = title;
    p.owner = owner;
    const WindowId id = be.createWindow(p);
    if (id) be.showWindow(id);
    return id;
}

// The key and the character typed with it, as the engine hears of them.
struct Typed {
    MessageType type;
    WindowId window;
    int code;
    bool operator==(const Typed&) const = default;
};

TEST(SdlDialogKeys, AKeyForTheSuspendedOwnerReachesItsDialogAndOtherwiseTheOwner) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto be = std::make_unique<platform::SdlBackend>();
    ASSERT_TRUE(be->hasDisplay());
    const WindowId game = openShown(*be, "game", 0);
    ASSERT_NE(game, 0u);
    sdltest::drain(*be);
    const uint32_t gameSdl = sdlIdOf("game");
    ASSERT_NE(gameSdl, 0u);

    struct Case {
        bool dialogOpen;
        const char* what;
    };
    for (const Case& c : {Case{false, "no dialog"}, Case{true, "name dialog open"}}) {
        SCOPED_TRACE(c.what);
        WindowId dialog = 0;
        if (c.dialogOpen) {
            // As a modal dialog opens: the game is suspended, the dialog shown above it.
            be->setEnabled(game, false);
            dialog = openShown(*be, "name", game);
            ASSERT_NE(dialog, 0u);
        }
        sdltest::drain(*be);

        // The desktop still names the game's window: the focus has not reached the dialog.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = gameSdl;
        key.key.state = SDL_PRESSED;
        key.key.keysym.sym = SDLK_a;
        SDL_PushEvent(&key);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = gameSdl;
        text.text.text[0] = 'a';
        SDL_PushEvent(&text);

        std::vector<Typed> typed;
        for (const Message& m : sdltest::drain(*be))
            if (m.type == MessageType::KeyDown || m.type == MessageType::Char)
                typed.push_back({m.type, m.window, m.code});
        const WindowId target = c.dialogOpen ? dialog : game;
        EXPECT_EQ(typed, (std::vector<Typed>{{MessageType::KeyDown, target, 'A'},
                                             {MessageType::Char, target, 'a'}}));

        key.type = SDL_KEYUP;
        key.key.state = SDL_RELEASED;
        SDL_PushEvent(&key);
        sdltest::drain(*be);
        if (dialog) {
            be->destroyWindow(dialog);
            be->setEnabled(game, true);
        }
    }
    be->destroyWindow(game);
}

}  // namespace
