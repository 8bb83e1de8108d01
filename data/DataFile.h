#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/SafeFile.h"

// The enciphered envelope of the game's data files (Params.dat, state.dat, table.dat): the text
// enciphered with the build's data file key, followed by a CRC of the text. The envelope knows
// nothing about the texts; they may hold any bytes, zero bytes included.

// The data file key of this build: seven lower-case letters and a zero byte. Files written
// with one key can only be read by a build with the same key.
const unsigned char* dataFileKey();

// Enciphers a text into its cipher blocks (8 * (length / 8 + 1) bytes). The filler of an
// extra last block comes from the C library's rand, so seed it for repeatable output.
std::string encipherText(std::string_view text, const unsigned char key[8]);

// Deciphers whole 8-byte blocks (a trailing partial block is ignored). Returns false, leaving
// the text empty, when the count byte of the last block is above 7.
bool decipherText(std::string_view cipher, const unsigned char key[8], std::string& text);

// How a data file turned out when it was read.
enum class DataFileStatus {
    ok,          // the text is whole and its check matches
    cannotOpen,  // the file is missing, unreadable, not a regular file or too large
    malformed,   // 1 to 3 bytes long, or a broken last block
    crcMismatch  // deciphered, but the text fails its check
};

// What inspectDataFile found. The text is filled when the status is ok or crcMismatch.
struct DataFileContent {
    DataFileStatus status = DataFileStatus::cannotOpen;
    std::string text;
    std::uint32_t storedCrc = 0;
    std::uint32_t computedCrc = 0;
    FileReadStatus read = FileReadStatus::missing;  // why it could not be opened, if it could not
    int readError = 0;  // the errno of a file that is there but cannot be read
};

// The few words that say what is wrong with a data file that did not read as ok: "cannot be
// read (Permission denied)", "is larger than 4194304 bytes", "is damaged" and the like.
std::string describeDataFile(const DataFileContent& content);

// Reads and checks a data file without printing anything (for tools and diagnostics). Only a
// regular file of at most kMaxDataFileBytes is read.
DataFileContent inspectDataFile(const std::string& path);

// Reads a data file. True with the text when it deciphers and its check matches; false with an
// empty text when the file is missing or malformed; false with the deciphered text after the
// line "CRC error! <stored> != <computed>" on standard output when the check fails.
bool readDataFile(const std::string& path, std::string& text);

// Reads the parameters file (Params.dat) as readDataFile does; when that fails it throws
// GameFieldException "Parameters file read error: '<path>' <what is wrong with it>".
std::string readParametersFile(const std::string& path);

// Writes a text as a data file with replaceFileContents: the old file is replaced only once
// the new one is safely on disk, and a link at the path is replaced, never written through.
// False, with errno saying why, when the file could not be written.
bool writeDataFile(const std::string& path, std::string_view text);

// What became of a data file written by writeDataFileKeepingOld.
struct DataFileWrite {
    bool written = false;    // the new text is on disk
    std::string oldProblem;  // what was wrong with the file found there ("" when nothing was)
    std::string keptAs;      // where that file was moved to, when it was
    int error = 0;           // errno of the move or the write that failed
};

// Writes a text as a data file like writeDataFile, but a file already at `path` that
// `keepAside` says must not be overwritten (it judges what inspectDataFile read there: a
// damaged, unreadable, too large or foreign file the player may still want) is first moved
// aside with moveFileAside(path, suffix). When it cannot be moved nothing is written, so it
// is never lost.
DataFileWrite writeDataFileKeepingOld(const std::string& path, std::string_view text,
                                      const std::string& suffix,
                                      const std::function<bool(const DataFileContent&)>& keepAside);

// The envelope bytes that writeDataFile puts into a file for this text and key.
std::string packDataFile(std::string_view text, const unsigned char key[8]);
