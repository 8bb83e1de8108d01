#pragma once
// Writes clip files, the game's sprite format, from pictures and frame lists: the
// content build makes every clip of the game with it, and clptool packs PNG frames.
// Pictures are stored as 24-bit rows bottom-up, the way the game reads them fastest.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ClipFile.h"

// Checks the clip (sizes, pixel counts, bitmap numbers, command counts) and gives its
// file bytes; false with `error` naming the faulty picture or frame.
bool writeClip(const ClipData& clip, std::vector<uint8_t>& bytes, std::string& error);
// The file bytes of the clip; empty when the clip is not valid (see the form above).
std::vector<uint8_t> writeClip(const ClipData& clip);
// Writes the clip to `path` (through a temporary file, so a failed write never leaves a
// half file); false with `error` naming the file and what went wrong.
bool writeClipFile(const std::string& path, const ClipData& clip, std::string& error);
