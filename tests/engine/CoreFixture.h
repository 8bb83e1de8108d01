#pragma once
// A window on the headless desktop and small helpers for painting and reading
// pixels, shared by the engine core's tests.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/platform/HeadlessBackend.h"

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto b = std::make_unique<platform::HeadlessBackend>(1000);
        desk = b.get();
        platform::install(std::move(b));
        windowSetup() = OWindowSetup{};
        clearTickFailure();
    }
    void TearDown() override {
        for (const WindowRef<OWindow>& ref : windowsNewestFirst()) {
            OWindow* w = ref;
            if (!w) continue;
            w->setMainWindow(false);
            w->destroy();
        }
        stopTickThread(1000);
        tickSet().clear();
    }

    // A window of the given client size and background (0x00BBGGRR).
    OWindow* makeWindow(int w, int h, uint32_t background = 0, OWindow* owner = nullptr) {
        OWindowSetup& s = windowSetup();
        s.clientWidth = w;
        s.clientHeight = h;
        s.background = background;
        s.style =
            OWindowSetup::styleNoCaption | OWindowSetup::styleFixedSize | OWindowSetup::styleBorder;
        auto* win = new OWindow(owner);
        EXPECT_EQ(win->failed(), 0);
        return win;
    }

    platform::HeadlessBackend* desk = nullptr;
};

// A w x h bitmap of one colour (pixel value: blue in the low byte) with a key that
// none of its pixels has.
inline OBitmap* solidBitmap(int w, int h, uint32_t colour, uint32_t key = 0xFF00FF) {
    auto* b = new OBitmap;
    b->create(w, h, 24, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel(x, y, colour);
    b->colourKey = int32_t(key);
    return b;
}

// A pixel of the window's back buffer as a pixel value (blue in the low byte).
inline uint32_t backPixel(const OWindow& w, int x, int y) {
    const platform::PixelBuffer& b = w.composer().logicalBuffer();
    return reinterpret_cast<const uint32_t*>(b.pixels + size_t(y) * b.stride)[x];
}

// The pixel value (blue low, which is also the headless screen's 0x00RRGGBB) of a
// window background colour given as 0x00BBGGRR.
inline uint32_t backgroundPixel(uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}
