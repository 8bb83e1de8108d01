/*
 * Turns the program's arguments into a CommandLine, answers those that do not start the game, and
 * checks the named paths before play begins. One option table drives both the parser and the usage
 * text: parseCommandLine builds getopt_long's tables from it and lets the matching entry write its
 * own result. The functions that answer or check share a convention: -1 means carry on, and zero
 * or more is the exit code to end with.
 */
#include "shell/CommandLine.h"

#include <getopt.h>

#include <filesystem>
#include <system_error>

#include "data/SafeFile.h"
#include "engine/DataPath.h"
#include "engine/Words.h"

#ifndef GRUBLER_VERSION
#define GRUBLER_VERSION "0"
#endif

const std::vector<CommandLineOption>& commandLineOptions() {
    // Built once on first use and kept for the whole run, because parseCommandLine hands
    // getopt_long pointers into these names. The help sentences are translated only when usageText
    // prints them.
    static const std::vector<CommandLineOption> options = {
        {"--help", 'h', "", N_("show this help and end"),
         [](CommandLine& c, const std::string&) { c.action = CommandLine::Action::help; }},
        {"--version", 'V', "", N_("show the version and end"),
         [](CommandLine& c, const std::string&) {
             // Help wins over version in either order: --help sets its action without looking, and
             // --version gives way to it.
             if (c.action == CommandLine::Action::play) c.action = CommandLine::Action::version;
         }},
        {"--fullscreen", 0, "", N_("start over the whole screen (F11 or Alt+Enter toggles it)"),
         [](CommandLine& c, const std::string&) {
             c.fullscreen = true;
             c.windowChosen = true;
         }},
        {"--windowed", 0, "", N_("start in a window (the default)"),
         [](CommandLine& c, const std::string&) {
             // Of --fullscreen and --windowed the last one given holds, since each overwrites the
             // other's answer; windowChosen ends true either way.
             c.fullscreen = false;
             c.windowChosen = true;
         }},
        {"--data-dir", 0, "DIR", N_("read the game data (CLP/, Params.dat, sounds) from DIR"),
         [](CommandLine& c, const std::string& v) { c.dataDir = v; }},
        {"--record", 0, "FILE", N_("record the game as it is played into FILE"),
         [](CommandLine& c, const std::string& v) { c.recordPath = v; }},
        {"--replay", 0, "FILE", N_("play back the recorded game FILE (Escape ends it)"),
         [](CommandLine& c, const std::string& v) { c.replayPath = v; }},
        {"--demo", 0, "", N_("let the game play itself once the intro ends (any key takes over)"),
         [](CommandLine& c, const std::string&) { c.demo = true; }},
        {"--levels", 0, "PACK", N_("play the level pack PACK (a folder, or one of your packs)"),
         [](CommandLine& c, const std::string& v) { c.levelsPack = v; }},
        {"--edit", 0, "", N_("open the level editor on the pack named after it (or a new one)"),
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
    // Compares from the third character, past the dashes: "re" matches --record and --replay and
    // gives 2.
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
        // An option's code is 256 plus its index, so --fullscreen, third in the table, answers
        // 258. The name pointer skips the two dashes, which getopt_long does not expect in its
        // table.
        longOptions.push_back({o.name.c_str() + 2,
                               o.value.empty() ? no_argument : required_argument, nullptr,
                               firstLongCode + int(i)});
        // With the present table this builds ":hV"; a letter whose option takes a value would be
        // followed by ':'.
        if (o.shortName) shortOptions += std::string(1, o.shortName) + (o.value.empty() ? "" : ":");
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders what it is given: it works on a copy.
    std::vector<std::string> words{"grubler"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must not grow or shrink from here
    // on. The null after them is not counted in argc.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());

    CommandLine line;
    // The sentence in the player's language, with its "%s" replaced by the word typed.
    auto fail = [&line](const char* sentence, const std::string& word = "") {
        // What earlier options recorded stays in the returned line, but its action now says
        // usageError. Only the first "%s" is replaced; a sentence without one is kept as it is.
        line.action = CommandLine::Action::usageError;
        line.error = trUtf8(sentence);
        if (const size_t at = line.error.find("%s"); at != std::string::npos)
            line.error.replace(at, 2, word);
        return line;
    };
    // Gives the table index for either form of an option: 'h' and 256 both lead to 0. An unknown
    // code gives -1.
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
            // optopt tells the mistakes apart: a long option's own code, the letter of a short
            // one, or 0 for a long word that matched no single option.
            const int known = indexOf(optopt);
            if (code == ':') {
                if (optopt >= firstLongCode)
                    return fail(N_("option '%s' requires an argument"),
                                options[size_t(known)].name);
                return fail(N_("option requires an argument -- '%s'"),
                            std::string(1, char(optopt)));
            }
            if (optopt >= firstLongCode)
                return fail(N_("option '%s' doesn't allow an argument"),
                            options[size_t(known)].name);
            if (optopt != 0)
                return fail(N_("invalid option -- '%s'"), std::string(1, char(optopt)));
            // The part from '=' on is cut off before matching, so --re=x is reported as the
            // ambiguous --re, and --nothing=x as the unrecognized --nothing.
            const std::string word = typed.substr(0, typed.find('='));
            if (word.size() > 2 && optionsStartingWith(word.substr(2)) > 1)
                return fail(N_("option '%s' is ambiguous"), word);
            return fail(N_("unrecognized option '%s'"), word);
        }
        const int i = indexOf(code);
        if (i < 0) return fail(N_("unrecognized option '%s'"), typed);
        const CommandLineOption& o = options[size_t(i)];
        const std::string value = optarg ? optarg : "";
        // getopt_long accepts --data-dir= with nothing after the '='; it is refused here like a
        // missing value, because an empty path in the CommandLine means the option was not given.
        if (!o.value.empty() && value.empty())
            return fail(N_("option '%s' requires an argument"), o.name);
        o.apply(line, value);
    }
    // The pack the editor opens: the one word left after --edit.
    if (line.edit && optind < argc) line.editPack = argv[size_t(optind++)];
    // Once --edit has taken its one word, nothing may be left: "--edit mine" passes, "--edit mine
    // more" stops at "more", and "mine" without --edit is refused.
    if (optind < argc) return fail(N_("unexpected argument '%s'"), argv[optind]);
    if (!line.recordPath.empty() && !line.replayPath.empty())
        return fail(N_("--record and --replay cannot be used together"));
    if (line.edit && (!line.recordPath.empty() || !line.replayPath.empty() || line.demo))
        return fail(N_("--edit cannot be used with --record, --replay or --demo"));
    return line;
}

CommandLine parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText() {
    std::string text = std::string(trUtf8("Usage: grubler [OPTION]...")) + "\n" +
                       trUtf8("Play Grubler, the digging arcade game.") + "\n\n";
    for (const CommandLineOption& o : commandLineOptions()) {
        // Six characters either way, a letter form such as "-h, " after two blanks or blanks
        // alone, so that the long names line up.
        std::string left = o.shortName ? std::string("  -") + o.shortName + ", " : "      ";
        left += o.name + (o.value.empty() ? "" : "=" + o.value);
        // The help begins after 24 characters: the left part of --data-dir=DIR is 20 long and gets
        // 4 blanks. A longer one pushes its help to the right.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text += left + trUtf8(o.help.c_str()) + "\n";
    }
    return text;
}

std::string usageHint() {
    return trUtf8("Try 'grubler --help'.");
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
        std::fprintf(err, trUtf8("grubler: --record: '%s' is %s, not a regular file\n"),
                     path.c_str(), what.c_str());
        return 2;
    }
    // A bare name such as game.rec has no parent path, so the current folder is checked. With ec
    // given, a folder that cannot be looked up counts as missing instead of throwing.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(err, trUtf8("grubler: --record: the folder '%s' does not exist\n"),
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
        std::fprintf(err, trUtf8("grubler: --data-dir: '%s' is not a folder\n"),
                     line.dataDir.c_str());
        return exitUsage;
    }
    // Both refusals come before useGamePaths, so a run that is turned away leaves no new save
    // folder.
    if (int code = checkRecordTarget(line.recordPath, err); code >= 0) return code;
    std::string error;
    if (!useGamePaths(paths, error))
        std::fprintf(err, trUtf8("grubler: %s; the game will not be saved\n"), error.c_str());
    return -1;
}
