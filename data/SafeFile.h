#pragma once
// Reading and writing the game's own files so that a hostile or damaged disk cannot hang the
// game, exhaust its memory or turn a save against the player: reads open without blocking,
// take only regular files and stop at a size bound; writes replace a file through a new file
// beside it and never write through a link.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest Params.dat, state.dat or table.dat the game reads: the real ones are a few
// kilobytes to some tens of kilobytes.
constexpr std::size_t kMaxDataFileBytes = std::size_t(4) << 20;

// How a read of one of the game's files turned out.
enum class FileReadStatus {
    ok,          // the whole file was read
    missing,     // there is no file of that name
    unreadable,  // it is there but cannot be opened or read (no permission, an I/O error)
    notRegular,  // a folder, device, pipe or socket: never read
    tooLarge     // larger than the bound the caller gave
};

// Reads the whole regular file at `path` (already resolved), at most `maxBytes` bytes. The
// open never blocks (a pipe or a device is refused, not waited on) and a file that grows past
// the bound while it is read is refused too. `bytes` is empty unless the status is ok; when
// it is unreadable, errno holds the reason the failing call gave.
FileReadStatus readRegularFile(const std::string& path, std::string& bytes,
                               std::size_t maxBytes = kMaxDataFileBytes);
FileReadStatus readRegularFile(const std::string& path, std::vector<uint8_t>& bytes,
                               std::size_t maxBytes);

// A few words for a failed read, for messages: "is not a regular file", "is larger than
// 4194304 bytes", "cannot be read (Permission denied)" and the like. `error` is the errno of
// an unreadable file (0 leaves the reason out).
std::string describeFileRead(FileReadStatus status, std::size_t maxBytes, int error = 0);

// What stands at `path` when it is something the game must never replace with a file of its
// own: "a device", "a FIFO", "a socket", "a symbolic link", "a folder". "" when there is
// nothing there or a regular file.
std::string describeSpecialFile(const std::string& path);

// Replaces the file at `path` with the bytes: they go to a new file beside it
// ("<name>.tmp.<pid>.<n>") that is flushed to disk and renamed over the name. A link at
// `path` is replaced itself, never the file it points to. Temporary files of that naming left
// by a killed run are removed first. A write that the file-size limit stops fails like a full
// disk instead of ending the game. False, with the old file untouched and errno saying why,
// when anything fails.
bool replaceFileContents(const std::string& path, std::string_view bytes);

// Moves whatever is at `path` aside (a link is moved, not followed) to the first free name of
// `path` + `suffix`, `path` + `suffix` + ".2" ... ".99": a copy kept earlier is never
// replaced. The name it now has, or "" with errno saying why when it could not be moved.
std::string moveFileAside(const std::string& path, const std::string& suffix);
