// The SDL desktop's part in the game's desktop manners: the screensaver stays allowed until
// the game asks to hold it off (from any thread), and is allowed again when asked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

// Lets the UI thread handle what is queued, as the message loop does.
void pump(platform::SdlBackend& be) {
    platform::Message end;
    end.type = platform::MessageType::User;
    end.code = 4243;
    be.postMessage(end);
    platform::Message m;
    while (be.getMessage(m) && !(m.type == platform::MessageType::User && m.code == 4243)) {
    }
}

TEST(SdlScreenSaverTest, HeldOffOnlyWhenAsked) {
    auto be = std::make_unique<platform::SdlBackend>();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "SDL's own default would hold it off";
    std::thread([&] { be->setScreenSaverAllowed(false); }).join();  // the tick thread asks
    pump(*be);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    be->setScreenSaverAllowed(false);
    pump(*be);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    be->setScreenSaverAllowed(true);
    pump(*be);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
