#include "tools/solver/ForkDriver.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/platform/HeadlessBackend.h"
#include "tools/solver/SolverWindow.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace solver {

namespace {

// Seconds without any report after which the search is given up. A world that breaks down
// or is caught in a loop reports by itself; this is for the worst case only, and must allow
// for many searches sharing the processor: worlds may wait long for their turn.
constexpr int kSilenceLimit = 600;

// Set when the search is asked to end (the solver was stopped): the worlds are ended and the
// scratch removed instead of waiting for more reports.
volatile sig_atomic_t stopRequested = 0;

void onStop(int) {
    stopRequested = 1;
}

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

ForkDriver::ForkDriver(int level, int skill, uint32_t seed, const SearchOptions& options)
    : level_(level), skill_(skill), seed_(seed), options_(options) {}

ForkDriver::~ForkDriver() {
    finish();
}

bool ForkDriver::start(std::string& why) {
    // The slots live in a memory file, so that worlds started afresh (a new program) can
    // map them too.
    sharedFd_ = memfd_create("grubler-solver-slots", 0);
    void* memory = MAP_FAILED;
    if (sharedFd_ >= 0 && ftruncate(sharedFd_, sizeof(Shared)) == 0)
        memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, sharedFd_, 0);
    if (memory == MAP_FAILED) {
        why = "no shared memory";
        return false;
    }
    shared_ = new (memory) Shared;
    for (Slot& s : shared_->slots) s.used.store(0);
    if (pipe(fds_) != 0) {
        fds_[0] = fds_[1] = -1;
        why = "no pipe";
        return false;
    }
    // Worlds whose parent has ended come to this process, which reaps them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    reports_ = std::make_unique<Reports>(fds_[0], kSilenceLimit, &stopRequested);
    // Stopped (Ctrl+C, a kill, or the solver above ending), the search ends its worlds and
    // leaves nothing behind.
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &stop, nullptr);
    // Every world of this search is in one process group, led by a process that only waits
    // to be ended: while it lives, the group's number cannot pass to another search's worlds,
    // so ending the group at the end ends this search's worlds and no others.
    leader_ = fork();
    if (leader_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds_[0]);
        close(fds_[1]);
        for (;;) pause();
    }
    if (leader_ < 0) {
        why = "cannot fork";
        return false;
    }
    setpgid(leader_, leader_);
    coordinator_ = getpid();
    if (!startWorld("", -1)) {
        why = "cannot fork";
        return false;
    }
    // Where the worlds of the beam hand themselves on to fresh processes.
    char scratch[] = "/tmp/grubler-solver-XXXXXX";
    if (mkdtemp(scratch)) scratch_ = scratch;
    return true;
}

bool ForkDriver::startWorld(const std::string& resumePath, int rank) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, leader_);
        close(fds_[0]);
        // A program of its own: its memory shares nothing with the other trees of worlds,
        // which keeps the system's work for every fork small.
        const std::string args[] = {"solver",
                                    "--world",
                                    dataDirectory(),
                                    std::to_string(level_),
                                    std::to_string(skill_),
                                    std::to_string(seed_),
                                    std::to_string(fds_[1]),
                                    std::to_string(sharedFd_),
                                    std::to_string(options_.permitsFd),
                                    std::to_string(options_.maxTicks),
                                    std::to_string(coordinator_),
                                    resumePath.empty() ? "-" : resumePath,
                                    std::to_string(rank)};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (pid > 0) setpgid(pid, leader_);
    return pid > 0;
}

void ForkDriver::order(const Report& r, int what, int rank, const std::string& path) {
    if (!shared_ || r.slot < 0 || r.slot >= kSlotCount) return;
    Slot& s = shared_->slots[r.slot];
    s.order = what;
    s.rank = rank;
    std::snprintf(s.path, sizeof s.path, "%s", path.c_str());
    sem_post(&s.go);
}

void ForkDriver::expand(const Report& report, int rank) {
    order(report, Slot::kExpand, rank);
}

void ForkDriver::drop(const Report& report) {
    order(report, Slot::kEnd);
}

void ForkDriver::write(const Report& report, const std::string& path) {
    order(report, Slot::kWrite, 0, path);
}

WorldDriver::Round ForkDriver::gather(int expected) {
    Round round;
    for (int i = 0; i < expected; ++i) {
        Report r;
        if (!reports_->next(r, round.silent)) {
            round.gone = true;
            break;
        }
        round.reports.push_back(r);
    }
    reports_->reap();
    if (round.silent)
        round.why = stopRequested ? "the search was stopped" : "the worlds stopped answering";
    return round;
}

bool ForkDriver::renew(int round, std::vector<Report>& kept, std::string& why) {
    if (scratch_.empty() || options_.rebaseEvery <= 0 || round == 0 ||
        round % options_.rebaseEvery != 0)
        return true;
    // Every fork lengthens the line of copies behind a world, and the system's cost of the
    // next fork with it: now and then the beam goes on in fresh processes that play the kept
    // worlds' keys back.
    std::vector<std::string> files;
    for (size_t i = 0; i < kept.size(); ++i) {
        files.push_back(scratch_ + "/world-" + std::to_string(round) + "-" + std::to_string(i) +
                        ".txt");
        write(kept[i], files.back());
    }
    bool lost = false;
    for (size_t i = 0; i < files.size() && !lost; ++i) {
        for (int wait = 0; !std::filesystem::exists(files[i]); ++wait) {
            if (wait > 30000) lost = true;
            if (lost) break;
            usleep(1000);
        }
    }
    reports_->reap();
    if (lost) {
        why = "a world of the beam did not hand itself on";
        kept.clear();
        return false;
    }
    size_t started = 0;
    for (size_t i = 0; i < files.size(); ++i)
        if (startWorld(files[i], static_cast<int>(i))) ++started;
    std::vector<Report> fresh;
    for (size_t i = 0; i < started; ++i) {
        Report r;
        bool silentFresh = false;
        if (!reports_->next(r, silentFresh)) break;
        if (r.status == Report::kDecision) fresh.push_back(r);
    }
    for (const std::string& f : files) std::filesystem::remove(f);
    std::sort(fresh.begin(), fresh.end(),
              [](const Report& a, const Report& b) { return a.parentRank < b.parentRank; });
    if (fresh.size() != kept.size()) {
        why = started < files.size() ? "a world of the beam could not be started again"
                                     : "a world played back differently";
        kept = fresh;
        return false;
    }
    kept = fresh;
    return true;
}

void ForkDriver::finish() {
    if (finished_) return;
    finished_ = true;
    if (fds_[1] >= 0) close(fds_[1]);
    // Wait for the winner to write its file and every world to end: the pipe closes when the
    // last one is gone. Whatever is left after that is ended with its process group, and
    // every process of the search is reaped before the next search of the field begins.
    char buffer[256];
    while (fds_[0] >= 0 && leader_ > 0 && !stopRequested) {
        pollfd pfd{fds_[0], POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) break;
        const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
        if (n <= 0) break;
    }
    if (leader_ > 0) {
        kill(-leader_, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
    if (fds_[0] >= 0) close(fds_[0]);
    if (shared_) munmap(shared_, sizeof(Shared));
    if (sharedFd_ >= 0) close(sharedFd_);
}

}  // namespace solver
