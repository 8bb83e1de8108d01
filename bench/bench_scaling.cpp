// What scaling the picture costs per frame: the dirty rectangles of a playing frame (twelve
// sprite-sized ones) and the whole picture, copied into a window at 1x, at 2x (sharp), and at
// the smooth scales of full screen on 1024 x 768 and 1920 x 1080 screens. Compare with
// bench_platform's BM_PresentTwelveSprites, the unscaled present.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/platform/ScaledCopy.h"

namespace {

using platform::Letterbox;
using platform::Rect;

std::vector<Rect> twelveSprites() {
    std::vector<Rect> rects;
    for (int i = 0; i < 12; ++i) {
        const int x = 20 + i * 60, y = 100 + (i % 4) * 110;
        rects.push_back({x, y, x + 40, y + 60});
    }
    return rects;
}

void copyInto(benchmark::State& state, int windowW, int windowH, std::vector<Rect> rects) {
    std::vector<uint8_t> back(size_t(800 * 4) * 600);
    for (size_t i = 0; i < back.size(); ++i) back[i] = i % 4 == 3 ? 0 : uint8_t(i * 7);
    const platform::PixelBuffer src{back.data(), 800, 600, 800 * 4};
    std::vector<uint32_t> window(size_t(windowW) * size_t(windowH));
    platform::Surface32 dst;
    dst.pixels = reinterpret_cast<uint8_t*>(window.data());
    dst.pitch = windowW * 4;
    dst.width = windowW;
    dst.height = windowH;
    const Letterbox box = Letterbox::fit(800, 600, windowW, windowH);
    int64_t pixels = 0;
    for (auto _ : state) {
        for (const Rect& r : rects) {
            const Rect w = platform::copyScaled(src, box, r, dst);
            pixels += int64_t(w.right - w.left) * (w.bottom - w.top);
        }
        benchmark::DoNotOptimize(window.data());
    }
    state.counters["window px/frame"] =
        benchmark::Counter(double(pixels) / double(state.iterations()));
}

void BM_SpritesAt1x(benchmark::State& s) {
    copyInto(s, 800, 600, twelveSprites());
}
void BM_SpritesAt2x(benchmark::State& s) {
    copyInto(s, 1600, 1200, twelveSprites());
}
void BM_SpritesFullScreen1024x768(benchmark::State& s) {
    copyInto(s, 1024, 768, twelveSprites());
}
void BM_SpritesFullScreen1920x1080(benchmark::State& s) {
    copyInto(s, 1920, 1080, twelveSprites());
}
void BM_WholePictureFullScreen1920x1080(benchmark::State& s) {
    copyInto(s, 1920, 1080, {{0, 0, 800, 600}});
}
BENCHMARK(BM_SpritesAt1x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesAt2x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesFullScreen1024x768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesFullScreen1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePictureFullScreen1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
