// Steady play: the stored Master game of level 9 (the longest stored game) replayed at the
// real pace, once on the headless desktop inside this process and once by the game program
// itself on a private Xvfb at 1x and at 2x. Each reports the CPU time of one game tick (all
// threads of the process, those that start and end during the sample included), presents,
// writes and wake-ups per second, and the resident memory at the end and at its peak.
// The real desktop's runs are skipped when no Xvfb can start. GRUBLER_STEADY_GAME names
// another build's game program to measure the same way (an older build, side by side); its
// data is the one beside it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/HeadlessGame.h"
#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/Game.h"
#include "shell/ReplayWindow.h"
#include "world/GameSpace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int sampleSeconds = 30;  // the measured stretch of play
constexpr int settleSeconds = 5;   // start-up, the intro and the level's first moments

const char* storedGame() {
    return GRUBLER_SOURCE_DIR "/assets/solutions/09-fire-master.txt";
}

// A folder of the benchmark's own, removed when it goes out of scope.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        char tmpl[] = "/tmp/grubler-steady-XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// --- What the kernel counts for a process --------------------------------------------------

// One thread's run time (ns) and its switches off the processor (each a wake-up after).
struct ThreadCount {
    uint64_t runNs = 0;
    uint64_t switches = 0;
};

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint64_t statusField(const std::string& status, const char* name) {
    const size_t at = status.find(name);
    if (at == std::string::npos) return 0;
    return std::strtoull(status.c_str() + at + std::strlen(name), nullptr, 10);
}

std::map<int, ThreadCount> threadCounts(pid_t pid) {
    std::map<int, ThreadCount> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        ThreadCount c;
        std::istringstream(readText(entry.path() / "schedstat")) >> c.runNs;
        const std::string status = readText(entry.path() / "status");
        c.switches = statusField(status, "voluntary_ctxt_switches:") +
                     statusField(status, "nonvoluntary_ctxt_switches:");
        out[std::atoi(entry.path().filename().c_str())] = c;
    }
    return out;
}

// The threads of a process followed through a stretch of time: a thread's counts at the
// start (none for one born later) and the last ones seen, sampled often enough that a
// thread living a few tenths of a second is caught.
class ThreadWatch {
  public:
    explicit ThreadWatch(pid_t pid) : pid_(pid), first_(threadCounts(pid)), last_(first_) {}
    void sample() {
        for (const auto& [tid, c] : threadCounts(pid_)) last_[tid] = c;
    }
    ThreadCount spent() const {
        ThreadCount t;
        for (const auto& [tid, c] : last_) {
            auto f = first_.find(tid);
            t.runNs += c.runNs - (f == first_.end() ? 0 : f->second.runNs);
            t.switches += c.switches - (f == first_.end() ? 0 : f->second.switches);
        }
        return t;
    }
    size_t threadsSeen() const { return last_.size(); }

  private:
    pid_t pid_;
    std::map<int, ThreadCount> first_, last_;
};

uint64_t ioField(pid_t pid, const char* name) {
    return statusField(readText("/proc/" + std::to_string(pid) + "/io"), name);
}

double kilobytesToMB(uint64_t kb) {
    return double(kb) / 1024.0;
}

// --- The headless desktop ----------------------------------------------------------------

void BM_SteadyHeadless(benchmark::State& state) {
    bench::headlessDataDir("grubler_steady_");
    Recording recording;
    std::string error;
    if (!recording.read(storedGame(), error)) {
        state.SkipWithError(("cannot read the stored game: " + error).c_str());
        return;
    }
    platform::HeadlessBackend* desk = platform::installHeadlessBackend();
    // The game's data, loaded as the intro does; its game window closes at once.
    runProgram(bench::windowsClosingGameAtOnce());
    WindowRef<OReplayWindow> win;
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win = bench::openFreshGame<OReplayWindow>(recording);
        if (!win) {
            state.SkipWithError("the replay window did not open");
            return;
        }
    }
    auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u;
    };
    auto seconds = [](const timeval& a, const timeval& b) {
        return double(a.tv_sec + b.tv_sec) + double(a.tv_usec + b.tv_usec) / 1e6;
    };
    for (auto _ : state) {
        // The level's first seconds, then the measured stretch.
        auto runFor = [&](int secs) {
            const auto start = Clock::now();
            while (Clock::now() - start < std::chrono::seconds(secs) && isLiveWindow(win)) {
                platform::Message m;
                while (desk->pollMessage(m)) OWindow::dispatch(m);
                const uint32_t wait = std::max<uint32_t>(desk->runPass(), 1);
                desk->advance(wait);
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            }
        };
        runFor(2);
        const rusage u0 = usage();
        const int ticks0 = win->ticksRun();
        const int presents0 = desk->window(win->windowId())->presents;
        const auto start = Clock::now();
        runFor(sampleSeconds);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const rusage u1 = usage();
        if (!isLiveWindow(win)) {
            state.SkipWithError("the stored game ended during the sample");
            return;
        }
        const int ticks = win->ticksRun() - ticks0;
        const double cpu = seconds(u1.ru_utime, u1.ru_stime) - seconds(u0.ru_utime, u0.ru_stime);
        state.SetIterationTime(wall);
        state.counters["us_per_tick"] = 1e6 * cpu / std::max(ticks, 1);
        state.counters["core_percent"] = 100.0 * cpu / wall;
        state.counters["ticks_per_s"] = ticks / wall;
        state.counters["presents_per_s"] =
            (desk->window(win->windowId())->presents - presents0) / wall;
        state.counters["wakeups_per_s"] =
            double((u1.ru_nvcsw + u1.ru_nivcsw) - (u0.ru_nvcsw + u0.ru_nivcsw)) / wall;
        state.counters["peak_MB"] = double(u1.ru_maxrss) / 1024.0;
    }
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    if (isLiveWindow(win)) win->destroy();
}
BENCHMARK(BM_SteadyHeadless)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// --- The game program on a private X server ----------------------------------------------

pid_t spawn(const std::vector<std::string>& argv, int keepFd, const fs::path& logFile) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    const int log = logFile.empty() ? null : open(logFile.c_str(), O_WRONLY | O_CREAT, 0600);
    dup2(null, 0);
    dup2(log, 1);
    dup2(log, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void stopChild(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// An X server of the benchmark's own (and openbox on it when there is one), gone with it.
struct PrivateX {
    ScratchDir dir;
    pid_t xvfb = -1, wm = -1;
    int display = -1;
    bool start(const std::string& screen) {
        if (dir.path.empty()) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                      "-nolisten", "tcp"},
                     fds[1], {});
        close(fds[1]);
        std::string digits;
        char c = 0;
        pollfd pfd{fds[0], POLLIN, 0};
        while (poll(&pfd, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') digits += c;
        close(fds[0]);
        if (digits.empty() || waitpid(xvfb, nullptr, WNOHANG) != 0) return false;
        display = std::atoi(digits.c_str());
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        // The window manager and the game keep their files in the scratch folder.
        setenv("HOME", dir.path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir.path / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir.path / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir.path / "cache").c_str(), 1);
        wm = spawn({"openbox", "--sm-disable"}, -1, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (wm > 0 && waitpid(wm, nullptr, WNOHANG) != 0) wm = -1;
        return true;
    }
    ~PrivateX() {
        stopChild(wm);
        stopChild(xvfb);
    }
};

// The game replaying the stored game on a private X server with the screen and scale given.
void steadyOnX(benchmark::State& state, const std::string& screen, int scale) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        state.SkipWithError("Xvfb is not installed: no real desktop to measure on");
        return;
    }
    for (auto _ : state) {
        PrivateX x;
        if (!x.start(screen)) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        const fs::path home = x.dir.path;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        const char* other = std::getenv("GRUBLER_STEADY_GAME");
        const std::string program = other && *other ? other : GRUBLER_BUILD_DIR "/grubler";
        pid_t game = spawn({program, "--replay", storedGame()}, -1, home / "game.log");
        std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
        if (waitpid(game, nullptr, WNOHANG) != 0) {
            game = -1;
            state.SkipWithError(("the game ended early: " + readText(home / "game.log")).c_str());
            return;
        }
        ThreadWatch gameThreads(game), serverThreads(x.xvfb);
        const uint64_t writes0 = ioField(game, "syscw:");
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(sampleSeconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gameThreads.sample();
        }
        serverThreads.sample();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const uint64_t writes = ioField(game, "syscw:") - writes0;
        const std::string status = readText("/proc/" + std::to_string(game) + "/status");
        const bool alive = waitpid(game, nullptr, WNOHANG) == 0;
        stopChild(game);
        if (!alive) {
            state.SkipWithError("the game ended during the sample");
            return;
        }
        const ThreadCount spent = gameThreads.spent();
        const double ticks = wall * 50.0;  // the game window's rate
        state.SetIterationTime(wall);
        state.counters["us_per_tick"] = double(spent.runNs) / 1e3 / ticks;
        state.counters["core_percent"] = 100.0 * double(spent.runNs) / 1e9 / wall;
        state.counters["server_percent"] = 100.0 * double(serverThreads.spent().runNs) / 1e9 / wall;
        state.counters["wakeups_per_s"] = double(spent.switches) / wall;
        state.counters["writes_per_s"] = double(writes) / wall;
        state.counters["threads"] = double(gameThreads.threadsSeen());
        state.counters["steady_MB"] = kilobytesToMB(statusField(status, "VmRSS:"));
        state.counters["peak_MB"] = kilobytesToMB(statusField(status, "VmHWM:"));
    }
}

void BM_SteadyX11(benchmark::State& state) {
    steadyOnX(state, "1024x768x24", 1);
}
BENCHMARK(BM_SteadyX11)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_SteadyX11Twice(benchmark::State& state) {
    steadyOnX(state, "1920x1440x24", 2);
}
BENCHMARK(BM_SteadyX11Twice)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
