#pragma once
// The picture the desktop shows for the game's windows, read from the game's own icon file
// (grubler.bmp) by the game's own BMP reader and limits.

#include <cstddef>
#include <string>

// The largest icon file taken, in bytes and in pixels per side: a 256 x 256 picture of 32
// bits is 256 KiB; anything larger is no icon.
constexpr std::size_t kMaxIconBytes = std::size_t(1) << 20;
constexpr int kMaxIconSide = 256;

// Reads the BMP file at `path` (already resolved) and makes it the icon of the game's
// windows. The read never waits (a pipe or a device is refused) and stops at the bounds
// above. False, with `why` saying what is wrong with the file, when no icon was set.
bool loadWindowIcon(const std::string& path, std::string& why);

// loadWindowIcon for the start of the game: a bad icon is skipped with one line on standard
// error, and the game starts with the desktop's own icon.
void setWindowIconOrSayWhy(const std::string& path);
