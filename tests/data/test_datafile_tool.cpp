// The datafile tool as the content build and a maintainer use it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataFile.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test works in a fresh temporary directory and reaches the tool only through run(), so its
// exit code, standard output and standard error can be checked apart.
class DataFileTool : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(tool)) << "build the datafile tool first: " << tool;
        std::string pattern = (fs::temp_directory_path() / "grubler-tool-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string,
        // and dir can take the path only after the call succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool with the arguments; its output lands in out and err.
    int run(const std::string& args) {
        const std::string command = tool.string() + " " + args + " >" + (dir / "out").string() +
                                    " 2>" + (dir / "err").string();
        const int status = std::system(command.c_str());
        out = slurp(dir / "out");
        err = slurp(dir / "err");
        // std::system returns a wait status, not the exit code. An abnormal end becomes -1, which
        // no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string path(const char* name) const { return (dir / name).string(); }

    const fs::path tool = fs::path(GRUBLER_BUILD_DIR) / "tools" / "datafile";
    fs::path dir;
    std::string out, err;
};

TEST_F(DataFileTool, PacksTheSameTextToTheSameBytesThatTheGameReads) {
    // The explicit length keeps the zero byte and what follows it: 10 + 4 + 1 + 5 = 20 bytes. A
    // plain literal would stop after the second line.
    const std::string text("{ a = 1 }\n:::\n\0zero\n", 20);
    std::ofstream(path("in.txt"), std::ios::binary) << text;
    ASSERT_EQ(run("pack " + path("in.txt") + " " + path("one.dat")), 0) << err;
    ASSERT_EQ(run("pack " + path("in.txt") + " " + path("two.dat")), 0) << err;
    EXPECT_EQ(slurp(path("one.dat")), slurp(path("two.dat")));

    std::string back;
    EXPECT_TRUE(readDataFile(path("one.dat"), back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(run("unpack " + path("one.dat")), 0);
    EXPECT_EQ(out, text);
    EXPECT_EQ(run("check " + path("one.dat")), 0);
}

// The seed may stand before or after the file names. It changes the packed bytes but must not
// change what unpack gives back.
TEST_F(DataFileTool, SeedChoosesTheFillerOfAWholeBlockText) {
    std::ofstream(path("in.txt"), std::ios::binary) << "8 bytes!";
    ASSERT_EQ(run("pack --seed 1 " + path("in.txt") + " " + path("a.dat")), 0);
    ASSERT_EQ(run("pack " + path("in.txt") + " " + path("b.dat") + " --seed 2"), 0);
    EXPECT_NE(slurp(path("a.dat")), slurp(path("b.dat")));
    EXPECT_EQ(run("unpack " + path("b.dat")), 0);
    EXPECT_EQ(out, "8 bytes!");
}

TEST_F(DataFileTool, RefusesBadFilesWithTheReason) {
    writeDataFile(path("good.dat"), "0123456789abcdef");
    std::string damaged = slurp(path("good.dat"));
    // One flipped bit keeps the length, so this file must be refused by its check, while the two
    // bytes of short.dat are refused for another reason.
    damaged[2] ^= 0x04;
    std::ofstream(path("damaged.dat"), std::ios::binary) << damaged;
    std::ofstream(path("short.dat"), std::ios::binary) << "ab";

    // Exit code 1 stands for a file that cannot be used, 2 for a command line the tool does not
    // accept.
    const struct {
        std::string args;
        int exit;
        const char* reason;
    } cases[] = {
        {"unpack " + path("damaged.dat"), 1, "fails its check"},
        {"check " + path("damaged.dat"), 1, "fails its check"},
        {"unpack " + path("short.dat"), 1, "is not a data file"},
        {"check " + path("missing.dat"), 1, "cannot be opened"},
        {"pack " + path("missing.txt") + " " + path("x.dat"), 1, "cannot be opened"},
        {"pack " + path("good.dat") + " " + path("no/folder.dat"), 1, "cannot be written"},
        {"unpack", 2, "usage:"},
        {"pack --seed x a b", 2, "usage:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.exit) << c.args;
        // A refused unpack must print none of the text; the reason goes to standard error.
        EXPECT_EQ(out, "") << c.args;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.args << ": " << err;
    }
}

}  // namespace
