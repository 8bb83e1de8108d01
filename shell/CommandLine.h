#pragma once
// What the player asked for on the command line: a help or version answer, how the window
// starts, where the game data is. Parsed before any window exists, so `grubler --help`
// works without a display.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// One parsed command line.
struct CommandLine {
    enum class Action { play, help, version, usageError };
    Action action = Action::play;
    // What went wrong with the command line (for usageError), without the program name.
    std::string error;
    // Start over the whole screen (--fullscreen) rather than in a window (the default).
    bool fullscreen = false;
    // Whether --fullscreen or --windowed was given; otherwise the remembered choice holds.
    bool windowChosen = false;
    // The folder of the game data (--data-dir), empty for the usual place.
    std::string dataDir;
    // A game to record as it is played (--record), or a recording to play back (--replay).
    std::string recordPath;
    std::string replayPath;
    // Play the stored game of the first level as soon as the intro ends (--demo).
    bool demo = false;
    // Play a level pack instead of the shipped levels (--levels): a folder, or the name of
    // one of the player's packs.
    std::string levelsPack;
    // Open the level editor (--edit) on a pack, named like --levels; empty for a new pack.
    bool edit = false;
    std::string editPack;
};

// One option the game understands, as the usage text lists it. `shortName` is its one-letter
// form ('h' for -h), 0 when it has none; `value` names the option's argument (empty for an
// option without one); `apply` records it in the command line.
struct CommandLineOption {
    std::string name;  // with its dashes: "--data-dir"
    char shortName = 0;
    std::string value;
    std::string help;
    std::function<void(CommandLine&, const std::string& value)> apply;
};

// Every option of the game, in the order the usage text lists them. A new option is one
// more entry here.
const std::vector<CommandLineOption>& commandLineOptions();

// Reads the arguments after the program name the way other command-line programs do
// (getopt_long): a long option may be shortened while it stays unambiguous, its value
// follows it as the next argument or after '=' ("--data-dir=levels"), short options may be
// grouped, and "--" ends the options. Anything unknown, an option without its value, or a
// word that is no option gives usageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, char** argv);

// The usage text: the synopsis and one line per option.
std::string usageText();
// The version line: "grubler " and the game's version.
std::string versionText();
// The hint printed under a usage error: "Try 'grubler --help'."
std::string usageHint();

// Exit code of a mistake on the command line.
constexpr int exitUsage = 2;

// Answers the command lines that do not start the game: help and version on `out` (exit
// code 0), a usage error as one line of what is wrong and the hint on `err` (exitUsage).
// Returns -1 when the game should start.
int answerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

// Settles where this run reads its data and keeps its saves (--data-dir, then the rules of
// engine/DataPath.h) and creates the save folder. A --data-dir that is not a folder is
// reported on `err` with exitUsage; a save folder that cannot be made only warns there
// (the game plays without saving). Returns -1 when the game may start.
int settleGameFiles(const CommandLine& line, std::FILE* err);

// Whether `path` may take a recording (--record): a device, a FIFO, a socket, a link or a
// folder there, or a folder that does not exist, is refused with a line on `err` and exit code
// 2. Returns -1 when the recording may be written there.
int checkRecordTarget(const std::string& path, std::FILE* err);
