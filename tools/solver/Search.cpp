#include "tools/solver/Search.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "data/Recording.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "shell/GameServices.h"
#include "tools/solver/SearchLink.h"
#include "tools/solver/SolverWindow.h"
#include "world/GameSpace.h"

namespace solver {

namespace {

// Seconds without any report after which the search is given up.
constexpr int kSilenceLimit = 300;

// The first world: the whole program on a desktop without a display, up to the first
// decision point of the level; it never returns.
[[noreturn]] void runRoot(int level, int skill, uint32_t seed, const Link& link) {
    Recording start;
    start.skill = skill;
    start.level = level;
    start.seed = seed;
    start.closeTick = 1 << 30;
    platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    OSolverWindow* window = nullptr;
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* {
        window = new OSolverWindow(start, link);
        return window;
    };
    runProgram(windows);
    // Only a program that could not start, or ended early, comes back here.
    Report failed;
    failed.status = Report::kFailed;
    ssize_t ignored = ::write(link.reportFd, &failed, sizeof failed);
    (void)ignored;
    _exit(1);
}

// Reads one report; false at the end of the pipe (every world gone) or after a long silence.
bool readReport(int fd, Report& r, bool& silent) {
    silent = false;
    char* p = reinterpret_cast<char*>(&r);
    size_t got = 0;
    while (got < sizeof r) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, kSilenceLimit * 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            silent = true;
            return false;
        }
        const ssize_t n = ::read(fd, p + got, sizeof r - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

void order(Shared* shared, const Report& r, int what, int rank = 0, const std::string& path = "") {
    if (r.slot < 0 || r.slot >= kSlotCount) return;
    Slot& s = shared->slots[r.slot];
    s.order = what;
    s.rank = rank;
    std::snprintf(s.path, sizeof s.path, "%s", path.c_str());
    sem_post(&s.go);
}

void reap() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Reports in a fixed order, whatever order they arrived in: better score first, then the
// place of the parent and the move.
bool before(const Report& a, const Report& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.parentRank != b.parentRank) return a.parentRank < b.parentRank;
    return a.move < b.move;
}

}  // namespace

FieldResult solveField(int level, int skill, uint32_t seed, const std::string& path,
                       const SearchOptions& options) {
    FieldResult result;
    const auto started = std::chrono::steady_clock::now();
    auto note = [&](const std::string& why) {
        std::snprintf(result.note, sizeof result.note, "%s", why.c_str());
    };

    void* memory =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        note("no shared memory");
        return result;
    }
    Shared* shared = new (memory) Shared;
    for (Slot& s : shared->slots) s.used.store(0);
    int fds[2];
    if (pipe(fds) != 0) {
        note("no pipe");
        munmap(memory, sizeof(Shared));
        return result;
    }
    // Worlds whose parent has ended come to this process, which reaps them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t root = fork();
    if (root == 0) {
        setpgid(0, 0);
        close(fds[0]);
        Link link;
        link.reportFd = fds[1];
        link.shared = shared;
        link.maxTicks = options.maxTicks;
        link.permits = options.permits;
        link.coordinator = getppid();
        runRoot(level, skill, seed, link);
    }
    close(fds[1]);
    if (root < 0) {
        close(fds[0]);
        munmap(memory, sizeof(Shared));
        note("cannot fork");
        return result;
    }
    setpgid(root, root);

    int expected = 1;
    std::vector<Report> waiting;  // worlds that wait for an order
    for (int round = 0; round <= options.maxRounds; ++round) {
        result.rounds = round;
        std::vector<Report> decisions, wins;
        bool silent = false, gone = false;
        for (int i = 0; i < expected; ++i) {
            Report r;
            if (!readReport(fds[0], r, silent)) {
                gone = true;
                break;
            }
            ++result.worlds;
            result.ticksSimulated += r.ticksSimulated;
            if (r.status == Report::kDecision) decisions.push_back(r);
            if (r.status == Report::kWon) wins.push_back(r);
        }
        reap();
        if (silent) {
            note("the worlds stopped answering");
            waiting.insert(waiting.end(), decisions.begin(), decisions.end());
            waiting.insert(waiting.end(), wins.begin(), wins.end());
            break;
        }
        if (!wins.empty()) {
            std::sort(wins.begin(), wins.end(), [](const Report& a, const Report& b) {
                if (a.ticks != b.ticks) return a.ticks < b.ticks;
                if (a.parentRank != b.parentRank) return a.parentRank < b.parentRank;
                return a.move < b.move;
            });
            const Report& best = wins.front();
            result.solved = true;
            result.ticks = best.ticks;
            result.holes = best.holes;
            result.closest = best.closest;
            order(shared, best, Slot::kWrite, 0, path);
            for (size_t i = 1; i < wins.size(); ++i) order(shared, wins[i], Slot::kEnd);
            for (const Report& r : decisions) order(shared, r, Slot::kEnd);
            break;
        }
        if (gone && decisions.empty()) {
            note(round == 0 ? "the level could not be started" : "every way was lost");
            break;
        }
        std::sort(decisions.begin(), decisions.end(), before);
        if (std::getenv("SOLVER_TRACE") && !decisions.empty())
            std::fprintf(stderr, "round %d: %zu worlds, best score %lld at tick %d\n", round,
                         decisions.size(), static_cast<long long>(decisions[0].score),
                         decisions[0].ticks);
        std::set<uint64_t> seen;
        std::map<int32_t, int> perCell;
        std::vector<Report> kept;
        const int perCellLimit = std::max(2, options.beamWidth / 6);
        for (const Report& r : decisions) {
            if (static_cast<int>(kept.size()) < options.beamWidth && r.moveCount > 0 &&
                perCell[r.heroCell] < perCellLimit && seen.insert(r.hash).second) {
                ++perCell[r.heroCell];
                kept.push_back(r);
            } else {
                order(shared, r, Slot::kEnd);
            }
        }
        if (kept.empty()) {
            note("every way was lost");
            break;
        }
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (round == options.maxRounds || spent > options.maxSeconds) {
            note("no win within the rounds allowed");
            waiting = kept;
            break;
        }
        expected = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            expected += kept[i].moveCount;
            order(shared, kept[i], Slot::kExpand, static_cast<int>(i));
        }
    }
    for (const Report& r : waiting) order(shared, r, Slot::kEnd);
    // Wait for the winner to write its file and every world to end: the pipe closes when the
    // last one is gone. Whatever is left after that is ended by its process group.
    char buffer[256];
    for (;;) {
        pollfd pfd{fds[0], POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) break;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
    }
    kill(-root, SIGKILL);
    reap();
    close(fds[0]);
    munmap(memory, sizeof(Shared));
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace solver
