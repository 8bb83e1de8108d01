// The scale a top-level window opens at on a dense screen: what the desktop says, in order of
// how much it is to be trusted, and the real windows that follow from it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PrivateDesktop.h"
#include "engine/platform/DisplayDensity.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

// Last: Xlib's macros (None, Bool) would break the test framework's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using platform::DensityFacts;

TEST(DisplayDensityTest, TheDesktopsWordThenTheMeasuredDensity) {
    struct Case {
        DensityFacts facts;
        int scale;
        const char* what;
    };
    const Case cases[] = {
        {{}, 1, "nothing known"},
        {{"2", 0, 0, 0}, 2, "GDK_SCALE"},
        {{"3", 96, 96, 96}, 3, "GDK_SCALE before every density"},
        {{"0", 192, 0, 0}, 2, "GDK_SCALE=0 is no scale"},
        {{"2x", 0, 0, 0}, 1, "GDK_SCALE that is no number"},
        {{"", 192, 0, 0}, 2, "Xft.dpi 192"},
        {{"", 144, 0, 0}, 1, "Xft.dpi 144 (1.5) stays one: the picture stays sharp"},
        {{"", 168, 0, 0}, 2, "Xft.dpi 168 is nearer two"},
        {{"", 288, 0, 0}, 3, "Xft.dpi 288"},
        {{"", 96, 192, 192}, 1, "the desktop's 96 before a measured 192"},
        {{"", 0, 192, 96}, 2, "SDL's display density"},
        {{"", 0, 0, 192}, 2, "the X screen's size in millimetres"},
        {{"", 0, 0, 40}, 1, "a sparse screen is never below one"},
        {{"", 5000, 0, 0}, 8, "at most eight"},
        {{"99", 0, 0, 0}, 8, "GDK_SCALE at most eight"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::scaleFromDensity(c.facts), c.scale) << c.what;
}

// The size a top-level window of 800 x 600 opens at on the desktop that is running.
int openingWidth() {
    auto be = std::make_unique<platform::SdlBackend>();
    platform::WindowParams p;
    p.clientWidth = 800;
    p.clientHeight = 600;
    p.title = "Grubler test";
    const platform::WindowId id = be->createWindow(p);
    if (!id) return 0;
    int w = 0, h = 0;
    for (uint32_t sdlId = 1; sdlId < 16; ++sdlId)
        if (SDL_Window* sw = SDL_GetWindowFromID(sdlId)) SDL_GetWindowSize(sw, &w, &h);
    be->destroyWindow(id);
    return h * 4 == w * 3 ? w : -w;
}

// Puts `resources` on the root window as xrdb does.
bool setResources(const std::string& resources) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.c_str()),
                    int(resources.size()));
    XCloseDisplay(d);
    return true;
}

TEST(DisplayDensityTest, ADenseXScreenOpensTheWindowAtTheWholeMultipleThatFits) {
    unsetenv("GDK_SCALE");
    desktop::PrivateDesktop desk;
    std::string why;
    if (!desk.start(why, "2560x1600x24", 192)) GTEST_SKIP() << why;

    EXPECT_NEAR(platform::gatherDensityFacts().screenDpi, 192, 1);
    EXPECT_EQ(openingWidth(), 1600) << "a 192 dpi screen without any setting: twice";

    ASSERT_TRUE(setResources("Xft.antialias:\t1\nXft.dpi:\t96\n"));
    EXPECT_EQ(platform::gatherDensityFacts().xftDpi, 96);
    EXPECT_EQ(openingWidth(), 800) << "the desktop's Xft.dpi of 96 wins over the screen's size";

    ASSERT_TRUE(setResources("Xft.dpi: 288\n"));
    EXPECT_EQ(openingWidth(), 1600) << "three times would not fit on 2560 x 1600: twice";

    setenv("GDK_SCALE", "1", 1);
    EXPECT_EQ(openingWidth(), 800) << "GDK_SCALE has the last word";
    unsetenv("GDK_SCALE");
}

}  // namespace
