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
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "tools/solver/Reports.h"
#include "tools/solver/SearchLink.h"
#include "tools/solver/SolverWindow.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace solver {

namespace {

// Seconds without any report after which the search is given up. A world that breaks down
// or is caught in a loop reports by itself; this is for the worst case only, and must allow
// for many searches sharing the processor: worlds may wait long for their turn.
constexpr int kSilenceLimit = 600;

// Tells the search that world `rank` could not go on, and ends it.
[[noreturn]] void failRoot(const Link& link, int rank) {
    Report failed;
    failed.status = Report::kFailed;
    failed.parentRank = rank;
    failed.pid = getpid();
    ssize_t ignored = ::write(link.reportFd, &failed, sizeof failed);
    (void)ignored;
    _exit(1);
}

}  // namespace

[[noreturn]] void runRoot(int level, int skill, uint32_t seed, const Link& link,
                          const std::string& resumePath, int rank) {
    Recording start;
    const bool resumed = !resumePath.empty();
    std::string error;
    if (resumed && !start.read(resumePath, error)) failRoot(link, rank);
    start.skill = skill;
    start.level = level;
    start.seed = seed;
    start.closeTick = 99999999;
    platform::installHeadlessBackend();
    gameValues = GameValues{};
    if (gameSpace) gameSpace->currentLevel = 0;
    ProgramWindows windows = gameProgramWindows();
    windows.makeGame = [&]() -> OWindow* { return new OSolverWindow(start, link, resumed, rank); };
    runProgram(windows);
    // Only a program that could not start, or ended early, comes back here.
    failRoot(link, rank);
}

namespace {

// Set when the search is asked to end (the solver was stopped): the worlds are ended and the
// scratch removed instead of waiting for more reports.
volatile sig_atomic_t stopRequested = 0;

void onStop(int) {
    stopRequested = 1;
}

void order(Shared* shared, const Report& r, int what, int rank = 0, const std::string& path = "") {
    if (r.slot < 0 || r.slot >= kSlotCount) return;
    Slot& s = shared->slots[r.slot];
    s.order = what;
    s.rank = rank;
    std::snprintf(s.path, sizeof s.path, "%s", path.c_str());
    sem_post(&s.go);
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

    // The slots live in a memory file, so that worlds started afresh (a new program) can
    // map them too.
    const int sharedFd = memfd_create("grubler-solver-slots", 0);
    void* memory = MAP_FAILED;
    if (sharedFd >= 0 && ftruncate(sharedFd, sizeof(Shared)) == 0)
        memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, sharedFd, 0);
    if (memory == MAP_FAILED) {
        if (sharedFd >= 0) close(sharedFd);
        note("no shared memory");
        return result;
    }
    Shared* shared = new (memory) Shared;
    for (Slot& s : shared->slots) s.used.store(0);
    int fds[2];
    if (pipe(fds) != 0) {
        note("no pipe");
        munmap(memory, sizeof(Shared));
        close(sharedFd);
        return result;
    }
    // Gives up before the search has begun, undoing what was set up for it.
    auto abandon = [&](const char* why) {
        close(fds[0]);
        close(fds[1]);
        munmap(memory, sizeof(Shared));
        close(sharedFd);
        note(why);
        return result;
    };
    // Worlds whose parent has ended come to this process, which reaps them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    Reports reports(fds[0], kSilenceLimit, &stopRequested);
    // Stopped (Ctrl+C, a kill, or the solver above ending), the search ends its worlds and
    // leaves nothing behind.
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &stop, nullptr);
    // Every world of this search is in one process group, led by a process that only waits
    // to be ended: while it lives, the group's number cannot pass to another search's worlds,
    // so ending the group at the end ends this search's worlds and no others.
    const pid_t leader = fork();
    if (leader == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        close(fds[1]);
        for (;;) pause();
    }
    if (leader < 0) return abandon("cannot fork");
    setpgid(leader, leader);
    const pid_t coordinator = getpid();
    auto startWorld = [&](const std::string& resumePath, int rank) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, leader);
            close(fds[0]);
            // A program of its own: its memory shares nothing with the other trees of worlds,
            // which keeps the system's work for every fork small.
            const std::string args[] = {"solver",
                                        "--world",
                                        dataDirectory(),
                                        std::to_string(level),
                                        std::to_string(skill),
                                        std::to_string(seed),
                                        std::to_string(fds[1]),
                                        std::to_string(sharedFd),
                                        std::to_string(options.permitsFd),
                                        std::to_string(options.maxTicks),
                                        std::to_string(coordinator),
                                        resumePath.empty() ? "-" : resumePath,
                                        std::to_string(rank)};
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv("/proc/self/exe", argv.data());
            _exit(127);
        }
        if (pid > 0) setpgid(pid, leader);
        return pid > 0;
    };
    if (!startWorld("", -1)) {
        kill(leader, SIGKILL);
        waitpid(leader, nullptr, 0);
        return abandon("cannot fork");
    }
    // Where the worlds of the beam hand themselves on to fresh processes.
    char scratch[] = "/tmp/grubler-solver-XXXXXX";
    const bool haveScratch = mkdtemp(scratch) != nullptr;

    int expected = 1;
    std::vector<Report> waiting;  // worlds that wait for an order
    for (int round = 0; round <= options.maxRounds; ++round) {
        result.rounds = round;
        std::vector<Report> decisions, wins;
        bool silent = false, gone = false;
        for (int i = 0; i < expected; ++i) {
            Report r;
            if (!reports.next(r, silent)) {
                gone = true;
                break;
            }
            ++result.worlds;
            result.ticksSimulated += r.ticksSimulated;
            if (r.status == Report::kDecision) decisions.push_back(r);
            if (r.status == Report::kWon) wins.push_back(r);
        }
        reports.reap();
        if (silent) {
            note(stopRequested ? "the search was stopped" : "the worlds stopped answering");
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
            if (!options.bestPath.empty()) {
                order(shared, waiting.front(), Slot::kWrite, 0, options.bestPath);
                waiting.erase(waiting.begin());
            }
            break;
        }
        if (haveScratch && options.rebaseEvery > 0 && round > 0 &&
            round % options.rebaseEvery == 0) {
            // Every fork lengthens the line of copies behind a world, and the system's cost
            // of the next fork with it: now and then the beam goes on in fresh processes that
            // play the kept worlds' keys back.
            std::vector<std::string> files;
            for (size_t i = 0; i < kept.size(); ++i) {
                files.push_back(std::string(scratch) + "/world-" + std::to_string(round) + "-" +
                                std::to_string(i) + ".txt");
                order(shared, kept[i], Slot::kWrite, 0, files.back());
            }
            bool lost = false;
            for (size_t i = 0; i < files.size() && !lost; ++i) {
                for (int wait = 0; !std::filesystem::exists(files[i]); ++wait) {
                    if (wait > 30000) lost = true;
                    if (lost) break;
                    usleep(1000);
                }
            }
            reports.reap();
            if (lost) {
                note("a world of the beam did not hand itself on");
                kept.clear();
                break;
            }
            size_t started = 0;
            for (size_t i = 0; i < files.size(); ++i)
                if (startWorld(files[i], static_cast<int>(i))) ++started;
            std::vector<Report> fresh;
            for (size_t i = 0; i < started; ++i) {
                Report r;
                bool silentFresh = false;
                if (!reports.next(r, silentFresh)) break;
                if (r.status == Report::kDecision) fresh.push_back(r);
            }
            for (const std::string& f : files) std::filesystem::remove(f);
            std::sort(fresh.begin(), fresh.end(),
                      [](const Report& a, const Report& b) { return a.parentRank < b.parentRank; });
            if (fresh.size() != kept.size()) {
                note(started < files.size() ? "a world of the beam could not be started again"
                                            : "a world played back differently");
                waiting = fresh;
                break;
            }
            kept = fresh;
        }
        expected = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            expected += kept[i].moveCount;
            order(shared, kept[i], Slot::kExpand, static_cast<int>(i));
        }
    }
    for (const Report& r : waiting) order(shared, r, Slot::kEnd);
    close(fds[1]);
    // Wait for the winner to write its file and every world to end: the pipe closes when the
    // last one is gone. Whatever is left after that is ended with its process group, and
    // every process of the search is reaped before the next search of the field begins.
    char buffer[256];
    while (!stopRequested) {
        pollfd pfd{fds[0], POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) break;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
    }
    kill(-leader, SIGKILL);
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    if (haveScratch) std::filesystem::remove_all(scratch);
    close(fds[0]);
    munmap(memory, sizeof(Shared));
    close(sharedFd);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace solver
