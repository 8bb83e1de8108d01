// The command line: the options a player types, and what the real program answers to them.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "shell/CommandLine.h"

namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAndMistakes) {
    // The fields are in the order the rows below fill them. An error of "" means the line was
    // accepted; the other fields are checked even in rows that end in a usage error.
    struct Case {
        std::vector<std::string> args;
        Action action;
        bool fullscreen;
        std::string dataDir;
        std::string error;
    };
    // The rows pin how options combine. The later of --fullscreen and --windowed wins, while help
    // beats version in either order, also bundled as -Vh. A beginning that fits one option stands
    // for it, so --full means --fullscreen, but --d fits more than one and is refused. A mistake
    // beats a help request before it (-hx) or after it (--bogus --help), and what was read before
    // the mistake stays set, which is why those rows can expect fullscreen true. An empty value
    // after "=" counts as no value.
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
        // The arguments joined by blanks label each failure, since all rows share the same
        // expectations.
        std::string what;
        for (const auto& a : c.args) what += a + " ";
        const CommandLine line = parseCommandLine(c.args);
        // Parsing the same arguments again must give the same action, so no reading position or
        // other state may carry over from one call to the next.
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
    // The whole result is assigned anew, so the empty editPack below comes from this parse and not
    // from the "mines" of the one before. The pack name after --edit is optional.
    line = parseCommandLine({"--edit"});
    EXPECT_TRUE(line.edit);
    EXPECT_EQ(line.editPack, "");
    // --edit takes at most one name: "a" is the pack and "b" is left over. A bare name without
    // --edit or --levels is refused as well.
    EXPECT_EQ(parseCommandLine({"--edit", "a", "b"}).error, "unexpected argument 'b'");
    EXPECT_EQ(parseCommandLine({"mines"}).error, "unexpected argument 'mines'");
    // --replay straight after --edit is read as an option and not as the pack's name; otherwise
    // the clash would go unnoticed.
    EXPECT_EQ(parseCommandLine({"--edit", "--replay", "x.txt"}).error,
              "--edit cannot be used with --record, --replay or --demo");
}

TEST(CommandLineTest, UsageListsEveryOption) {
    const std::string usage = usageText();
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // text starts with these words.
    EXPECT_EQ(usage.rfind("Usage: grubler", 0), 0u) << usage;
    for (const CommandLineOption& o : commandLineOptions())
        EXPECT_NE(usage.find(o.name), std::string::npos) << o.name;
    EXPECT_NE(usage.find("--data-dir=DIR"), std::string::npos);
    // The blanks on both sides belong to the check: they pin the indent, and that the long name
    // ends there with no "=VALUE" after it.
    EXPECT_NE(usage.find("  -h, --help "), std::string::npos) << usage;
    EXPECT_NE(usage.find("  -V, --version "), std::string::npos) << usage;
}

// The manual page tells of every option the game takes, in both forms where it has two.
TEST(CommandLineTest, TheManualPageTellsOfEveryOption) {
    std::ifstream in(std::string(GRUBLER_SOURCE_DIR) + "/desktop/grubler.6.in");
    ASSERT_TRUE(in) << "no desktop/grubler.6.in";
    std::stringstream page;
    page << in.rdbuf();
    // groff writes a dash as "\-".
    auto roff = [](const std::string& text) {
        // Each dash is escaped and other characters are copied, so "-h" becomes "\-h", the form
        // searched for in the page source.
        std::string out;
        for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    for (const CommandLineOption& o : commandLineOptions()) {
        EXPECT_NE(page.str().find(roff(o.name)), std::string::npos) << o.name;
        // A zero shortName marks an option with a long form only; there is no second form to look
        // for.
        if (o.shortName) {
            EXPECT_NE(page.str().find(roff(std::string("-") + o.shortName)), std::string::npos)
                << o.name;
        }
    }
}

// What `cmd` writes on the stream not sent to /dev/null, and its exit code.
struct Answer {
    std::string text;
    // Stays -1 when the command could not be started or did not exit by itself, so it can't be
    // mistaken for a real exit code.
    int code = -1;
};
Answer run(const std::string& cmd) {
    Answer r;
    // popen hands the command to a shell, which is what makes the redirections in `cmd` work. Only
    // what still reaches standard output arrives in the pipe.
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.text.append(buf, n);
    // The pipe is read to its end before this. Closing it earlier could cut the program off in the
    // middle of writing and change its exit status.
    const int status = ::pclose(p);
    // pclose returns a wait status, not the exit code. A program ended by a signal has no exit
    // code and gives -1, which fails the checks for 0 and 2.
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
    // The comparison with versionText() would hold even if both gave the same wrong number, so the
    // number is also checked against the one the build passes in.
    EXPECT_NE(version.text.find(GRUBLER_EXPECTED_VERSION), std::string::npos) << version.text;
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output is sent away. The other way round both would end in /dev/null.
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

// --record writes only a regular file of its own: anything else at the name is refused before
// the game starts, and is left as it is.
TEST(CommandLineTest, RecordRefusesATargetThatIsNoRegularFile) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("grubler_record_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The destructor removes the folder however the test is left, also by an exception.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};
    const struct {
        const char* what;
        // Called in the loop just before the check, so each object is created only when its row is
        // reached. All rows share `dir`, so their names must differ.
        std::function<std::string()> make;  // the path given to --record
        const char* said;                   // "" when it is accepted
    } cases[] = {
        {"nothing there yet", [&] { return (dir / "new.txt").string(); }, ""},
        {"an old recording",
         [&] {
             // The unnamed stream is destroyed at the end of the statement, so the file is written
             // and closed before its path is returned.
             std::ofstream(dir / "old.txt") << "old\n";
             return (dir / "old.txt").string();
         },
         ""},
        {"a device", [] { return std::string("/dev/null"); }, "is a device"},
        {"a FIFO",
         [&] {
             ::mkfifo((dir / "fifo").c_str(), 0600);
             return (dir / "fifo").string();
         },
         "is a FIFO"},
        {"a socket",
         [&] {
             // Binding is what creates the socket's entry in the folder. The entry outlasts the
             // descriptor, so it is still there to be checked after the close.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The structure was zeroed and one byte less than the field is copied, so the path
             // stays zero-terminated.
             std::strncpy(address.sun_path, (dir / "sock").c_str(), sizeof address.sun_path - 1);
             ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
             ::close(fd);
             return (dir / "sock").string();
         },
         "is a socket"},
        {"a link to a file",
         [&] {
             // The target is an ordinary file that would be accepted under its own name, so the
             // refusal can only come from the link.
             std::ofstream(dir / "target") << "precious";
             fs::create_symlink(dir / "target", dir / "link");
             return (dir / "link").string();
         },
         "is a symbolic link"},
        {"a folder", [&] { return dir.string(); }, "is a folder"},
        {"a file in a folder that does not exist",
         [&] { return (dir / "missing" / "game.txt").string(); }, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        // Taken without following links, so a link counts as a link. A missing name gives the type
        // "not found" rather than an exception.
        const fs::file_status before = fs::symlink_status(path);
        char* text = nullptr;
        size_t size = 0;
        // The stream collects the message in memory. `text` and `size` are valid only once it is
        // flushed or closed, hence the fclose before they are read, and the buffer is the caller's
        // to free.
        FILE* err = ::open_memstream(&text, &size);
        const int code = checkRecordTarget(path, err);
        std::fclose(err);
        const std::string said(text, size);
        std::free(text);
        if (*c.said == 0) {
            // -1 means there is no reason to stop. A refusal returns 2, the exit code the program
            // also gives for other command line mistakes.
            EXPECT_EQ(code, -1);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(code, 2);
            EXPECT_EQ(said.rfind("grubler: --record: ", 0), 0u) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        // For the name that did not exist, this also shows that the check creates nothing: it must
        // still be "not found" afterwards.
        EXPECT_EQ(fs::symlink_status(path).type(), before.type()) << "left as it was";
    }
    // The device row used the real /dev/null, so it must still be a device and not have been
    // replaced by a file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
