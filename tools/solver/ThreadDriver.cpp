/*
 * Runs the search's rounds on worlds held in a table of slots, where a report's slot number is the
 * handle to its world. start() walks the root to its first stop and leaves that report for the
 * next gather(). expand() only queues moves; gather() walks them on the pool, keeps the copies
 * that did not fail and frees the worlds they came from. A world must stay in its slot between its
 * expand() and that gather(), which copies it from there.
 */
#include "tools/solver/ThreadDriver.h"

#include <utility>

#include "tools/solver/WinRecording.h"
#include "tools/solver/WorkerPool.h"
#include "tools/solver/WorldDescription.h"

namespace solver {

namespace {

Report::Status reportStatus(Explorer::Status s) {
    if (s == Explorer::Status::kDecision) return Report::kDecision;
    if (s == Explorer::Status::kWon) return Report::kWon;
    return Report::kFailed;
}

}  // namespace

ThreadDriver::ThreadDriver(std::unique_ptr<SearchWorld> root, WorkerPool& pool, int maxTicks,
                           int ticksPerSecond, const std::atomic<bool>* stop)
    : root_(std::move(root)),
      pool_(pool),
      maxTicks_(maxTicks),
      ticksPerSecond_(ticksPerSecond),
      stop_(stop) {}

ThreadDriver::~ThreadDriver() = default;

// A freed slot is used again before the table grows, so a slot number names its world only until
// that world is dropped.
int ThreadDriver::keep(Kept world) {
    auto kept = std::make_unique<Kept>(std::move(world));
    if (!free_.empty()) {
        const int slot = free_.back();
        free_.pop_back();
        slots_[static_cast<size_t>(slot)] = std::move(kept);
        return slot;
    }
    slots_.push_back(std::move(kept));
    return static_cast<int>(slots_.size()) - 1;
}

bool ThreadDriver::start(std::string& why) {
    if (!root_) {
        why = "the level could not be started";
        return false;
    }
    // Takes the root away, so a second start() returns false. A first world that fails still gives
    // true: its report goes out, but the world is not kept.
    Kept first{std::move(root_), Explorer(maxTicks_)};
    const Explorer::Status s = first.explorer.walk(*first.world);
    Report r = first.explorer.report(*first.world, reportStatus(s));
    if (s != Explorer::Status::kFailed) r.slot = keep(std::move(first));
    early_.push_back(r);
    return true;
}

void ThreadDriver::expand(const Report& report, int rank) {
    if (report.slot < 0 || report.slot >= static_cast<int>(slots_.size())) return;
    Kept* from = slots_[static_cast<size_t>(report.slot)].get();
    if (!from) return;
    for (const int move : from->explorer.offer(*from->world))
        tasks_.push_back({report.slot, move, rank});
}

WorldDriver::Round ThreadDriver::gather(int expected) {
    Round round;
    round.reports = std::move(early_);
    early_.clear();
    std::vector<Task> tasks = std::move(tasks_);
    tasks_.clear();
    // Each task walks its own copy; the copies are kept once the batch is over, on this
    // thread, so that no worker ever changes the table another one reads.
    std::vector<Report> made(tasks.size());
    std::vector<std::unique_ptr<Kept>> walked(tasks.size());
    // Bytes rather than bool, since vector<bool> packs its elements and workers setting neighbours
    // would race; each worker writes only at its own task's index.
    std::vector<char> ran(tasks.size(), 0);
    pool_.run(tasks.size(), [&](size_t i) {
        const Task& t = tasks[i];
        const Kept& from = *slots_[static_cast<size_t>(t.slot)];
        auto next = std::make_unique<Kept>(Kept{from.world->copy(), from.explorer});
        Explorer::Status s = Explorer::Status::kFailed;
        Report r;
        if (next->world) {
            next->explorer.begin(*next->world, t.move, t.rank);
            s = next->explorer.step(*next->world);
            if (s == Explorer::Status::kRunning) s = next->explorer.walk(*next->world);
            r = next->explorer.report(*next->world, reportStatus(s));
        } else {
            r.parentRank = t.rank;
            r.move = t.move;
        }
        if (next->world && s != Explorer::Status::kFailed) walked[i] = std::move(next);
        made[i] = r;
        ran[i] = 1;
    });
    // Goes in task order, so the order of the reports does not depend on which thread finished
    // first. Tasks the stop flag left unrun give no report.
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!ran[i]) continue;
        if (walked[i]) made[i].slot = keep(std::move(*walked[i]));
        round.reports.push_back(made[i]);
    }
    // The worlds expanded have handed on all they had to give.
    for (const Task& t : tasks) {
        // Several tasks can share a slot, as when three moves start from one world. The check puts
        // its number in free_ once; listed twice, it would be handed to two worlds.
        if (t.slot >= 0 && slots_[static_cast<size_t>(t.slot)]) {
            slots_[static_cast<size_t>(t.slot)].reset();
            free_.push_back(t.slot);
        }
    }
    // With 12 expected and 9 made the round is marked gone; silent and why are added only when the
    // stop flag is up.
    if (static_cast<int>(round.reports.size()) < expected) {
        round.gone = true;
        if (stop_ && stop_->load()) {
            round.silent = true;
            round.why = "the search was stopped";
        }
    }
    return round;
}

void ThreadDriver::drop(const Report& report) {
    if (report.slot < 0 || report.slot >= static_cast<int>(slots_.size())) return;
    if (!slots_[static_cast<size_t>(report.slot)]) return;
    slots_[static_cast<size_t>(report.slot)].reset();
    free_.push_back(report.slot);
}

void ThreadDriver::write(const Report& report, const std::string& path) {
    writeError_.clear();
    if (report.slot < 0 || report.slot >= static_cast<int>(slots_.size()) ||
        !slots_[static_cast<size_t>(report.slot)]) {
        writeError_ = "no such world";
        return;
    }
    const Kept& k = *slots_[static_cast<size_t>(report.slot)];
    Recording game = k.world->recording();
    if (k.explorer.wonAtTick() >= 0)
        closeWin(game, k.explorer.wonAtTick(), ticksPerSecond_);
    else
        closeHandOn(game, k.world->ticks(), k.explorer.holes(), k.explorer.closest(),
                    describeWorld(*k.world));
    game.write(path, writeError_);
    // The slot is given up even when the file could not be written, so a caller cannot try the
    // same world again.
    drop(report);
}

void ThreadDriver::finish() {
    tasks_.clear();
    early_.clear();
    slots_.clear();
    // Has to empty together with slots_: a number left here would send the next keep() past the
    // end of the table.
    free_.clear();
}

}  // namespace solver
