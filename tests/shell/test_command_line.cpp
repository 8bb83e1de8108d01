// The command line: the options a player types, and what the real program answers to them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "shell/CommandLine.h"

namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAndMistakes) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        bool fullscreen;
        std::string dataDir;
        std::string error;
    };
    const Case cases[] = {
        {{}, Action::play, false, "", ""},
        {{"--fullscreen"}, Action::play, true, "", ""},
        {{"--fullscreen", "--windowed"}, Action::play, false, "", ""},
        {{"--windowed", "--fullscreen"}, Action::play, true, "", ""},
        {{"--data-dir", "levels"}, Action::play, false, "levels", ""},
        {{"--data-dir=/srv/g", "--fullscreen"}, Action::play, true, "/srv/g", ""},
        {{"--help"}, Action::help, false, "", ""},
        {{"--version"}, Action::version, false, "", ""},
        {{"--version", "--help"}, Action::help, false, "", ""},
        {{"--help", "--version"}, Action::help, false, "", ""},
        {{"-h"}, Action::help, false, "", ""},
        {{"-V"}, Action::version, false, "", ""},
        {{"-Vh"}, Action::help, false, "", ""},
        {{"--full"}, Action::play, true, "", ""},
        {{"--data", "d"}, Action::play, false, "d", ""},
        {{"--"}, Action::play, false, "", ""},
        {{"--fullscreen", "--", "--help"},
         Action::usageError,
         true,
         "",
         "unexpected argument '--help'"},
        {{"--bogus"}, Action::usageError, false, "", "unrecognized option '--bogus'"},
        {{"--bogus=1"}, Action::usageError, false, "", "unrecognized option '--bogus'"},
        {{"--d"}, Action::usageError, false, "", "option '--d' is ambiguous"},
        {{"-x"}, Action::usageError, false, "", "invalid option -- 'x'"},
        {{"-hx"}, Action::usageError, false, "", "invalid option -- 'x'"},
        {{"level3"}, Action::usageError, false, "", "unexpected argument 'level3'"},
        {{"--data-dir"}, Action::usageError, false, "", "option '--data-dir' requires an argument"},
        {{"--data-dir="},
         Action::usageError,
         false,
         "",
         "option '--data-dir' requires an argument"},
        {{"--help=yes"},
         Action::usageError,
         false,
         "",
         "option '--help' doesn't allow an argument"},
        {{"--record", "a", "--replay", "b"},
         Action::usageError,
         false,
         "",
         "--record and --replay cannot be used together"},
        {{"--fullscreen", "--bogus", "--help"},
         Action::usageError,
         true,
         "",
         "unrecognized option '--bogus'"},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& a : c.args) what += a + " ";
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(parseCommandLine(c.args).action, line.action) << what << "read twice";
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(line.dataDir, c.dataDir) << what;
        EXPECT_EQ(line.error, c.error) << what;
    }
}

TEST(CommandLineTest, LevelPacksAndTheEditor) {
    CommandLine line = parseCommandLine({"--levels", "mines"});
    EXPECT_EQ(line.action, CommandLine::Action::play);
    EXPECT_EQ(line.levelsPack, "mines");
    EXPECT_FALSE(line.edit);
    line = parseCommandLine({"--edit", "mines"});
    EXPECT_TRUE(line.edit);
    EXPECT_EQ(line.editPack, "mines");
    line = parseCommandLine({"--edit"});
    EXPECT_TRUE(line.edit);
    EXPECT_EQ(line.editPack, "");
    EXPECT_EQ(parseCommandLine({"--edit", "a", "b"}).error, "unexpected argument 'b'");
    EXPECT_EQ(parseCommandLine({"mines"}).error, "unexpected argument 'mines'");
    EXPECT_EQ(parseCommandLine({"--edit", "--replay", "x.txt"}).error,
              "--edit cannot be used with --record, --replay or --demo");
}

TEST(CommandLineTest, UsageListsEveryOption) {
    const std::string usage = usageText();
    EXPECT_EQ(usage.rfind("Usage: grubler", 0), 0u) << usage;
    for (const CommandLineOption& o : commandLineOptions())
        EXPECT_NE(usage.find(o.name), std::string::npos) << o.name;
    EXPECT_NE(usage.find("--data-dir=DIR"), std::string::npos);
    EXPECT_NE(usage.find("  -h, --help "), std::string::npos) << usage;
    EXPECT_NE(usage.find("  -V, --version "), std::string::npos) << usage;
}

// What `cmd` writes on the stream not sent to /dev/null, and its exit code.
struct Answer {
    std::string text;
    int code = -1;
};
Answer run(const std::string& cmd) {
    Answer r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.text.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The real program answers before it opens any window: no display is needed.
TEST(CommandLineTest, TheProgramsAnswersAndExitCodes) {
    const std::string game = std::string("env -u DISPLAY ") + GRUBLER_BUILD_DIR + "/grubler";
    Answer help = run(game + " --help 2>/dev/null");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.text, usageText());
    EXPECT_EQ(run(game + " -h 2>/dev/null").text, usageText());
    Answer version = run(game + " --version 2>/dev/null");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.text, versionText());
    EXPECT_NE(version.text.find(GRUBLER_EXPECTED_VERSION), std::string::npos) << version.text;
    Answer quiet = run(game + " --version 2>&1 >/dev/null");
    EXPECT_EQ(quiet.text, "") << "nothing on standard error";

    Answer bogus = run(game + " --bogus 2>&1 >/dev/null");
    EXPECT_EQ(bogus.code, 2);
    EXPECT_EQ(bogus.text, "grubler: unrecognized option '--bogus'\nTry 'grubler --help'.\n");
    EXPECT_EQ(run(game + " --bogus 2>/dev/null").text, "") << "nothing on standard output";

    Answer noDir = run(game + " --data-dir /nonexistent/grubler 2>&1 >/dev/null");
    EXPECT_EQ(noDir.code, 2);
    EXPECT_NE(noDir.text.find("'/nonexistent/grubler' is not a folder"), std::string::npos)
        << noDir.text;
}

}  // namespace
