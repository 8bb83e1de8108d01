#pragma once
// Where the game's files live and how the names the game uses ("CLP\btOk.clp") become
// paths on this machine. The data (CLP/, Params.dat, the wave files) is read from the
// data directory; the saved game and the score table (state.dat, table.dat) are kept in
// the save directory. Every reader of a data file goes through resolveDataPath, so the
// game starts from any working directory and the names need not match the case of the files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game's data directory, ending in '/': the one set with setDataDirectory, or
// else the directory that holds the program file.
std::string dataDirectory();
// Makes `dir` the data directory (tests and tools point it at their own folders);
// an empty string goes back to the program's directory. Unless a save directory was
// chosen, the saved game and the score table are kept in this folder too.
void setDataDirectory(const std::string& dir);

// The folder of the saved game and the score table, ending in '/': the one set with
// setSaveDirectory, or else the data directory. Empty when the game has nowhere to save.
std::string saveDirectory();
// Makes `dir` the save directory; an empty string makes saves follow the data directory.
void setSaveDirectory(const std::string& dir);
// The path of a file the game writes ("state.dat", "table.dat") in the save directory;
// empty when there is no save directory.
std::string savedFilePath(const std::string& fileName);

// What decides where a run of the game keeps its files.
struct PathFacts {
    std::string programDir;          // absolute folder of the program file, ending in '/'
    bool dataBesideProgram = false;  // programDir holds Params.dat: a build tree
    bool dataInShare = false;        // programDir/../share/grubler holds Params.dat: an install
    bool programDirWritable = false;
    bool xdgDataHomeSet = false;  // $XDG_DATA_HOME is set (perhaps empty)
    std::string xdgDataHome;
    std::string home;           // the player's home folder ($HOME or the password file)
    std::string dataDirOption;  // --data-dir as typed, empty when not given
    std::string workingDir;     // where the program was started, ending in '/'
};

// Where the files of one run live.
struct GamePaths {
    std::string dataDir;  // ending in '/'
    std::string saveDir;  // ending in '/'; empty when there is nowhere to save
    // The save directory is the player's own folder (XDG data home), created with mode 0700.
    bool privateSaveDir = false;
};

// The rules: data beside the program (a build tree), else in ../share/grubler beside the
// program's folder (an install), unless --data-dir names a folder. Saves stay beside the
// program in a writable build tree; anywhere else they go to $XDG_DATA_HOME/grubler
// (~/.local/share/grubler when it is unset, empty or not absolute), so an installed game
// never writes into its own folders.
GamePaths resolveGamePaths(const PathFacts& facts);
// The facts of this machine for a program in `programDir` (ending in '/'), read from the
// file system and the environment.
PathFacts gatherPathFacts(const std::string& programDir, const std::string& dataDirOption);
// Makes `paths` the data and save directories of this run and creates a private save
// folder (mode 0700, with its missing parents). False, with the reason in `error`, when the
// folder cannot be made: the game then plays on without saving.
bool useGamePaths(const GamePaths& paths, std::string& error);
// The program's own folder, ending in '/'.
std::string programDirectory();

// The absolute path of a data file named the game's way. Backslashes become '/' and
// the name is taken relative to the data directory (a leading backslash is dropped);
// a name with two backslashes in a row or a colon, or an absolute Linux path, is used
// as it stands. A name that does not exist with its exact case is looked up without
// regard to case, folder by folder. A name shorter than 2 characters gives "" (the
// open fails). For a file that does not exist at all, the path it would have.
std::string resolveDataPath(const std::string& name);

// The largest clip or picture file the game reads (the biggest it ships is a few megabytes).
constexpr size_t kMaxGameFileBytes = size_t(64) << 20;

// The whole contents of the file at `path` (already resolved); false when it cannot be
// opened or read, is not a regular file or is larger than `maxBytes`. The open never waits
// on a pipe or a device.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                   size_t maxBytes = kMaxGameFileBytes);

// The message of a data file (named the game's way, "CLP\\Intro.clp") that could not be
// loaded: "File '<path>' load error: it does not exist", the path resolved and written with
// '/', and the reason "cannot be read (Permission denied)", "is not a regular file", "is larger
// than 67108864 bytes" or "holds no picture the game can read" (there and readable, but
// damaged or beyond the picture limits).
std::string fileLoadError(const std::string& name);

// The folder of the player's settings, ending in '/': $XDG_CONFIG_HOME/grubler when that is
// an absolute path, else ~/.config/grubler; "" when there is no home folder.
std::string settingsDirectory();
// Creates the folder `dir` with mode 0700, and its missing parents the same way, unless it
// is there already. False, with the reason in `error`, when it cannot be made.
bool makePlayerFolder(const std::string& dir, std::string& error);
