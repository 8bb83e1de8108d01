#include "shell/CommandLine.h"

#include <getopt.h>

#include <filesystem>
#include <system_error>

#include "data/SafeFile.h"
#include "engine/DataPath.h"

#ifndef GRUBLER_VERSION
#define GRUBLER_VERSION "0"
#endif

const std::vector<CommandLineOption>& commandLineOptions() {
    static const std::vector<CommandLineOption> options = {
        {"--help", 'h', "", "show this help and end",
         [](CommandLine& c, const std::string&) { c.action = CommandLine::Action::help; }},
        {"--version", 'V', "", "show the version and end",
         [](CommandLine& c, const std::string&) {
             if (c.action == CommandLine::Action::play) c.action = CommandLine::Action::version;
         }},
        {"--fullscreen", 0, "", "start over the whole screen (F11 or Alt+Enter toggles it)",
         [](CommandLine& c, const std::string&) {
             c.fullscreen = true;
             c.windowChosen = true;
         }},
        {"--windowed", 0, "", "start in a window (the default)",
         [](CommandLine& c, const std::string&) {
             c.fullscreen = false;
             c.windowChosen = true;
         }},
        {"--data-dir", 0, "DIR", "read the game data (CLP/, Params.dat, sounds) from DIR",
         [](CommandLine& c, const std::string& v) { c.dataDir = v; }},
        {"--record", 0, "FILE", "record the game as it is played into FILE",
         [](CommandLine& c, const std::string& v) { c.recordPath = v; }},
        {"--replay", 0, "FILE", "play back the recorded game FILE (Escape ends it)",
         [](CommandLine& c, const std::string& v) { c.replayPath = v; }},
        {"--demo", 0, "", "let the game play itself once the intro ends (any key takes over)",
         [](CommandLine& c, const std::string&) { c.demo = true; }},
        {"--levels", 0, "PACK", "play the level pack PACK (a folder, or one of your packs)",
         [](CommandLine& c, const std::string& v) { c.levelsPack = v; }},
        {"--edit", 0, "", "open the level editor on the pack named after it (or a new one)",
         [](CommandLine& c, const std::string&) { c.edit = true; }},
    };
    return options;
}

namespace {

// getopt_long answers a long option with this plus its place in the table, so that its
// one-letter form (answered with the letter itself) is told apart from it.
constexpr int firstLongCode = 256;

// How many options begin with `prefix` (a long option typed without its dashes).
int optionsStartingWith(const std::string& prefix) {
    int n = 0;
    for (const CommandLineOption& o : commandLineOptions())
        if (o.name.compare(2, prefix.size(), prefix) == 0) ++n;
    return n;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    const std::vector<CommandLineOption>& options = commandLineOptions();
    std::vector<option> longOptions;
    // The leading ':' makes a missing value an answer of its own (':'), not an unknown option.
    std::string shortOptions = ":";
    for (size_t i = 0; i < options.size(); ++i) {
        const CommandLineOption& o = options[i];
        longOptions.push_back({o.name.c_str() + 2,
                               o.value.empty() ? no_argument : required_argument, nullptr,
                               firstLongCode + int(i)});
        if (o.shortName) shortOptions += std::string(1, o.shortName) + (o.value.empty() ? "" : ":");
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders what it is given: it works on a copy.
    std::vector<std::string> words{"grubler"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());

    CommandLine line;
    auto fail = [&line](std::string why) {
        line.action = CommandLine::Action::usageError;
        line.error = std::move(why);
        return line;
    };
    auto indexOf = [&options](int code) -> int {
        if (code >= firstLongCode && code < firstLongCode + int(options.size()))
            return code - firstLongCode;
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i].shortName && options[i].shortName == code) return int(i);
        return -1;
    };
    optind = 0;  // a fresh start, also for the next command line read in this process
    opterr = 0;  // the messages are the game's own
    for (;;) {
        const int code =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        // The word just read (getopt_long has moved past it).
        const std::string typed = optind >= 1 && optind <= argc ? argv[size_t(optind - 1)] : "";
        if (code == '?' || code == ':') {
            const int known = indexOf(optopt);
            if (code == ':') {
                if (optopt >= firstLongCode)
                    return fail("option '" + options[size_t(known)].name +
                                "' requires an argument");
                return fail(std::string("option requires an argument -- '") + char(optopt) + "'");
            }
            if (optopt >= firstLongCode)
                return fail("option '" + options[size_t(known)].name +
                            "' doesn't allow an argument");
            if (optopt != 0) return fail(std::string("invalid option -- '") + char(optopt) + "'");
            const std::string word = typed.substr(0, typed.find('='));
            if (word.size() > 2 && optionsStartingWith(word.substr(2)) > 1)
                return fail("option '" + word + "' is ambiguous");
            return fail("unrecognized option '" + word + "'");
        }
        const int i = indexOf(code);
        if (i < 0) return fail("unrecognized option '" + typed + "'");
        const CommandLineOption& o = options[size_t(i)];
        const std::string value = optarg ? optarg : "";
        if (!o.value.empty() && value.empty())
            return fail("option '" + o.name + "' requires an argument");
        o.apply(line, value);
    }
    // The pack the editor opens: the one word left after --edit.
    if (line.edit && optind < argc) line.editPack = argv[size_t(optind++)];
    if (optind < argc) return fail("unexpected argument '" + std::string(argv[optind]) + "'");
    if (!line.recordPath.empty() && !line.replayPath.empty())
        return fail("--record and --replay cannot be used together");
    if (line.edit && (!line.recordPath.empty() || !line.replayPath.empty() || line.demo))
        return fail("--edit cannot be used with --record, --replay or --demo");
    return line;
}

CommandLine parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText() {
    std::string text = "Usage: grubler [OPTION]...\nPlay Grubler, the digging arcade game.\n\n";
    for (const CommandLineOption& o : commandLineOptions()) {
        std::string left = o.shortName ? std::string("  -") + o.shortName + ", " : "      ";
        left += o.name + (o.value.empty() ? "" : "=" + o.value);
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text += left + o.help + "\n";
    }
    return text;
}

std::string usageHint() {
    return "Try 'grubler --help'.";
}

std::string versionText() {
    return std::string("grubler ") + GRUBLER_VERSION + "\n";
}

int answerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
        case CommandLine::Action::help:
            std::fputs(usageText().c_str(), out);
            return 0;
        case CommandLine::Action::version:
            std::fputs(versionText().c_str(), out);
            return 0;
        case CommandLine::Action::usageError:
            std::fprintf(err, "grubler: %s\n%s\n", line.error.c_str(), usageHint().c_str());
            return exitUsage;
        case CommandLine::Action::play:
            break;
    }
    return -1;
}

int checkRecordTarget(const std::string& path, std::FILE* err) {
    if (path.empty()) return -1;
    // A recording is written only as a regular file of its own: never over a device, a pipe,
    // a socket or through a link, and the folder must be there to take it when the game ends.
    if (const std::string what = describeSpecialFile(path); !what.empty()) {
        std::fprintf(err, "grubler: --record: '%s' is %s, not a regular file\n", path.c_str(),
                     what.c_str());
        return 2;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(err, "grubler: --record: the folder '%s' does not exist\n",
                     folder.string().c_str());
        return 2;
    }
    return -1;
}

int settleGameFiles(const CommandLine& line, std::FILE* err) {
    const PathFacts facts = gatherPathFacts(programDirectory(), line.dataDir);
    const GamePaths paths = resolveGamePaths(facts);
    std::error_code ec;
    if (!line.dataDir.empty() && !std::filesystem::is_directory(paths.dataDir, ec)) {
        std::fprintf(err, "grubler: --data-dir: '%s' is not a folder\n", line.dataDir.c_str());
        return exitUsage;
    }
    if (int code = checkRecordTarget(line.recordPath, err); code >= 0) return code;
    std::string error;
    if (!useGamePaths(paths, error))
        std::fprintf(err, "grubler: %s; the game will not be saved\n", error.c_str());
    return -1;
}
