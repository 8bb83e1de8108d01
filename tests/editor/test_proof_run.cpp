// Proofs in the background: the solver's lines read into figures, a small pack proven with
// its recordings naming the pack, and a cancelled proof leaving no process and no folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/Recording.h"
#include "editor/ProofRun.h"
#include "engine/DataPath.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// One FieldProof is reused for all the lines, so parsing the second one must overwrite what the
// first left, won above all. Skills count from 0: Expert is 1 and Master 2. Figures padded with
// blanks, such as "  898 worlds", have to read as plain numbers.
TEST(ProofRun, ReadsTheSolversLines) {
    FieldProof p;
    ASSERT_TRUE(ProofRun::parseSolverLine(
        "level  2 Expert won in  1310 ticks,  4 holes, closest  28 px;    898 worlds,   "
        "120000 ticks searched,  12 rounds,   1.3 s -> /tmp/out/02-two-poles-expert.txt",
        p));
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.skill, 1);
    EXPECT_EQ(p.ticks, 1310);
    EXPECT_EQ(p.worlds, 898);
    EXPECT_DOUBLE_EQ(p.seconds, 1.3);
    EXPECT_EQ(p.recording, "/tmp/out/02-two-poles-expert.txt");

    // A lost field has its figures in brackets, and the text between the colon and the bracket
    // becomes the note.
    ASSERT_TRUE(ProofRun::parseSolverLine(
        "level 11 Master NOT SOLVED: every way was lost (20245 worlds, 31 rounds, 50.3 s)", p));
    EXPECT_FALSE(p.won);
    EXPECT_EQ(p.level, 11);
    EXPECT_EQ(p.skill, 2);
    EXPECT_EQ(p.note, "every way was lost");
    EXPECT_EQ(p.worlds, 20245);
    EXPECT_DOUBLE_EQ(p.seconds, 50.3);

    // The solver's closing summary and a line with an unknown skill word are both turned down.
    EXPECT_FALSE(ProofRun::parseSolverLine("solver: 1 field(s) not solved", p));
    EXPECT_FALSE(ProofRun::parseSolverLine("level 1 Grand won in 5 ticks", p));
}

struct ProofFixture : ::testing::Test {
    fs::path out = fs::temp_directory_path() / ("grubler_proof_" + std::to_string(::getpid()));
    std::string levelText;
    void SetUp() override {
        // The data directory is shared by the whole process, so TearDown sets it again for the
        // tests that follow.
        setDataDirectory(GRUBLER_BUILD_DIR);
        std::ifstream in(std::string(GRUBLER_SOURCE_DIR) + "/assets/levels/01-first-dig.txt");
        std::stringstream text;
        text << in.rdbuf();
        levelText = text.str();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out, ec);
        setDataDirectory("");
    }
};

TEST_F(ProofFixture, AFieldProvenLeavesItsRecordingNamingThePack) {
    ProofRun run;
    std::string error;
    // The pair {1, 0} asks for level 1 at skill 0, which is why the recording's name ends in
    // "-novice".
    ASSERT_TRUE(run.start(levelText, "first", {"01-first-dig"}, {{1, 0}}, out.string(), 2, error))
        << error;
    while (run.poll()) run.wait(200);
    ASSERT_EQ(run.results().size(), 1u);
    const FieldProof& p = run.results()[0];
    ASSERT_TRUE(p.won) << p.note;
    EXPECT_EQ(p.recording, (out / "01-first-dig-novice.txt").string());
    Recording r;
    ASSERT_TRUE(r.read(p.recording, error)) << error;
    EXPECT_EQ(r.packName, "first");
    // The hash ties the recording to the exact level text that was proven, not just to the pack's
    // name.
    EXPECT_EQ(r.packHash, levelTextHash(levelText));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(ProofFixture, ACancelledProofEndsEveryProcessAndLeavesNoScratchFolder) {
    // A red monster on two floors can never die: the search would go on to its limit.
    std::string hopeless = levelText;
    // Every '1' in the text is replaced, so no monster of that kind is left to win with.
    for (char& c : hopeless)
        if (c == '1') c = '3';
    ProofRun run;
    std::string error;
    ASSERT_TRUE(run.start(hopeless, "red", {"01-red"}, {{1, 0}}, out.string(), 2, error)) << error;
    // Taken before cancel() so that the same path can be checked once the run is over.
    const std::string scratch = run.scratchFolder();
    EXPECT_TRUE(fs::is_directory(scratch));
    // Gives the search time to get going. The poll() below confirms that it is still at work, so
    // cancel() meets a live run.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(run.poll());
    const auto started = std::chrono::steady_clock::now();
    run.cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(run.cancelled());
    // Nothing waits between cancel() and these checks, so the run must be over and its folder gone
    // by the time cancel() returns.
    EXPECT_FALSE(run.poll());
    EXPECT_FALSE(fs::exists(scratch));
    // No process of this test's is left but the test itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    size_t children = 0;
    // Each process has a stat line that begins with pid, name, state and parent pid. An ended
    // child nobody has waited for is still listed here, so it counts too. Entries without such a
    // line fail the read and are skipped.
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string pid, name, state;
        long ppid = 0;
        if (stat >> pid >> name >> state >> ppid && ppid == ::getpid()) ++children;
    }
    EXPECT_EQ(children, 0u);
}

}  // namespace
