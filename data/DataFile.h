#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    cannotOpen,  // the file is missing or unreadable
    malformed,   // 1 to 3 bytes long, or a broken last block
    crcMismatch  // deciphered, but the text fails its check
};

// What inspectDataFile found. The text is filled when the status is ok or crcMismatch.
struct DataFileContent {
    DataFileStatus status = DataFileStatus::cannotOpen;
    std::string text;
    std::uint32_t storedCrc = 0;
    std::uint32_t computedCrc = 0;
};

// Reads and checks a data file without printing anything (for tools and diagnostics).
DataFileContent inspectDataFile(const std::string& path);

// Reads a data file. True with the text when it deciphers and its check matches; false with an
// empty text when the file is missing or malformed; false with the deciphered text after the
// line "CRC error! <stored> != <computed>" on standard output when the check fails.
bool readDataFile(const std::string& path, std::string& text);

// Writes a text as a data file, replacing the old file only once the new one is safely on
// disk: a failed write (no directory, full disk, crash) leaves the old file as it was. Failures
// are silent; the game treats an unreadable file like a missing one.
void writeDataFile(const std::string& path, std::string_view text);

// Replaces a file's whole content with the bytes, via a new file beside it that is flushed to
// disk and renamed over the old one. False, with the old file untouched, when that fails.
bool replaceFileContents(const std::string& path, std::string_view bytes);

// The envelope bytes that writeDataFile puts into a file for this text and key.
std::string packDataFile(std::string_view text, const unsigned char key[8]);
