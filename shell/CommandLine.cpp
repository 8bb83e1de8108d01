#include "shell/CommandLine.h"

#include <filesystem>
#include <system_error>

#include "engine/DataPath.h"

#ifndef GRUBLER_VERSION
#define GRUBLER_VERSION "0"
#endif

const std::vector<CommandLineOption>& commandLineOptions() {
    static const std::vector<CommandLineOption> options = {
        {"--help", "", "show this help and end",
         [](CommandLine& c, const std::string&) { c.action = CommandLine::Action::help; }},
        {"--version", "", "show the version and end",
         [](CommandLine& c, const std::string&) {
             if (c.action == CommandLine::Action::play) c.action = CommandLine::Action::version;
         }},
        {"--fullscreen", "", "start over the whole screen (F11 or Alt+Enter toggles it)",
         [](CommandLine& c, const std::string&) {
             c.fullscreen = true;
             c.windowChosen = true;
         }},
        {"--windowed", "", "start in a window (the default)",
         [](CommandLine& c, const std::string&) {
             c.fullscreen = false;
             c.windowChosen = true;
         }},
        {"--data-dir", "DIR", "read the game data (CLP/, Params.dat, sounds) from DIR",
         [](CommandLine& c, const std::string& v) { c.dataDir = v; }},
        {"--record", "FILE", "record the game as it is played into FILE",
         [](CommandLine& c, const std::string& v) { c.recordPath = v; }},
        {"--replay", "FILE", "play back the recorded game FILE (Escape ends it)",
         [](CommandLine& c, const std::string& v) { c.replayPath = v; }},
        {"--demo", "", "let the game play itself once the intro ends (any key takes over)",
         [](CommandLine& c, const std::string&) { c.demo = true; }},
    };
    return options;
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    auto fail = [&line](std::string why) {
        line.action = CommandLine::Action::usageError;
        line.error = std::move(why);
        return line;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const CommandLineOption* option = nullptr;
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            for (const CommandLineOption& o : commandLineOptions())
                if (o.name == name) option = &o;
        }
        if (!option) {
            if (!arg.empty() && arg[0] == '-') return fail("unknown option '" + arg + "'");
            return fail("unexpected argument '" + arg + "'");
        }
        std::string value;
        if (option->value.empty()) {
            if (eq != std::string::npos) return fail("option '" + name + "' takes no value");
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return fail("option '" + name + "' needs a value " + option->value);
        }
        if (!option->value.empty() && value.empty())
            return fail("option '" + name + "' needs a value " + option->value);
        option->apply(line, value);
    }
    if (!line.recordPath.empty() && !line.replayPath.empty())
        return fail("--record and --replay cannot be used together");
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
        std::string left = "  " + o.name + (o.value.empty() ? "" : " " + o.value);
        if (left.size() < 22)
            left.resize(22, ' ');
        else
            left += "  ";
        text += left + o.help + "\n";
    }
    return text;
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
            std::fprintf(err, "grubler: %s\n%s", line.error.c_str(), usageText().c_str());
            return 2;
        case CommandLine::Action::play:
            break;
    }
    return -1;
}

int settleGameFiles(const CommandLine& line, std::FILE* err) {
    const PathFacts facts = gatherPathFacts(programDirectory(), line.dataDir);
    const GamePaths paths = resolveGamePaths(facts);
    std::error_code ec;
    if (!line.dataDir.empty() && !std::filesystem::is_directory(paths.dataDir, ec)) {
        std::fprintf(err, "grubler: --data-dir: '%s' is not a folder\n", line.dataDir.c_str());
        return 2;
    }
    std::string error;
    if (!useGamePaths(paths, error))
        std::fprintf(err, "grubler: %s; the game will not be saved\n", error.c_str());
    return -1;
}
