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
#include <queue>
#include <tuple>
#include <utility>

#include "actors/Ghost.h"
#include "actors/Grubler.h"
#include "actors/Monster.h"
#include "actors/MutableMonster.h"
#include "actors/Widget.h"
#include "engine/platform/Platform.h"
#include "tools/solver/StateKey.h"
#include "tools/solver/StateScore.h"
#include "world/Cell.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/Tile.h"

namespace solver {

namespace {

const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

// How long a move may take before the world is given up as stuck.
constexpr int kMoveLimit = 900;
constexpr int kWaitTicks = 10;
// Seconds a world waits for its order before it takes the coordinator for gone.
constexpr int kOrderTimeout = 600;
// How long a plan may run before the world stops at a decision point again, and how long a
// trap is watched for a monster to drop in.
constexpr int kPlanLimit = 2500;
constexpr int kTrapWait = 600;
constexpr int kLongWait = 100;
constexpr unsigned kStuckSeconds = 40;
// Traps offered for one monster on one floor, and in all.
constexpr int kTrapsPerFloor = 2;
constexpr int kTrapLimit = 16;
// Shallow traps offered for dwarfs that a deeper fall is needed to kill, in all.
constexpr int kShallowLimit = 2;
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

Tile* tileAt(int floor, int pos) {
    if (!currentField) return nullptr;
    return dynamic_cast<Tile*>(currentField->cellAt(floor, pos));
}

// A forked world is a copy of the one thread that holds the engine lock (the world is ticked
// under it), but the lock names its holder by thread id, which the copy does not share: make
// the copy the holder, so that it can take the lock again as its parent could.
void adoptEngineLock() {
#ifdef __GLIBC__
    platform::engineLock().native_handle()->__data.__owner = static_cast<int>(gettid());
#endif
}

// A world that breaks down (a fault in the game, or in the solver) still reports, so that
// the search does not wait for it, and gives back its share of the processor.
const Link* crashLink = nullptr;
volatile sig_atomic_t crashHoldsPermit = 0;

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
    : OReplayWindow(start), link_(link) {
    keys_.skill = start.skill;
    keys_.level = start.level;
    keys_.seed = start.seed;
    startLevel_ = start.level - 1;
    // The search only needs the world: its frames are never looked at.
    setDrawingOff(true);
    if (resumed) {
        keys_.keys = start.keys;
        resumeTick_ = start.expect.level;  // where the older world stood (see writeAndEnd)
        holes_ = start.expect.score;
        closest_ = start.expect.lives;
        parentRank_ = rank;
    }
    crashLink = &link_;
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
        std::signal(signal, onCrash);
    takePermit();
}

bool OSolverWindow::atDecisionPoint() const {
    if (world.pendingCommand != noCommand || world.playState == gameOver ||
        world.playState == paused)
        return false;
    const Grubler* h = heroObject;
    if (!h || h->dead || h->currentScenario) return false;
    return h->heroState == Grubler::kStandRight || h->heroState == Grubler::kStandLeft ||
           h->heroState == Grubler::kArrived;
}

bool OSolverWindow::canTry(int move) const {
    const Grubler* h = heroObject;
    if (!h || !currentField) return false;
    const Cell* here = currentField->cellAt(h->floor, h->position);
    const bool standing =
        h->heroState == Grubler::kStandRight || h->heroState == Grubler::kStandLeft;
    const int side = h->heroState == Grubler::kStandRight ? 1 : -1;
    switch (move) {
        case kWait:
            return world.playState == playing;
        case kLeft:
        case kRight: {
            const int way = move == kRight ? 1 : -1;
            const bool facing = standing && side == way;
            return !facing || currentField->isPassable(h->floor, h->position + way);
        }
        case kUp:
            return here && here->hasUpStaircase();
        case kDown:
            return here && here->hasDownStaircase();
        case kDig: {
            const Tile* t = standing ? tileAt(h->floor, h->position + side) : nullptr;
            return t && t->holeState < Tile::kHoleOpen;
        }
        case kFill: {
            const Tile* t = standing ? tileAt(h->floor, h->position + side) : nullptr;
            return t && t->holeState > Tile::kIntact;
        }
        default:
            return false;
    }
}

std::vector<int> OSolverWindow::movesHere() const {
    std::vector<int> moves;
    for (int m = 0; m < kMoveCount; ++m)
        if (canTry(m)) moves.push_back(m);
    const Grubler* h = heroObject;
    if (!h || world.playState != playing) return moves;
    const std::vector<Plan> plans = plansHere();
    for (size_t i = 0; i < plans.size(); ++i) {
        const Plan& p = plans[i];
        const int goalPos =
            p.kind == Plan::kTrap || p.kind == Plan::kDouble ? p.position - p.side : p.position;
        const bool there = h->floor == p.floor && h->position == goalPos;
        if (p.kind == Plan::kWait || p.kind == Plan::kFort ||
            (there && (p.kind == Plan::kTrap || p.kind == Plan::kDouble)) ||
            wayTo(p.floor, goalPos) >= 0)
            moves.push_back(kMoveCount + static_cast<int>(i));
    }
    return moves;
}

std::vector<Plan> OSolverWindow::plansHere() const {
    std::vector<Plan> plans;
    const Grubler* hero = heroObject;
    const GameField* f = currentField;
    if (!hero || !f) return plans;
    // Waiting longer than one short wait, for a monster on its way.
    plans.push_back({Plan::kWait, hero->floor, hero->position, 1});
    for (const Widget* w : f->widgets)
        if (w->mustCollect()) plans.push_back({Plan::kStar, w->floor, w->position, 1});
    auto standsFirm = [&](int floor, int pos) {
        return pos >= 0 && pos < f->floorLength && f->isWalkable(floor, pos) &&
               f->landingFloor(floor, pos) == floor;
    };
    auto offered = [&](const Plan& p) {
        for (const Plan& q : plans)
            if (q.kind == p.kind && q.floor == p.floor && q.position == p.position &&
                q.side == p.side)
                return true;
        return false;
    };
    // A fort where the hero stands, when both cells beside him can be dug.
    const int facing = hero->heroState == Grubler::kStandLeft ? -1 : 1;
    const Tile* one = tileAt(hero->floor, hero->position + facing);
    const Tile* other = tileAt(hero->floor, hero->position - facing);
    if (hero->floor > 0 && one && other && !one->hangingMonster && !other->hangingMonster &&
        standsFirm(hero->floor, hero->position) && world.playState == playing)
        plans.push_back({Plan::kFort, hero->floor, hero->position, facing});
    // On the monster's own floor the hero waits for it on the far side of the hole.
    auto farSide = [](const Monster* m, int floor, int pos, int side) {
        return floor != m->floor || pos == m->position || side == (m->position < pos ? -1 : 1);
    };
    auto deepEnough = [&](int floor, int pos, int needed) {
        const Tile* t = floor > 0 ? tileAt(floor, pos) : nullptr;
        return t && !t->hangingMonster && floor - f->landingFloor(floor - 1, pos) >= needed;
    };
    int traps = 0;
    for (const Monster* m : f->monsters) {
        if (!m->isMortal() || m->monsterState >= Monster::kHangRight) continue;
        const int needed = m->killThreshold;
        // Two monsters walking together: the second walks over the first one's hole, so
        // they need two holes in a row.
        bool paired = false;
        for (const Monster* o : f->monsters)
            paired = paired || (o != m && o->isMortal() && o->monsterState < Monster::kHangRight &&
                                o->floor == m->floor && std::abs(o->position - m->position) <= 1);
        // The monster's own floor first, then the hero's, then the others from the top: a
        // monster that cannot die where it is has to be led up to a deep enough fall.
        std::vector<int> floors = {m->floor};
        if (hero->floor != m->floor) floors.push_back(hero->floor);
        for (int floor = f->floorCount - 1; floor >= needed; --floor)
            if (floor != m->floor && floor != hero->floor) floors.push_back(floor);
        for (const int floor : floors) {
            if (floor < needed) continue;
            const int from = floor == m->floor ? m->position : hero->position;
            const int perFloor = floor == m->floor ? kTrapsPerFloor : 1;
            // The cells of this floor whose fall is deep enough, nearest first.
            std::vector<std::pair<int, int>> cells;
            for (int pos = 0; pos < f->floorLength; ++pos) {
                const Tile* t = tileAt(floor, pos);
                if (!t || t->hangingMonster || floor - f->landingFloor(floor - 1, pos) < needed)
                    continue;
                cells.push_back({std::abs(pos - from), pos});
            }
            std::sort(cells.begin(), cells.end());
            int taken = 0;
            for (const auto& [distance, pos] : cells) {
                if (taken >= perFloor || traps >= kTrapLimit) break;
                bool any = false;
                for (const int side : {-1, 1}) {
                    if (!farSide(m, floor, pos, side)) continue;
                    const Plan p{Plan::kTrap, floor, pos, side};
                    if (standsFirm(floor, pos - side) && !offered(p)) {
                        plans.push_back(p);
                        ++traps;
                        any = true;
                    }
                    const Plan d{Plan::kDouble, floor, pos, side};
                    if (paired && deepEnough(floor, pos - side, needed) &&
                        standsFirm(floor, pos - side) && standsFirm(floor, pos - 2 * side) &&
                        !offered(d)) {
                        plans.push_back(d);
                        ++traps;
                        any = true;
                    }
                }
                if (any) ++taken;
            }
        }
    }
    // A dwarf is weakened by every fall it survives, one colour per floor: a shallow trap
    // beside it (or beside the hero) brings it down to a colour that the falls at hand kill.
    int shallow = 0;
    for (const Monster* m : f->monsters) {
        if (!m->isMortal() || m->monsterState >= Monster::kHangRight || m->killThreshold < 2 ||
            !dynamic_cast<const MutableMonster*>(m))
            continue;
        std::vector<int> floors = {m->floor};
        if (hero->floor != m->floor) floors.push_back(hero->floor);
        for (const int floor : floors) {
            if (floor == 0 || shallow >= kShallowLimit) continue;
            // Nearest the hero where he is, else nearest the dwarf.
            const int from = floor == hero->floor ? hero->position : m->position;
            int bestPos = -1;
            for (int pos = 0; pos < f->floorLength; ++pos) {
                const Tile* t = tileAt(floor, pos);
                if (!t || t->hangingMonster || (floor == hero->floor && pos == hero->position) ||
                    floor - f->landingFloor(floor - 1, pos) >= m->killThreshold)
                    continue;
                if (bestPos < 0 || std::abs(pos - from) < std::abs(bestPos - from)) bestPos = pos;
            }
            if (bestPos < 0) continue;
            for (const int side : {-1, 1}) {
                if (!farSide(m, floor, bestPos, side)) continue;
                const Plan p{Plan::kTrap, floor, bestPos, side};
                if (standsFirm(floor, bestPos - side) && !offered(p)) {
                    plans.push_back(p);
                    ++shallow;
                    break;
                }
            }
        }
    }
    return plans;
}

int OSolverWindow::wayTo(int floor, int position) const {
    const Grubler* h = heroObject;
    const GameField* f = currentField;
    if (!h || !f || (h->floor == floor && h->position == position)) return -1;
    const int length = f->floorLength;
    const int count = f->floorCount * length;
    auto index = [&](int fl, int pos) { return fl * length + pos; };
    std::vector<int> cost(count, 1 << 30), first(count, -1);
    using Entry = std::tuple<int, int, int>;  // cost, cell, first move
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const int start = index(h->floor, h->position);
    cost[start] = 0;
    open.push({0, start, -1});
    while (!open.empty()) {
        const auto [c, at, move] = open.top();
        open.pop();
        if (c > cost[at]) continue;
        if (at == index(floor, position)) return first[at];
        const int fl = at / length, pos = at % length;
        auto reach = [&](int toFloor, int toPos, int step, int how) {
            const int to = index(toFloor, toPos);
            const int through = c + step;
            const int m = move < 0 ? how : move;
            if (through < cost[to] || (through == cost[to] && m < first[to])) {
                cost[to] = through;
                first[to] = m;
                open.push({through, to, m});
            }
        };
        for (const int way : {-1, 1}) {
            const int next = pos + way;
            if (!f->isPassable(fl, next)) continue;
            const int landing = f->landingFloor(fl, next);
            reach(landing, next, 1 + 3 * (fl - landing), way < 0 ? kLeft : kRight);
        }
        const Cell* here = f->cellAt(fl, pos);
        if (here && (here->hasUpStaircase() || here->hasDownStaircase())) {
            if (const Cell* other = here->partnerCell()) {
                const int span = std::abs(other->floor - fl);
                reach(other->floor, other->position, 2 + 4 * span,
                      here->hasUpStaircase() ? kUp : kDown);
            }
        }
    }
    return -1;
}

int OSolverWindow::nextPlanMove() {
    const Grubler* h = heroObject;
    if (!h || !currentField || planTicks_ > kPlanLimit) return -1;
    const int facing = h->heroState == Grubler::kStandRight  ? 1
                       : h->heroState == Grubler::kStandLeft ? -1
                                                             : 0;
    if (plan_.kind == Plan::kWait) {
        if (planWaited_ >= kLongWait) return -1;
        planWaited_ += kWaitTicks;
        return kWait;
    }
    if (plan_.kind == Plan::kStar) {
        const Cell* c = currentField->cellAt(plan_.floor, plan_.position);
        if (!c || !c->widgetHere || !c->widgetHere->mustCollect()) return -1;
        return wayTo(plan_.floor, plan_.position);
    }
    if (plan_.kind == Plan::kFort) {
        if (planFilled_ || h->floor != plan_.floor || h->position != plan_.position) return -1;
        const int sides[2] = {plan_.side, -plan_.side};
        int* digs[2] = {&planDigs_, &planOtherDigs_};
        // A monster in either hole is filled in first.
        for (const int side : sides) {
            const Tile* t = tileAt(plan_.floor, plan_.position + side);
            if (t && t->hangingMonster) {
                if (facing != side) return side > 0 ? kRight : kLeft;
                planFilled_ = true;
                return t->holeState > Tile::kIntact ? kFill : -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            const Tile* t = tileAt(plan_.floor, plan_.position + sides[i]);
            if (!t || t->holeState == Tile::kHoleOpen) continue;
            if (*digs[i] >= 3) return -1;
            if (facing != sides[i]) return sides[i] > 0 ? kRight : kLeft;
            ++*digs[i];
            return kDig;
        }
        if (planWaited_ >= kTrapWait) return -1;
        planWaited_ += kWaitTicks;
        return kWait;
    }
    if (plan_.kind == Plan::kDouble) {
        // The far hole is dug from the near cell, the near one from a step back; monsters
        // in them are filled in from there, the near one first. planOtherDigs_ counts the
        // stages after the far hole: 1 stepping back, then one more per stroke at the near.
        if (planFilled_) return -1;
        const int far = plan_.position, near = far - plan_.side, stand = near - plan_.side;
        const Tile* tf = tileAt(plan_.floor, far);
        const Tile* tn = tileAt(plan_.floor, near);
        if (!tf || !tn || h->floor != plan_.floor) return -1;
        const int toward = plan_.side > 0 ? kRight : kLeft;
        if (planOtherDigs_ == 0) {
            if (h->position != near) return planDigs_ > 0 ? -1 : wayTo(plan_.floor, near);
            if (tf->holeState < Tile::kHoleOpen) {
                if (facing != plan_.side) return toward;
                if (planDigs_ >= 3) return -1;
                ++planDigs_;
                return kDig;
            }
            planOtherDigs_ = 1;
        }
        if (h->position == near) {
            if (planOtherDigs_ == 1) return wayTo(plan_.floor, stand);
            // Back on the near cell after filling it: the far hole's monster is next.
            if (!tf->hangingMonster) return -1;
            if (facing != plan_.side) return toward;
            planFilled_ = true;
            return kFill;
        }
        if (h->position != stand) return -1;
        if (facing != plan_.side) return toward;
        if (tn->hangingMonster || tf->hangingMonster) {
            if (tn->holeState > Tile::kIntact) return kFill;
            if (!tf->hangingMonster) return -1;
            planOtherDigs_ = std::max(planOtherDigs_, 2);
            return toward;
        }
        if (tn->holeState < Tile::kHoleOpen) {
            if (planOtherDigs_ >= 5) return -1;
            ++planOtherDigs_;
            return kDig;
        }
        if (planWaited_ >= kTrapWait) return -1;
        planWaited_ += kWaitTicks;
        return kWait;
    }
    if (plan_.kind != Plan::kTrap || planFilled_) return -1;
    const Tile* t = tileAt(plan_.floor, plan_.position);
    if (!t) return -1;
    const int stand = plan_.position - plan_.side;
    if (h->floor != plan_.floor || h->position != stand)
        return planDigs_ > 0 ? -1 : wayTo(plan_.floor, stand);
    if (facing != plan_.side) return plan_.side > 0 ? kRight : kLeft;
    if (t->hangingMonster) {
        planFilled_ = true;
        return t->holeState > Tile::kIntact ? kFill : -1;
    }
    if (t->holeState < Tile::kHoleOpen) {
        if (planDigs_ >= 3) return -1;
        ++planDigs_;
        return kDig;
    }
    if (planWaited_ >= kTrapWait) return -1;
    planWaited_ += kWaitTicks;
    return kWait;
}

void OSolverWindow::press(int code, bool down) {
    keys_.keys.push_back({ticksRun(), down, code});
    // Held as a replay of these keys will hold it, so the world plays as its recording will.
    playback_.note(code, down);
    if (down)
        OGameWindow::keyDown(code, 0, 0);
    else
        OGameWindow::keyUp(code, 0, 0);
}

namespace {
int keyOf(int move) {
    switch (move) {
        case kLeft:
            return platform::vk::Left;
        case kRight:
            return platform::vk::Right;
        case kUp:
            return platform::vk::Up;
        case kDown:
            return platform::vk::Down;
        case kDig:
            return 'D';
        case kFill:
            return 'F';
        default:
            return 0;
    }
}
}  // namespace

void OSolverWindow::moveKeysBefore() {
    switch (move_) {
        case kLeft:
        case kRight:
            if (moveTick_ == 0) press(keyOf(move_), true);
            if (moveTick_ == 1) press(keyOf(move_), false);
            break;
        case kUp:
        case kDown:
            // A held key repeats about every other tick.
            if (!released_ && moveTick_ % 2 == 0) press(keyOf(move_), true);
            break;
        case kDig:
        case kFill:
            if (moveTick_ == 0) press(keyOf(move_), true);
            break;
        default:
            break;
    }
}

void OSolverWindow::moveKeysAfter() {
    ++moveTick_;
    const Grubler* h = heroObject;
    if (!released_) {
        switch (move_) {
            case kUp:
            case kDown:
                if (h->heroState == Grubler::kArrived && !h->currentScenario) {
                    press(keyOf(move_), false);
                    released_ = true;
                }
                break;
            case kDig:
            case kFill: {
                const bool dig = move_ == kDig;
                const Tile* t = tileAt(h->floor, h->position + side_);
                const bool working =
                    dig ? (h->heroState == Grubler::kDigLeft || h->heroState == Grubler::kDigRight)
                        : (h->heroState == Grubler::kFillLeft ||
                           h->heroState == Grubler::kFillRight);
                const bool done =
                    !t || (dig ? t->holeState == Tile::kHoleOpen : t->holeState == Tile::kIntact);
                if (done || !working) {
                    press(keyOf(move_), false);
                    released_ = true;
                    if (dig && t && t->holeState == Tile::kHoleOpen) ++holes_;
                }
                break;
            }
            default:
                released_ = true;
                break;
        }
    }
    if (moveTick_ > kMoveLimit) fail();
    const int least = move_ == kWait ? kWaitTicks : 2;
    if (released_ && moveTick_ >= least && atDecisionPoint()) move_ = -1;
}

void OSolverWindow::noteClosest() {
    const Grubler* h = heroObject;
    if (!h || !currentField) return;
    for (const Monster* m : currentField->monsters) {
        if (m->monsterState >= Monster::kHangRight) continue;  // in a hole, falling or dying
        const int d =
            std::max(std::abs(m->centreX - h->centreX), std::abs(m->centreY - h->centreY));
        closest_ = std::min(closest_, d);
    }
}

uint64_t OSolverWindow::stateHash() const {
    return duplicateStateKey(world.playState, heroObject, currentField);
}

int64_t OSolverWindow::stateScore() const {
    if (!heroObject || !currentField) return 0;
    return solver::stateScore(*currentField, *heroObject, ticksRun());
}

Report OSolverWindow::report(Report::Status status) const {
    Report r;
    r.status = status;
    r.pid = getpid();
    r.parentRank = parentRank_;
    r.move = tried_;
    r.ticks = ticksRun();
    r.holes = holes_;
    r.closest = closest_;
    r.ticksSimulated = ticksRun() - forkedAtTick_;
    if (status == Report::kDecision) {
        r.moveCount = static_cast<int32_t>(movesHere().size());
        r.hash = stateHash();
        if (const Grubler* h = heroObject)
            r.heroCell = (h->floor * 1000 + h->position) * 32 + h->heroState;
        r.score = stateScore();
    }
    return r;
}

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
        Report r = report(Report::kFailed);
        writeAll(link_.reportFd, &r, sizeof r);
    }
    _exit(0);
}

void OSolverWindow::writeAndEnd(const char* path) {
    if (wonAtTick_ < 0) {
        // A world of the beam handing itself on to a fresh process: the keys so far, and in
        // the expect line where it stands, its holes and its closest approach.
        keys_.closeTick = 99999999;
        keys_.hasExpect = true;
        keys_.expect = {ticksRun(), holes_, closest_, false};
        keys_.remarks = describe();
        std::string error;
        const bool written = keys_.write(path, error);
        _exit(written ? 0 : 1);
    }
    keys_.closeTick = wonAtTick_ + frameRate() + 25;
    keys_.remarks = {"Level " + std::to_string(keys_.level) + " (" + kSkillNames[keys_.skill] +
                     ") won, as found by tools/solver; `make solutions` makes it again."};
    std::string error;
    const bool written = keys_.write(path, error);
    _exit(written ? 0 : 1);
}

std::vector<std::string> OSolverWindow::describe() const {
    std::vector<std::string> lines;
    char line[200];
    std::snprintf(line, sizeof line, "tick %d, score %lld", ticksRun(),
                  static_cast<long long>(stateScore()));
    lines.push_back(line);
    if (const Grubler* h = heroObject) {
        std::snprintf(line, sizeof line, "hero on floor %d at %d, state %d", h->floor, h->position,
                      h->heroState);
        lines.push_back(line);
    }
    if (!currentField) return lines;
    for (const Monster* m : currentField->monsters) {
        std::snprintf(line, sizeof line, "%s on floor %d at %d, state %d, threshold %d",
                      m->name() ? m->name() : "monster", m->floor, m->position, m->monsterState,
                      m->killThreshold);
        lines.push_back(line);
    }
    for (const Widget* w : currentField->widgets) {
        std::snprintf(line, sizeof line, "%s on floor %d at %d", w->name() ? w->name() : "widget",
                      w->floor, w->position);
        lines.push_back(line);
    }
    for (const auto& row : currentField->rows) {
        std::string holes;
        for (const Cell* c : row) {
            const Tile* t = dynamic_cast<const Tile*>(c);
            holes += t ? static_cast<char>('0' + t->holeState) : (c ? '.' : ' ');
        }
        lines.push_back("floor " + std::to_string(row.empty() ? -1 : row[0]->floor) + " :" + holes +
                        ":");
    }
    return lines;
}

void OSolverWindow::checkpoint(Report::Status status) {
    Report r = report(status);
    if (const char* t = std::getenv("SOLVER_TRACE"); t && t[0] == '2')
        std::fprintf(stderr, "[%d] tick %d status %d move %d score %lld moves %d\n", ::getpid(),
                     ticksRun(), status, move_, static_cast<long long>(r.score), r.moveCount);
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
    const Grubler* h = heroObject;
    const int side = h && h->heroState == Grubler::kStandRight ? 1 : -1;
    plans_ = plansHere();
    for (const int m : movesHere()) {
        const pid_t pid = fork();
        if (pid == 0) {
            adoptEngineLock();
            parentRank_ = rank;
            tried_ = m;
            move_ = m;
            if (m >= kMoveCount) {
                plan_ = plans_[m - kMoveCount];
                planTicks_ = planWaited_ = planDigs_ = planOtherDigs_ = 0;
                planFilled_ = false;
                move_ = nextPlanMove();
                if (move_ < 0) {
                    plan_ = Plan{};
                    move_ = kWait;
                }
            }
            moveTick_ = 0;
            released_ = false;
            side_ = side;
            forkedAtTick_ = ticksRun();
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
    if (resumeTick_ >= 0) {
        // Playing the older world's keys back up to where it stood.
        if (ticksRun() < resumeTick_) {
            OReplayWindow::tick(now);
            return;
        }
        feedKeys();
        resumeTick_ = -1;
        forkedAtTick_ = ticksRun();
        if (!atDecisionPoint()) fail();
        checkpoint(Report::kDecision);
    }
    if (ticksRun() >= link_.maxTicks) fail();
    crashTick = ticksRun();
    if (plan_.kind) ++planTicks_;
    if (move_ < 0 && plan_.kind && atDecisionPoint()) {
        // The plan goes on with its next key move, without stopping here.
        const int m = nextPlanMove();
        if (m < 0) {
            plan_ = Plan{};
        } else {
            const Grubler* h = heroObject;
            move_ = m;
            moveTick_ = 0;
            released_ = false;
            side_ = h->heroState == Grubler::kStandRight ? 1 : -1;
        }
    }
    if (move_ < 0 && atDecisionPoint()) checkpoint(Report::kDecision);
    if (move_ >= 0) moveKeysBefore();
    OReplayWindow::tick(now);
    noteClosest();
    if (gameSpace->currentLevel > startLevel_) {
        wonAtTick_ = ticksRun();
        move_ = -1;
        checkpoint(Report::kWon);
        _exit(0);
    }
    if (!heroObject || heroObject->dead || world.livesLeft < 3) fail();
    if (move_ >= 0) moveKeysAfter();
}

}  // namespace solver
