// The search in one process, on copies of the game's world in memory walked by several
// threads: it finds the game the forking search found, the game it finds wins when the real
// game plays it, and a search asked to stop ends with its threads gone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "shell/HeadlessReplay.h"
#include "tests/support/ScratchFolder.h"
#include "tools/solver/InProcessSearch.h"
#include "tools/solver/Search.h"

namespace fs = std::filesystem;

namespace {

bool gameDataBuilt() {
    return fs::exists(fs::path(GRUBLER_BUILD_DIR) / "Params.dat");
}

size_t threadCount() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/task")) {
        (void)e;
        ++n;
    }
    return n;
}

struct InProcessSolver : ::testing::Test {
    void SetUp() override {
        if (!gameDataBuilt()) GTEST_SKIP() << "the game data is not built";
        setDataDirectory(GRUBLER_BUILD_DIR "/");
    }
    void TearDown() override { setDataDirectory(""); }
};

}  // namespace

TEST_F(InProcessSolver, FindsTheForkingSearchsGameAndTheGameWinsIt) {
    const testsupport::ScratchFolder scratch("grubler_solver_in_process");
    const fs::path path = fs::path(scratch) / "level-01-novice.txt";
    solver::SearchOptions options;
    options.maxSeconds = 60;
    options.threads = 4;
    const solver::FieldResult found = solver::solveFieldInProcess(1, 0, 1, path.string(), options);
    ASSERT_TRUE(found.solved) << found.note;
    EXPECT_GT(found.worlds, 1);

    Recording game;
    std::string error;
    ASSERT_TRUE(game.read(path.string(), error)) << error;
    const HeadlessReplayResult replay = playRecordingHeadless(game);
    ASSERT_TRUE(replay.ran) << replay.error;
    EXPECT_TRUE(replay.outcome.won);
    EXPECT_EQ(replay.outcome.level, 2);

    // The same game, key for key, as the one stored, which a world per process found.
    Recording stored;
    ASSERT_TRUE(stored.read(GRUBLER_SOURCE_DIR "/assets/solutions/01-first-dig-novice.txt", error))
        << error;
    ASSERT_EQ(game.keys.size(), stored.keys.size());
    for (size_t i = 0; i < game.keys.size(); ++i) {
        EXPECT_EQ(game.keys[i].tick, stored.keys[i].tick) << i;
        EXPECT_EQ(game.keys[i].down, stored.keys[i].down) << i;
        EXPECT_EQ(game.keys[i].code, stored.keys[i].code) << i;
    }
    EXPECT_EQ(game.closeTick, stored.closeTick);
}

TEST_F(InProcessSolver, AStoppedSearchEndsAndLeavesNoThreadRunning) {
    const testsupport::ScratchFolder scratch("grubler_solver_in_process_stop");
    const size_t threadsBefore = threadCount();
    std::atomic<bool> stop{false};
    solver::FieldResult result;
    std::thread search([&] {
        solver::SearchOptions options;
        options.threads = 4;
        // A long field, searched far longer than the test lasts.
        result = solver::solveFieldInProcess(18, 2, 1, (fs::path(scratch) / "w.txt").string(),
                                             options, &stop);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    search.join();
    EXPECT_FALSE(result.solved);
    EXPECT_STREQ(result.note, "the search was stopped");
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_FALSE(fs::exists(fs::path(scratch) / "w.txt"));
}
