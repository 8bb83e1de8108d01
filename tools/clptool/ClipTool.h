#pragma once
// The work of clptool, the developer's tool for the game's clip files: describing a
// clip, drawing all its frames onto one PNG sheet, and packing PNG frames into a clip.
// Every operation returns false with a message that names the file and the fault.

#include <iosfwd>
#include <string>

#include "engine/ClipFile.h"

namespace clptool {

// The usage text, with the description format of `pack`.
std::string usage();

// Writes the frame rate, the bitmap and frame entries and, per frame, its picture's
// size, its position, its bitmap number and its commands.
bool info(const std::string& clipPath, std::ostream& out, std::string& error);

// Draws every frame on a checker background (key pixels let it show), each labelled
// with its index, into one PNG.
bool sheet(const std::string& clipPath, const std::string& pngPath, std::string& error);
// The same from a clip already read.
bool sheetOf(const ClipData& clip, const std::string& pngPath, std::string& error);

// Builds a clip from a description (see usage()) and the PNG frames it names, relative
// to the description's folder, and writes it to `clipPath`.
bool pack(const std::string& descPath, const std::string& clipPath, std::string& error);
// Parses a description into a clip; `baseDir` is where its PNG names are looked up and
// `name` the name used in messages.
bool parseDescription(std::istream& in, const std::string& name, const std::string& baseDir,
                      ClipData& clip, std::string& error);

// Runs the command line; the exit code (0 on success).
int run(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace clptool
