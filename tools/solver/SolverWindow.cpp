#include "tools/solver/SolverWindow.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "actors/Grubler.h"
#include "engine/platform/Platform.h"
#include "tools/solver/IntentKeys.h"
#include "tools/solver/MoveChoice.h"
#include "tools/solver/SearchWorld.h"
#include "tools/solver/WinRecording.h"
#include "tools/solver/WorldDescription.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

namespace solver {

// The window as the search sees it.
class OSolverWindow::WindowWorld : public SearchWorld {
  public:
    explicit WindowWorld(OSolverWindow& window) : w_(window) {}
    const GameField* field() const override { return currentField; }
    const Grubler* hero() const override { return w_.world.field ? w_.world.field->hero : nullptr; }
    int playState() const override { return w_.world.playState; }
    bool playing() const override { return w_.world.playState == World::playing; }
    bool halted() const override {
        return w_.world.playState == World::gameOver || w_.world.playState == World::paused;
    }
    bool commandPending() const override { return w_.world.pendingCommand != noCommand; }
    int ticks() const override { return w_.ticksRun(); }
    bool levelWon() const override { return gameSpace->currentLevel > w_.startLevel_; }
    bool heroLost() const override {
        const Grubler* h = hero();
        return !h || h->dead || w_.world.livesLeft < 3;
    }
    void step(const TickCommand& command) override {
        w_.press(command);
        w_.OReplayWindow::tick(w_.now_);
    }
    // A window is copied by forking its process, never in memory.
    std::unique_ptr<SearchWorld> copy() const override { return nullptr; }
    Recording recording() const override { return w_.keys_; }

  private:
    OSolverWindow& w_;
};

namespace {

// Seconds a world waits for its order before it takes the coordinator for gone.
constexpr int kOrderTimeout = 600;
constexpr unsigned kStuckSeconds = 40;

// Repeats write until the whole buffer is out, since one call may take just a part of it. An
// interrupted call is tried again; a return of 0 or another error gives false, perhaps with some
// bytes already sent.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A forked world is a copy of the one thread that holds the engine lock (the world is ticked
// under it), but the lock names its holder by thread id, which the copy does not share: make
// the copy the holder, so that it can take the lock again as its parent could.
void adoptEngineLock() {
#ifdef __GLIBC__
    // Writes into glibc's own mutex layout, hence the guard around it. In a forked child this has
    // to come before anything that takes the engine lock, which is why checkpoint calls it first.
    platform::engineLock().native_handle()->__data.__owner = static_cast<int>(gettid());
#endif
}

// A world that breaks down (a fault in the game, or in the solver) still reports, so that
// the search does not wait for it, and gives back its share of the processor.
const Link* crashLink = nullptr;
// Mirrors holdsPermit_ for the signal handler, which has no window to ask. Were it left at 1 after
// a release, a crash would post the semaphore twice and let one world too many run.
volatile sig_atomic_t crashHoldsPermit = 0;

// The tick last begun, copied by tick() so that the handler can name it without calling into a
// world that may be broken.
volatile sig_atomic_t crashTick = 0;

void onCrash(int signal) {
    if (crashLink) {
        Report r;
        r.status = Report::kFailed;
        r.pid = getpid();
        ssize_t ignored = ::write(crashLink->reportFd, &r, sizeof r);
        (void)ignored;
        if (crashHoldsPermit && crashLink->permits) sem_post(crashLink->permits);
        char text[80] = "solver: a world broke down at tick ";
        if (signal == SIGALRM) std::strcpy(text, "solver: a world got stuck at tick ");
        size_t n = std::strlen(text);
        char digits[12];
        int d = 0;
        for (int t = crashTick; d == 0 || t > 0; t /= 10)
            digits[d++] = static_cast<char>('0' + t % 10);
        while (d > 0) text[n++] = digits[--d];
        text[n++] = '\n';
        ignored = ::write(2, text, n);
        (void)ignored;
    }
    _exit(128 + signal);
}

}  // namespace

OSolverWindow::OSolverWindow(const Recording& start, const Link& link, bool resumed, int rank)
    : OReplayWindow(start),
      link_(link),
      searchWorld_(std::make_unique<WindowWorld>(*this)),
      explorer_(link.maxTicks) {
    keys_.skill = start.skill;
    keys_.level = start.level;
    keys_.seed = start.seed;
    startLevel_ = start.level - 1;
    // The search only needs the world: its frames are never looked at.
    setDrawingOff(true);
    if (resumed) {
        keys_.keys = start.keys;
        const HandOn at = readHandOn(start);  // where the older world stood (see writeAndEnd)
        resumeTick_ = at.ticks;
        explorer_.resume(0, at.holes, at.closest, rank);
    }
    crashLink = &link_;
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
        std::signal(signal, onCrash);
    takePermit();
}

OSolverWindow::~OSolverWindow() = default;

// Records the key under the tick about to run, then hands it to the game directly. It goes to
// OGameWindow's handlers by name, so any override in the classes between is passed over.
void OSolverWindow::press(int code, bool down) {
    keys_.keys.push_back({ticksRun(), down, code});
    // Held as a replay of these keys will hold it, so the world plays as its recording will.
    playback_.note(code, down);
    if (down)
        OGameWindow::keyDown(code, 0, 0);
    else
        OGameWindow::keyUp(code, 0, 0);
}

void OSolverWindow::press(const TickCommand& command) {
    for (const IntentKey& k : kIntentKeys)
        if (command.released & k.intent) press(k.code, false);
    for (const IntentKey& k : kIntentKeys)
        if (command.pressed & k.intent) press(k.code, true);
}

// Blocks until this world may simulate, waking every two seconds to see whether the coordinator
// still exists; kill with signal 0 sends nothing and just tests for the process. Without a permit
// semaphore it returns at once and sets no alarm.
void OSolverWindow::takePermit() {
    if (!link_.permits) return;
    // A world whose search has ended (its coordinator is gone) ends too, rather than wait
    // for a turn that never comes.
    for (;;) {
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 2;
        if (sem_timedwait(link_.permits, &until) == 0) break;
        if (errno == ETIMEDOUT && link_.coordinator && kill(link_.coordinator, 0) != 0) _exit(1);
    }
    holdsPermit_ = true;
    crashHoldsPermit = 1;
    // No move takes long to play: a world that runs on for this long is caught in a loop.
    alarm(kStuckSeconds);
}

// Does nothing if no permit is held, so it can be called on any way out. The flags and the alarm
// are cleared before the post, so a parked world cannot be ended by a leftover alarm.
void OSolverWindow::releasePermit() {
    if (!link_.permits || !holdsPermit_) return;
    holdsPermit_ = false;
    crashHoldsPermit = 0;
    alarm(0);
    sem_post(link_.permits);
}

void OSolverWindow::fail() {
    releasePermit();
    if (!reported_) {
        reported_ = true;
        Report r = explorer_.report(*searchWorld_, Report::kFailed);
        r.pid = getpid();
        writeAll(link_.reportFd, &r, sizeof r);
    }
    _exit(0);
}

void OSolverWindow::writeAndEnd(const char* path) {
    Recording game = keys_;
    if (explorer_.wonAtTick() < 0) {
        // A world of the beam handing itself on to a fresh process: the keys so far (with
        // what the hero lets go of before the next tick), and where it stands.
        const int tick = ticksRun();
        const TickCommand& pending = explorer_.pending();
        for (const IntentKey& k : kIntentKeys)
            if (pending.released & k.intent) game.keys.push_back({tick, false, k.code});
        for (const IntentKey& k : kIntentKeys)
            if (pending.pressed & k.intent) game.keys.push_back({tick, true, k.code});
        closeHandOn(game, tick, explorer_.holes(), explorer_.closest(),
                    describeWorld(*searchWorld_));
    } else {
        closeWin(game, explorer_.wonAtTick(), frameRate());
    }
    std::string error;
    const bool written = game.write(path, error);
    _exit(written ? 0 : 1);
}

void OSolverWindow::checkpoint(Report::Status status) {
    Report r = explorer_.report(*searchWorld_, status);
    r.pid = getpid();
    if (const char* t = std::getenv("SOLVER_TRACE"); t && t[0] == '2')
        std::fprintf(stderr, "[%d] tick %d status %d score %lld moves %d\n", ::getpid(), ticksRun(),
                     status, static_cast<long long>(r.score), r.moveCount);
    Shared* shared = link_.shared;
    int slot = -1;
    const int startAt = static_cast<int>(::getpid() % kSlotCount);
    for (int i = 0; i < kSlotCount && slot < 0; ++i) {
        const int k = (startAt + i) % kSlotCount;
        int32_t expected = 0;
        if (shared->slots[k].used.compare_exchange_strong(expected, 1)) slot = k;
    }
    if (slot < 0) fail();
    Slot& s = shared->slots[slot];
    s.order = Slot::kNone;
    sem_init(&s.go, 1, 0);
    r.slot = slot;
    reported_ = true;
    releasePermit();
    if (!writeAll(link_.reportFd, &r, sizeof r)) _exit(1);
    for (int waited = 0;;) {
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 2;
        if (sem_timedwait(&s.go, &until) == 0) break;
        if (errno == EINTR) continue;
        waited += 2;
        if (waited > kOrderTimeout || (link_.coordinator && kill(link_.coordinator, 0) != 0))
            _exit(1);
    }
    const int order = s.order;
    const int rank = s.rank;
    char path[sizeof s.path];
    std::copy(std::begin(s.path), std::end(s.path), path);
    sem_destroy(&s.go);
    s.used.store(0);
    if (order == Slot::kWrite) writeAndEnd(path);
    if (order != Slot::kExpand) _exit(0);
    for (const int m : explorer_.offer(*searchWorld_)) {
        const pid_t pid = fork();
        if (pid == 0) {
            adoptEngineLock();
            explorer_.begin(*searchWorld_, m, rank);
            reported_ = false;
            takePermit();
            return;
        }
        if (pid < 0) {
            // The child never came to be: say so on its behalf, so nobody waits for it.
            Report lost;
            lost.status = Report::kFailed;
            lost.parentRank = rank;
            lost.move = m;
            writeAll(link_.reportFd, &lost, sizeof lost);
        }
    }
    _exit(0);
}

void OSolverWindow::tick(uint32_t now) {
    now_ = now;
    if (resumeTick_ >= 0) {
        // Playing the older world's keys back up to where it stood.
        if (ticksRun() < resumeTick_) {
            OReplayWindow::tick(now);
            return;
        }
        feedKeys();
        resumeTick_ = -1;
        explorer_.resume(ticksRun(), explorer_.holes(), explorer_.closest(),
                         explorer_.parentRank());
        if (!atDecisionPoint(*searchWorld_)) fail();
        checkpoint(Report::kDecision);
        // The forked child goes on with the rest of this tick as any world does.
        crashTick = ticksRun();
        if (explorer_.before(*searchWorld_) == Explorer::Status::kFailed) fail();
    } else {
        crashTick = ticksRun();
        const Explorer::Status s = explorer_.before(*searchWorld_);
        if (s == Explorer::Status::kFailed) fail();
        if (s == Explorer::Status::kDecision) checkpoint(Report::kDecision);
    }
    switch (explorer_.step(*searchWorld_)) {
        case Explorer::Status::kWon:
            checkpoint(Report::kWon);
            _exit(0);
        case Explorer::Status::kFailed:
            fail();
        default:
            break;
    }
}

}  // namespace solver
