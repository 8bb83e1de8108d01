// What the desktop layer costs per frame: copying the back buffer into a window (the whole
// 800 x 600 game window, and a few sprite-sized rectangles) and measuring and drawing text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlBackend.h"

namespace {

struct Back {
    static constexpr int W = 800, H = 600, Stride = W * 3;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(Stride) * H, 0x40);
    platform::PixelBuffer buffer() { return {bytes.data(), W, H, Stride}; }
};

// Presenting on the UI thread converts and shows at once (dummy video driver, no display).
void presentRects(benchmark::State& state, std::vector<platform::Rect> rects) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto be = std::make_unique<platform::SdlBackend>();
    platform::WindowParams p;
    p.clientWidth = Back::W;
    p.clientHeight = Back::H;
    p.captionless = true;
    const platform::WindowId w = be->createWindow(p);
    if (!w) {
        state.SkipWithError("no window");
        return;
    }
    Back back;
    for (auto _ : state) be->present(w, back.buffer(), rects.data(), rects.size());
    be->destroyWindow(w);
}

void BM_PresentWholeWindow(benchmark::State& state) {
    presentRects(state, {{0, 0, Back::W, Back::H}});
}
BENCHMARK(BM_PresentWholeWindow);

void BM_PresentTwelveSprites(benchmark::State& state) {
    std::vector<platform::Rect> rects;
    for (int i = 0; i < 12; ++i) {
        const int x = 20 + i * 60, y = 100 + (i % 4) * 110;
        rects.push_back({x, y, x + 40, y + 60});
    }
    presentRects(state, rects);
}
BENCHMARK(BM_PresentTwelveSprites);

void BM_TextExtent(benchmark::State& state) {
    platform::Font f;
    f.height = 18;
    int cx = 0, cy = 0;
    for (auto _ : state) {
        platform::textExtent(f, "Level 12 - the long climb", cx, cy);
        benchmark::DoNotOptimize(cx);
    }
}
BENCHMARK(BM_TextExtent);

void BM_DrawText(benchmark::State& state) {
    platform::Font f;
    f.height = 18;
    Back back;
    const platform::Rect clip{0, 0, Back::W, Back::H};
    for (auto _ : state)
        platform::drawText(back.buffer(), f, "Level 12 - the long climb", 100, 100, clip, 0xFFFFFF,
                           true, 0x202020);
}
BENCHMARK(BM_DrawText);

}  // namespace
