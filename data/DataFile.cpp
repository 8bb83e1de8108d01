#include "data/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/Crc32.h"
#include "data/Des.h"
#include "data/GameFieldException.h"

#ifndef GRUBLER_DATA_KEY
#error "GRUBLER_DATA_KEY must be set by the build (seven lower-case letters)"
#endif

namespace {

constexpr char kKeyText[] = GRUBLER_DATA_KEY;

constexpr bool isLowerCaseWord(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] < 'a' || s[i] > 'z') return false;
    }
    return true;
}

// The size counts the literal's closing zero byte.
static_assert(sizeof(kKeyText) == 8, "the data file key is seven letters");
static_assert(isLowerCaseWord(kKeyText, 7), "the data file key is seven lower-case letters");

constexpr std::size_t kBlock = 8;

// Swaps the four 2-bit groups of a byte end for end; applied around every DES block.
unsigned char reversePairs(unsigned char x) {
    // 0x1B (pairs 00 01 10 11) becomes 0xE4 (11 10 01 00). Swapping twice restores the byte, which
    // is why deciphering can wrap DES in the same swaps.
    return static_cast<unsigned char>(((x & 0x03) << 6) | ((x & 0x0C) << 2) | ((x & 0x30) >> 2) |
                                      ((x & 0xC0) >> 6));
}

void encipherBlock(const Des& des, unsigned char block[kBlock]) {
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = reversePairs(block[i]);
    des.encipherBlock(block);
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = reversePairs(block[i]);
}

void decipherBlock(const Des& des, unsigned char block[kBlock]) {
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = reversePairs(block[i]);
    des.decipherBlock(block);
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = reversePairs(block[i]);
}

// Lowest byte first on every host; inspectDataFile relies on this order.
void appendCrc(std::string& bytes, std::uint32_t crc) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
}

}  // namespace

const unsigned char* dataFileKey() {
    static const unsigned char key[kBlock] = {
        static_cast<unsigned char>(kKeyText[0]), static_cast<unsigned char>(kKeyText[1]),
        static_cast<unsigned char>(kKeyText[2]), static_cast<unsigned char>(kKeyText[3]),
        static_cast<unsigned char>(kKeyText[4]), static_cast<unsigned char>(kKeyText[5]),
        static_cast<unsigned char>(kKeyText[6]), 0};
    return key;
}

std::string encipherText(std::string_view text, const unsigned char key[8]) {
    const Des des(key);
    const std::size_t length = text.size();
    // Always leaves room for a count byte: 5 characters take one block, 8 take two, and an empty
    // text takes one.
    const std::size_t blocks = length / kBlock + 1;
    std::string cipher(blocks * kBlock, '\0');
    unsigned char previous[kBlock] = {};  // the chain starts from eight zero bytes
    for (std::size_t k = 0; k < blocks; ++k) {
        const std::size_t start = k * kBlock;
        unsigned char block[kBlock];
        if (start + kBlock <= length) {
            std::memcpy(block, text.data() + start, kBlock);
        } else if (std::size_t count = length - start; count > 0) {
            // A partial last block: the text, then the previous cipher bytes, then the count.
            std::memcpy(block, previous, kBlock);
            // Must follow the copy of the previous block, which it partly overwrites. With 5
            // characters left, bytes 0 to 4 are text, 5 and 6 filler, and 7 the count.
            std::memcpy(block, text.data() + start, count);
            block[7] = static_cast<unsigned char>(count);
        } else {
            // The text fills whole blocks: an extra block of filler says "no text here".
            for (std::size_t i = 0; i < 7; ++i) block[i] = static_cast<unsigned char>(std::rand());
            block[7] = 0;
        }
        // Chaining makes each block depend on all earlier ones, so this has to come before
        // enciphering.
        for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= previous[i];
        encipherBlock(des, block);
        std::memcpy(previous, block, kBlock);
        std::memcpy(cipher.data() + start, block, kBlock);
    }
    return cipher;
}

bool decipherText(std::string_view cipher, const unsigned char key[8], std::string& text) {
    // The cipher view must not point into this string, which is emptied before anything is read.
    text.clear();
    const std::size_t whole = cipher.size() / kBlock * kBlock;
    if (whole == 0) return true;
    const Des des(key);
    std::string plain(whole, '\0');
    unsigned char previous[kBlock] = {};
    for (std::size_t start = 0; start < whole; start += kBlock) {
        unsigned char block[kBlock];
        std::memcpy(block, cipher.data() + start, kBlock);
        decipherBlock(des, block);
        for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= previous[i];
        // The chain needs the cipher bytes, and block no longer holds them, so they come from the
        // input again.
        std::memcpy(previous, cipher.data() + start, kBlock);
        std::memcpy(plain.data() + start, block, kBlock);
    }
    const auto count = static_cast<unsigned char>(plain[whole - 1]);
    if (count > 7) return false;
    // Two blocks with a count of 3 give 16 - 8 + 3 = 11 characters; a count of 0 drops the whole
    // last block.
    plain.resize(whole - kBlock + count);
    text = std::move(plain);
    return true;
}

std::string packDataFile(std::string_view text, const unsigned char key[8]) {
    std::string bytes = encipherText(text, key);
    appendCrc(bytes, crc32(text));
    return bytes;
}

DataFileContent inspectDataFile(const std::string& path) {
    DataFileContent result;
    std::string bytes;
    result.read = readRegularFile(path, bytes, kMaxDataFileBytes);
    if (result.read == FileReadStatus::unreadable) result.readError = errno;
    if (result.read != FileReadStatus::ok) return result;  // as unreadable as a missing file

    if (bytes.empty()) {
        result.status = DataFileStatus::ok;
        return result;
    }
    if (bytes.size() < 4) {
        result.status = DataFileStatus::malformed;
        return result;
    }
    const std::size_t cipherSize = bytes.size() - 4;
    for (int i = 3; i >= 0; --i) {
        result.storedCrc =
            (result.storedCrc << 8) |
            static_cast<unsigned char>(bytes[cipherSize + static_cast<std::size_t>(i)]);
    }
    if (!decipherText(std::string_view(bytes).substr(0, cipherSize), dataFileKey(), result.text)) {
        result.status = DataFileStatus::malformed;
        return result;
    }
    result.computedCrc = crc32(result.text);
    result.status =
        result.computedCrc == result.storedCrc ? DataFileStatus::ok : DataFileStatus::crcMismatch;
    return result;
}

bool readDataFile(const std::string& path, std::string& text) {
    DataFileContent content = inspectDataFile(path);
    switch (content.status) {
        case DataFileStatus::ok:
            text = std::move(content.text);
            return true;
        case DataFileStatus::crcMismatch:
            // Printed as signed numbers: a value with its top bit set appears negative, 0xFFFFFFFF
            // as -1.
            std::printf("CRC error! %d != %d\n", static_cast<std::int32_t>(content.storedCrc),
                        static_cast<std::int32_t>(content.computedCrc));
            std::fflush(stdout);
            text = std::move(content.text);
            return false;
        case DataFileStatus::cannotOpen:
        case DataFileStatus::malformed:
            break;
    }
    text.clear();
    return false;
}

std::string readParametersFile(const std::string& path) {
    std::string text;
    if (readDataFile(path, text)) return text;
    throw GameFieldException("Parameters file read error: '" + path + "' " +
                             describeDataFile(inspectDataFile(path)));
}

std::string describeDataFile(const DataFileContent& content) {
    switch (content.status) {
        case DataFileStatus::ok:
            return "holds text of another kind";
        case DataFileStatus::cannotOpen:
            return describeFileRead(content.read, kMaxDataFileBytes, content.readError);
        case DataFileStatus::malformed:
            return "is damaged";
        case DataFileStatus::crcMismatch:
            return "is damaged or from another build";
    }
    return "cannot be read";
}

bool writeDataFile(const std::string& path, std::string_view text) {
    return replaceFileContents(path, packDataFile(text, dataFileKey()));
}

DataFileWrite writeDataFileKeepingOld(
    const std::string& path, std::string_view text, const std::string& suffix,
    const std::function<bool(const DataFileContent&)>& keepAside) {
    DataFileWrite result;
    const DataFileContent old = inspectDataFile(path);
    if (keepAside(old)) {
        result.oldProblem = describeDataFile(old);
        result.keptAs = moveFileAside(path, suffix);
        if (result.keptAs.empty()) {
            result.error = errno;
            return result;
        }
    }
    result.written = writeDataFile(path, text);
    if (!result.written) result.error = errno;
    return result;
}
