// How evenly the tick thread paces a window on the real clock: the mean and the worst
// period between accepted frames over 1,000 frames at the rates the game's windows use
// (dialogs 12, the intro 25, the game 50, and 30 and 60 for the rates that do not divide a
// second into whole milliseconds). Runs on the SDL desktop without a display (dummy video);
// GRUBLER_BENCH_FRAMES sets another count for a quick look.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/platform/Platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window that notes the real time of each accepted frame and ends the run after `wanted`.
struct Timed : OWindow {
    void tick(uint32_t now) override {
        const uint32_t before = lastTickTime();
        OWindow::tick(now);
        if (lastTickTime() == before && !times.empty()) return;
        times.push_back(Clock::now());
        if (times.size() == wanted + 1) platform::messagePort().postQuit(0);
    }
    std::vector<Clock::time_point> times;
    size_t wanted = 1000;
};

void BM_TickPeriod(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* n = std::getenv("GRUBLER_BENCH_FRAMES");
    const size_t frames = n && std::atoi(n) > 1 ? size_t(std::atoi(n)) : 1000;
    double meanMs = 0, worstMs = 0;
    for (auto _ : state) {
        platform::install(platform::makeSdlBackend());
        windowSetup().clientWidth = 64;
        windowSetup().clientHeight = 64;
        auto* w = new Timed;
        w->setFrameRate(int32_t(state.range(0)));
        w->wanted = frames;
        w->open();
        platform::Message m;
        while (platform::messagePort().getMessage(m)) OWindow::dispatch(m);
        stopTickThread(1000);
        std::vector<double> periods;
        for (size_t i = 1; i < w->times.size(); ++i)
            periods.push_back(
                std::chrono::duration<double, std::milli>(w->times[i] - w->times[i - 1]).count());
        meanMs =
            std::chrono::duration<double, std::milli>(w->times.back() - w->times.front()).count() /
            double(periods.size());
        worstMs = *std::max_element(periods.begin(), periods.end());
        w->destroy();
        platform::install(nullptr);
        state.SetIterationTime(meanMs * double(periods.size()) / 1000.0);
    }
    state.counters["ideal_ms"] = 1000.0 / double(state.range(0));
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_TickPeriod)
    ->Arg(12)
    ->Arg(25)
    ->Arg(30)
    ->Arg(50)
    ->Arg(60)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
