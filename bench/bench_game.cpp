// How much the game window costs: the work of start-up (the intro's loading steps and the
// game window's first frame, without the intro's own 1.2 s of ticks, which the headless
// clock skips), one game tick while a level is played, and the whole process playing at
// the real pace.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "actors/Grubler.h"
#include "bench/HeadlessGame.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/Game.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;

// A data directory of the benchmark's own (links to the shipped data), so that the saved
// game it writes never lands beside the real game.
const fs::path& dataDir() {
    return bench::headlessDataDir("grubler_bench_");
}

platform::HeadlessBackend* desktop() {
    static platform::HeadlessBackend* installed = platform::installHeadlessBackend();
    return installed;
}

// Loads the game's data as the intro does (its game window closes at once), when the
// start-up benchmark did not run first in this process.
void loadGame() {
    if (gameSpace) return;
    runProgram(bench::windowsClosingGameAtOnce());
}

// The whole start-up, from the intro's construction to the game window's first frame; the
// game window is closed again at once and the program ends. Runs once: loading fills
// tables for the whole process.
void BM_StartupWork(benchmark::State& state) {
    dataDir();
    desktop();
    for (auto _ : state) {
        ProgramWindows windows = bench::windowsClosingGameAtOnce();
        auto start = std::chrono::steady_clock::now();
        // Until the program ends: the game window's first frame, then its close and save.
        int exitCode = runProgram(windows);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (exitCode != 0) state.SkipWithError("start-up failed");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartupWork)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One game tick while the hero walks to and fro on the first level and the monster hunts
// him: hero, monsters, widgets, sprites and the frame with its presentation.
void BM_PlayingTick(benchmark::State& state) {
    dataDir();
    desktop();
    loadGame();
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    OGameWindow* win = bench::openFreshGame<OGameWindow>();
    if (!win) {
        state.SkipWithError("the game window did not open");
        return;
    }
    uint32_t now = 1000000;
    int tick = 0;
    int direction = platform::vk::Right;
    win->keyDown(direction, 0, 0);
    for (auto _ : state) {
        if (++tick % 150 == 0) {
            win->keyUp(direction, 0, 0);
            direction = direction == platform::vk::Right ? platform::vk::Left : platform::vk::Right;
            win->keyDown(direction, 0, 0);
        }
        if (win->world.playState == OGameWindow::gameOver) win->newGame();
        if (win->world.playState == OGameWindow::ready) win->keyDown(direction, 0, 0);
        now += 1000 / win->frameRate();
        win->tick(now);
    }
    // The share of one core that ticking at the game's rate takes.
    state.counters["core_percent"] =
        benchmark::Counter(double(state.iterations()) / (win->frameRate() * 100.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    win->destroy();
}
BENCHMARK(BM_PlayingTick)->Unit(benchmark::kMicrosecond);

// The whole process playing level 1 at the real pace for ten seconds on the headless
// desktop: the tick passes at their deadlines with real sleeps between them, the hero turning
// every 2 s, messages dispatched as the message loop would. The figure is the share of one
// core the process used (user and system time over wall time).
void BM_PlayingAtRealPace(benchmark::State& state) {
    dataDir();
    platform::HeadlessBackend* desk = desktop();
    loadGame();
    WindowRef<OGameWindow> win = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win = bench::openFreshGame<OGameWindow>();
        if (!win) {
            state.SkipWithError("the game window did not open");
            return;
        }
    }
    auto cpuSeconds = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    using Clock = std::chrono::steady_clock;
    double share = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpu0 = cpuSeconds();
        int direction = platform::vk::Right;
        auto nextTurn = start;
        while (Clock::now() - start < std::chrono::seconds(10)) {
            if (Clock::now() >= nextTurn) {
                desk->injectKey(win->windowId(), direction, false);
                direction =
                    direction == platform::vk::Right ? platform::vk::Left : platform::vk::Right;
                desk->injectKey(win->windowId(), direction, true);
                nextTurn += std::chrono::seconds(2);
            }
            platform::Message m;
            while (desk->pollMessage(m)) OWindow::dispatch(m);
            if (win->world.playState == OGameWindow::gameOver) win->newGame();
            const uint32_t wait = std::max<uint32_t>(desk->runPass(), 1);
            desk->advance(wait);
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        share = 100.0 * (cpuSeconds() - cpu0) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["core_percent"] = share;
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    if (isLiveWindow(win)) win->destroy();
}
BENCHMARK(BM_PlayingAtRealPace)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
