#pragma once
// Where the game's data lives (CLP/, Params.dat, the wave files, state.dat) and how
// the names the game uses ("CLP\btOk.clp") become paths on this machine. Every
// reader of a data file goes through resolveDataPath, so the game starts from any
// working directory and the names need not match the case of the files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game's data directory, ending in '/': the one set with setDataDirectory, or
// else the directory that holds the program file.
std::string dataDirectory();
// Makes `dir` the data directory (tests and tools point it at their own folders);
// an empty string goes back to the program's directory.
void setDataDirectory(const std::string& dir);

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
