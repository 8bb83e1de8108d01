// The search strategy over worlds it never sees: which worlds of a round go on (the best by
// score, one per duplicate-state key, a few per hero cell, within the beam's width), which
// win is written, and that every world it was given is expanded, written or dropped, so that
// no driver is left holding a world when the search ends.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/solver/BeamSearch.h"
#include "tools/solver/WorldDriver.h"

namespace {

using solver::Report;

// A made-up field: the worlds that each world's moves lead to, by the world's slot.
class FakeDriver : public solver::WorldDriver {
  public:
    std::map<int, std::vector<Report>> children;  // slot -> what its moves reach
    Report first;
    std::vector<std::pair<int, int>> expanded;  // (slot, rank)
    std::set<int> dropped;
    std::vector<std::pair<int, std::string>> written;
    std::set<int> handedOut;  // every slot reported to the search
    bool finished = false;

    bool start(std::string&) override {
        queue_.push_back(first);
        return true;
    }
    void expand(const Report& r, int rank) override {
        expanded.push_back({r.slot, rank});
        for (Report c : children[r.slot]) {
            c.parentRank = rank;
            queue_.push_back(c);
        }
    }
    Round gather(int expected) override {
        Round round;
        round.reports = queue_;
        queue_.clear();
        round.gone = static_cast<int>(round.reports.size()) < expected;
        for (const Report& r : round.reports)
            if (r.slot >= 0) handedOut.insert(r.slot);
        return round;
    }
    void drop(const Report& r) override { EXPECT_TRUE(dropped.insert(r.slot).second) << r.slot; }
    void write(const Report& r, const std::string& path) override {
        written.push_back({r.slot, path});
    }
    void finish() override { finished = true; }

    // Every world handed out was expanded, written or dropped, once.
    void expectNothingLeft() const {
        std::multiset<int> settled(dropped.begin(), dropped.end());
        for (const auto& [slot, rank] : expanded) settled.insert(slot);
        for (const auto& [slot, path] : written) settled.insert(slot);
        for (const int slot : handedOut) EXPECT_EQ(settled.count(slot), 1u) << "world " << slot;
        EXPECT_TRUE(finished);
    }

  private:
    std::vector<Report> queue_;
};

Report decision(int slot, int64_t score, uint64_t key, int move, int cell = 0) {
    Report r;
    r.status = Report::kDecision;
    r.slot = slot;
    r.score = score;
    r.hash = key;
    r.move = move;
    r.moveCount = 2;
    r.heroCell = cell == 0 ? slot : cell;
    return r;
}

Report won(int slot, int ticks, int move) {
    Report r;
    r.status = Report::kWon;
    r.slot = slot;
    r.ticks = ticks;
    r.move = move;
    return r;
}

Report failed(int move) {
    Report r;
    r.status = Report::kFailed;
    r.move = move;
    return r;
}

}  // namespace

TEST(SolverBeam, KeepsTheBestDistinctWorldsAndWritesTheQuickestWin) {
    FakeDriver d;
    d.first = decision(1, 0, 100, -1);
    d.first.moveCount = 5;
    // Slot 3 repeats slot 2's state with a lower score; slot 5 is the worst; slot 6 fails.
    d.children[1] = {decision(2, 50, 200, 0), decision(3, 40, 200, 1), decision(4, 30, 400, 2),
                     decision(5, 10, 500, 3), failed(4)};
    d.children[2] = {won(7, 1200, 0), decision(8, 90, 800, 1)};
    d.children[4] = {won(9, 900, 0), failed(1)};
    solver::SearchOptions options;
    options.beamWidth = 2;
    solver::FieldResult result;
    solver::searchBeam(d, options, "win.txt", result);

    EXPECT_TRUE(result.solved);
    EXPECT_EQ(result.ticks, 900);
    EXPECT_EQ(result.rounds, 2);
    EXPECT_EQ(result.worlds, 1 + 5 + 4);
    ASSERT_EQ(d.expanded.size(), 3u);
    EXPECT_EQ(d.expanded[1], std::make_pair(2, 0));  // the best first
    EXPECT_EQ(d.expanded[2], std::make_pair(4, 1));  // the repeat of 2 made way for it
    ASSERT_EQ(d.written.size(), 1u);
    EXPECT_EQ(d.written[0], std::make_pair(9, std::string("win.txt")));
    EXPECT_TRUE(d.dropped.count(3) && d.dropped.count(5) && d.dropped.count(7) &&
                d.dropped.count(8));
    d.expectNothingLeft();
}

TEST(SolverBeam, KeepsFewWorldsWithTheHeroInOnePlace) {
    FakeDriver d;
    d.first = decision(1, 0, 100, -1);
    d.first.moveCount = 4;
    // Three worlds with the hero on one cell, and a poorer one elsewhere: two of a cell at
    // most (in a beam narrower than twelve).
    d.children[1] = {decision(2, 50, 2, 0, 77), decision(3, 40, 3, 1, 77),
                     decision(4, 30, 4, 2, 77), decision(5, 10, 5, 3, 88)};
    solver::SearchOptions options;
    options.beamWidth = 4;
    options.maxRounds = 1;
    options.bestPath = "best.txt";
    solver::FieldResult result;
    solver::searchBeam(d, options, "win.txt", result);

    EXPECT_FALSE(result.solved);
    EXPECT_STREQ(result.note, "no win within the rounds allowed");
    EXPECT_TRUE(d.dropped.count(4));
    // At the round limit the best world kept is written as the best, the others dropped.
    ASSERT_EQ(d.written.size(), 1u);
    EXPECT_EQ(d.written[0], std::make_pair(2, std::string("best.txt")));
    EXPECT_TRUE(d.dropped.count(3) && d.dropped.count(5));
    d.expectNothingLeft();
}

TEST(SolverBeam, EndsWhenEveryWayIsLostOrTheWorldsAreSilent) {
    {
        FakeDriver d;
        d.first = decision(1, 0, 100, -1);
        d.children[1] = {failed(0), failed(1)};
        solver::FieldResult result;
        solver::searchBeam(d, solver::SearchOptions{}, "win.txt", result);
        EXPECT_FALSE(result.solved);
        EXPECT_STREQ(result.note, "every way was lost");
        EXPECT_TRUE(d.written.empty());
        d.expectNothingLeft();
    }
    {
        // A driver cut short (the search was stopped) hands back what it has; the search
        // drops it and ends.
        struct Stopped : FakeDriver {
            Round gather(int expected) override {
                Round r = FakeDriver::gather(expected);
                if (!expanded.empty()) {
                    r.silent = true;
                    r.why = "the search was stopped";
                }
                return r;
            }
        } d;
        d.first = decision(1, 0, 100, -1);
        d.children[1] = {decision(2, 50, 200, 0)};
        solver::FieldResult result;
        solver::searchBeam(d, solver::SearchOptions{}, "win.txt", result);
        EXPECT_STREQ(result.note, "the search was stopped");
        EXPECT_TRUE(d.dropped.count(2));
        d.expectNothingLeft();
    }
}
