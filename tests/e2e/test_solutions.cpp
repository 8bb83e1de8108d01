// The proof that every shipped field can be won: each stored solution in assets/solutions/
// replays on the headless desktop to a won level with the outcome it names. And the solver
// that makes them finds the same solution every time it runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/Recording.h"
#include "engine/DataPath.h"
#include "shell/HeadlessReplay.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Solutions come from the source tree, while Params.dat and the solver come from the build tree.
const fs::path kSolutions = fs::path(GRUBLER_SOURCE_DIR) / "assets/solutions";

// The game a replay played, written in the newest version of the text and read back, plays
// again to the same end at the same tick, and is itself the game it plays.
void expectTheNewestVersionPlaysTheSame(const HeadlessReplayResult& old) {
    ASSERT_TRUE(old.ran);
    const std::string text = old.played.text();
    Recording converted;
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(converted.parse(in, error)) << error << "\n" << text;
    EXPECT_EQ(converted.version, Recording::kNewestVersion);
    const HeadlessReplayResult again = playRecordingHeadless(converted);
    ASSERT_TRUE(again.ran) << again.error;
    EXPECT_EQ(again.outcome, old.outcome) << text;
    EXPECT_EQ(again.ticks, old.ticks);
    EXPECT_EQ(again.played.text(), text);
}

class StoredSolution : public ::testing::TestWithParam<std::string> {};
// With no solution files the suite has no instances, which googletest reports as a failure unless
// it is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoredSolution);

TEST_P(StoredSolution, WinsItsField) {
    if (!fs::exists(fs::path(GRUBLER_BUILD_DIR) / "Params.dat"))
        GTEST_SKIP() << "the game data is not built";
    Recording r;
    std::string error;
    ASSERT_TRUE(r.read((kSolutions / GetParam()).string(), error)) << error;
    ASSERT_TRUE(r.hasExpect) << "a solution names the outcome it reaches";
    // state.dat is only read: a replay saves nothing.
    setDataDirectory(GRUBLER_BUILD_DIR "/");
    const HeadlessReplayResult result = playRecordingHeadless(r);
    ASSERT_TRUE(result.ran) << result.error;
    EXPECT_TRUE(result.outcome.won) << "level " << r.level << " is not won";
    EXPECT_EQ(result.outcome, r.expect);
    expectTheNewestVersionPlaysTheSame(result);
    setDataDirectory("");
}

// The recorded games of the tests, in the older versions of the text, play to the same end in
// the newest.
TEST(OlderRecordings, PlayToTheSameEndInTheNewestVersion) {
    if (!fs::exists(fs::path(GRUBLER_BUILD_DIR) / "Params.dat"))
        GTEST_SKIP() << "the game data is not built";
    setDataDirectory(GRUBLER_BUILD_DIR "/");
    for (const char* folder : {"tests/e2e/replays", "tests/shell/recordings"})
        for (const auto& entry : fs::directory_iterator(fs::path(GRUBLER_SOURCE_DIR) / folder)) {
            SCOPED_TRACE(entry.path().string());
            Recording r;
            std::string error;
            ASSERT_TRUE(r.read(entry.path().string(), error)) << error;
            EXPECT_LT(r.version, Recording::kNewestVersion) << "kept in an older version";
            const HeadlessReplayResult result = playRecordingHeadless(r);
            ASSERT_TRUE(result.ran) << result.error;
            ASSERT_TRUE(r.hasExpect) << "a kept recording names its end";
            EXPECT_EQ(result.outcome.level, r.expect.level);
            EXPECT_EQ(result.outcome.score, r.expect.score);
            EXPECT_EQ(result.outcome.lives, r.expect.lives);
            expectTheNewestVersionPlaysTheSame(result);
        }
    setDataDirectory("");
}

std::vector<std::string> solutionFiles() {
    std::vector<std::string> names;
    // directory_iterator throws on a missing directory, so a missing one gives an empty list
    // instead.
    if (fs::exists(kSolutions))
        for (const auto& entry : fs::directory_iterator(kSolutions))
            if (entry.path().extension() == ".txt")
                names.push_back(entry.path().filename().string());
    // The iterator promises no order; sorting gives the tests the same order on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Shipped, StoredSolution, ::testing::ValuesIn(solutionFiles()),
                         [](const auto& info) {
                             // Drops ".txt" and replaces what googletest forbids in names:
                             // "level-01-novice.txt" becomes level_01_novice. Two files that
                             // differ only in punctuation would get the same name, which
                             // googletest refuses.
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// A file that cannot be opened reads as an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The solver of this build, or nothing when it or the game data is not built.
fs::path builtSolver() {
    const fs::path solver = fs::path(GRUBLER_BUILD_DIR) / "tools/solver";
    if (!fs::exists(solver) || !fs::exists(fs::path(GRUBLER_BUILD_DIR) / "Params.dat")) return {};
    return solver;
}

TEST(Solver, TwoSearchesOfOneFieldFindTheSameGame) {
    const fs::path solver = builtSolver();
    if (solver.empty()) GTEST_SKIP() << "the solver or the game data is not built";
    const testsupport::ScratchFolder scratch("grubler_solver");
    const fs::path& dir = scratch;
    std::string found[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = dir / std::to_string(run);
        // The first field takes the solver well under a second: a search that has not found
        // it in twenty is broken, and gives up instead of taking its usual five minutes.
        const std::string command = solver.string() + " --jobs 2 --time 20 --out " + out.string() +
                                    " 1 novice > " + (dir / "log").string() + " 2>&1";
        fs::create_directories(out);
        ASSERT_EQ(std::system(command.c_str()), 0) << readText(dir / "log");
        found[run] = readText(out / "level-01-novice.txt");
        ASSERT_FALSE(found[run].empty());
    }
    EXPECT_EQ(found[0], found[1]);
}

// The worlds of searches run with this seed: processes "solver --world DATA LEVEL SKILL SEED ...".
int worldsSeeded(const std::string& seed) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::vector<std::string> args;
        // The kernel ends each argument with a zero byte. Entries that are no process, or whose
        // process has just gone, yield no arguments and count as nothing.
        for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
        // The size test guards args[5], the seed. The solver itself has "--jobs" as args[1], so it
        // is not counted as a world.
        count += args.size() > 5 && args[1] == "--world" && args[5] == seed;
    }
    return count;
}

// A solver stopped in the middle of a search with a process per world leaves no world of it
// running.
TEST(Solver, StoppingTheSolverEndsEveryWorldOfItsSearch) {
    const fs::path solver = builtSolver();
    if (solver.empty()) GTEST_SKIP() << "the solver or the game data is not built";
    const testsupport::ScratchFolder scratch("grubler_solver_stop");
    const fs::path& out = scratch;
    const std::string seed = std::to_string(700000 + ::getpid() % 100000);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(solver.c_str(), "solver", "--fork", "--jobs", "2", "--seed", seed.c_str(), "--out",
              out.c_str(), "18", "master", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    using namespace std::chrono_literals;
    for (int i = 0; i < 200 && worldsSeeded(seed) < 2; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_GE(worldsSeeded(seed), 2) << "the search never started its worlds";
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    for (int i = 0; i < 300 && worldsSeeded(seed) > 0; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(worldsSeeded(seed), 0) << "worlds of the stopped search still run";
}

}  // namespace
