/*
 * Runs the solver's search round by round: it gathers the reports that the last orders led to,
 * sorts out decisions and wins, picks the worlds that go on and orders their moves. Worlds are
 * known here only by their reports, so every decision or win gathered gets exactly one order
 * through the driver: expand, write or drop. Whatever ends the loop, worlds still without an order
 * are collected in one list and dropped before the driver finishes.
 */
#include "tools/solver/BeamSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "tools/solver/WorldDriver.h"

namespace solver {

namespace {

// Reports in a fixed order, whatever order they arrived in: better score first, then the
// place of the parent and the move.
bool before(const Report& a, const Report& b) {
    // std::sort does not keep equal elements in order, so ties are settled here: of two worlds
    // scoring 900 from parents 0 and 4, the one from parent 0 comes first.
    if (a.score != b.score) return a.score > b.score;
    if (a.parentRank != b.parentRank) return a.parentRank < b.parentRank;
    return a.move < b.move;
}

// Wins in a fixed order: the quickest first.
bool quicker(const Report& a, const Report& b) {
    if (a.ticks != b.ticks) return a.ticks < b.ticks;
    if (a.parentRank != b.parentRank) return a.parentRank < b.parentRank;
    return a.move < b.move;
}

}  // namespace

void searchBeam(WorldDriver& driver, const SearchOptions& options, const std::string& path,
                FieldResult& result) {
    const auto started = std::chrono::steady_clock::now();
    auto note = [&](const std::string& why) {
        std::snprintf(result.note, sizeof result.note, "%s", why.c_str());
    };
    std::string why;
    if (!driver.start(why)) {
        note(why);
        driver.finish();
        return;
    }
    // The first gather waits for the starting world alone; later rounds count the moves they
    // ordered.
    int expected = 1;
    std::vector<Report> waiting;  // worlds that wait for an order when the search ends
    for (int round = 0; round <= options.maxRounds; ++round) {
        result.rounds = round;
        WorldDriver::Round got = driver.gather(expected);
        std::vector<Report> decisions, wins;
        for (const Report& r : got.reports) {
            ++result.worlds;
            result.ticksSimulated += r.ticksSimulated;
            if (r.status == Report::kDecision) decisions.push_back(r);
            if (r.status == Report::kWon) wins.push_back(r);
        }
        // A silent round ends the search even if it brought wins; its worlds go to the final loop
        // to be dropped.
        if (got.silent) {
            note(got.why);
            waiting.insert(waiting.end(), decisions.begin(), decisions.end());
            waiting.insert(waiting.end(), wins.begin(), wins.end());
            break;
        }
        if (!wins.empty()) {
            std::sort(wins.begin(), wins.end(), quicker);
            const Report& best = wins.front();
            result.solved = true;
            result.ticks = best.ticks;
            result.holes = best.holes;
            result.closest = best.closest;
            driver.write(best, path);
            // Starts at 1 because the win at 0 has had its order with write().
            for (size_t i = 1; i < wins.size(); ++i) driver.drop(wins[i]);
            for (const Report& r : decisions) driver.drop(r);
            break;
        }
        if (got.gone && decisions.empty()) {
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
        // A beam of 60 lets 10 worlds share a heroCell; a beam of 6 would give 1, so the minimum
        // of 2 applies.
        const int perCellLimit = std::max(2, options.beamWidth / 6);
        for (const Report& r : decisions) {
            // The hash is inserted last, so only worlds that are kept count as seen; as the list
            // is sorted, the better of two duplicates stays.
            if (static_cast<int>(kept.size()) < options.beamWidth && r.moveCount > 0 &&
                perCell[r.heroCell] < perCellLimit && seen.insert(r.hash).second) {
                ++perCell[r.heroCell];
                kept.push_back(r);
            } else {
                driver.drop(r);
            }
        }
        if (kept.empty()) {
            note("every way was lost");
            break;
        }
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Comes after the test for wins, so a win in the last round still counts. The time is
        // compared once a round, not during one.
        if (round == options.maxRounds || spent > options.maxSeconds) {
            note("no win within the rounds allowed");
            waiting = kept;
            if (!options.bestPath.empty()) {
                driver.write(waiting.front(), options.bestPath);
                // The front world, the best by score, was just written, so it must not be dropped
                // below as well.
                waiting.erase(waiting.begin());
            }
            break;
        }
        if (!driver.renew(round, kept, why)) {
            note(why);
            waiting = kept;
            break;
        }
        // Each move brings one report: two kept worlds with 3 and 5 moves make the next round
        // expect 8. The index passed on is the parent's rank in score order, which later breaks
        // ties.
        expected = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            expected += kept[i].moveCount;
            driver.expand(kept[i], static_cast<int>(i));
        }
    }
    for (const Report& r : waiting) driver.drop(r);
    driver.finish();
}

}  // namespace solver
