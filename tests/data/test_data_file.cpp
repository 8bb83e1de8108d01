// The enciphered data file envelope: file layout, reading every kind of damaged file, and
// replacing a file without ever losing the old one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Crc32.h"
#include "data/DataFile.h"
#include "data/Des.h"

namespace fs = std::filesystem;

namespace {

// A missing or unopenable file comes back as an empty string, the same as an empty file, so a
// caller that cares must check existence separately.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes straight to the named path, truncating what is there, with no envelope and no check. The
// temporary stream closes at the end of the statement, so the bytes can be read back as soon as
// this returns.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The check is the last four bytes, lowest byte first, so the loop starts at the highest one:
// bytes 01 00 00 00 give 1. The file must hold at least four bytes, or the index wraps round.
std::uint32_t storedCrc(const std::string& file) {
    std::uint32_t crc = 0;
    for (int i = 3; i >= 0; --i) {
        crc = (crc << 8) |
              static_cast<unsigned char>(file[file.size() - 4 + static_cast<std::size_t>(i)]);
    }
    return crc;
}

// The block transform written out independently: swap the bit pairs of every byte, run
// plain DES, swap again.
unsigned char swapPairs(unsigned char x) {
    unsigned char out = 0;
    // Pair 0 (bits 0-1) moves to bits 6-7, pair 1 to bits 4-5 and so on: 0x1B (00 01 10 11)
    // becomes 0xE4 (11 10 01 00). Applying it twice gives the byte back.
    for (int group = 0; group < 4; ++group) out |= ((x >> (2 * group)) & 3) << (6 - 2 * group);
    return out;
}

// Handles exactly one block of 8 bytes and knows nothing of chaining; callers undo that with
// xorBlocks. Because the swap is its own inverse, the same swaps before and after DES serve both
// directions.
std::string referenceBlock(const std::string& block, bool encipher) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = swapPairs(static_cast<unsigned char>(block[i]));
    const Des des(dataFileKey());
    encipher ? des.encipherBlock(b) : des.decipherBlock(b);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(swapPairs(b[i]));
    return out;
}

std::string referenceDecipherBlock(const std::string& block) {
    return referenceBlock(block, false);
}

std::string referenceEncipherBlock(const std::string& block) {
    return referenceBlock(block, true);
}

// Removes the chaining from a deciphered block: the plain text of block n is its deciphered form
// XOR cipher block n-1. Both strings need at least 8 bytes.
std::string xorBlocks(std::string a, const std::string& b) {
    for (int i = 0; i < 8; ++i) a[i] = static_cast<char>(a[i] ^ b[i]);
    return a;
}

// Gives each test an empty directory of its own, so that tests can list it and be sure that every
// entry comes from them.
class DataFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "grubler-datafile-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string;
        // dir is set only once the directory exists.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all deletes symbolic links themselves and not their targets, so a link to a device or
    // to another file does no harm here.
    void TearDown() override { fs::remove_all(dir); }

    // Reads a file and returns what readDataFile printed.
    std::string read(const fs::path& path, bool& ok, std::string& text) {
        // The capture has to be ended by GetCapturedStdout before another can start. Callers
        // preset ok and text to wrong values to prove that readDataFile sets both.
        testing::internal::CaptureStdout();
        ok = readDataFile(path.string(), text);
        return testing::internal::GetCapturedStdout();
    }

    // Directory order is unspecified: compare the result directly only when one entry is expected,
    // otherwise sort it first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir;
};

TEST_F(DataFile, KeyComesFromTheBuildSetting) {
    // Eight bytes are compared, the last of them zero, so the build setting must be exactly seven
    // characters long.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dataFileKey()), 8),
              std::string(GRUBLER_DATA_KEY) + '\0');
}

TEST_F(DataFile, SizesFollowTheTextLength) {
    // The size is 8 * (length / 8 + 1) + 4: a last block is always there to carry the count, then
    // comes the 4-byte check. So 7 bytes give 8 + 4 = 12, while 8 bytes need a second block and
    // give 16 + 4 = 20.
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 12}, {1, 12}, {7, 12}, {8, 20}, {13, 20}, {15, 20}, {16, 28}, {17, 28},
    };
    for (const auto& [length, size] : cases) {
        const fs::path file = dir / "sized.dat";
        writeDataFile(file.string(), std::string(length, 'x'));
        EXPECT_EQ(fs::file_size(file), size) << length;
    }
    writeDataFile((dir / "empty.dat").string(), "");
    // The check covers the text alone: this file holds a whole cipher block, yet its check is the
    // CRC of no bytes, 0.
    EXPECT_EQ(storedCrc(readBytes(dir / "empty.dat")), 0u);
}

TEST_F(DataFile, BlocksAreChainedAndTheLastOneCarriesTheCount) {
    const std::string text = "Grubler digs!";  // 13 bytes: one full block and 5 more
    const std::string file = packDataFile(text, dataFileKey());
    ASSERT_EQ(file.size(), 20u);
    const std::string c0 = file.substr(0, 8), c1 = file.substr(8, 8);

    // The first block has no predecessor, so deciphering alone yields its text; the second must
    // also be XORed with c0.
    EXPECT_EQ(referenceDecipherBlock(c0), text.substr(0, 8));
    const std::string p1 = xorBlocks(referenceDecipherBlock(c1), c0);
    EXPECT_EQ(p1.substr(0, 5), text.substr(8));
    EXPECT_EQ(p1.substr(5, 2), c0.substr(5, 2));  // filler: the previous cipher bytes
    // The last byte of the last block counts the text bytes in that block: 13 - 8 = 5.
    EXPECT_EQ(p1[7], 5);
    EXPECT_EQ(storedCrc(file), crc32(text));

    // A whole number of blocks is followed by a block whose count is zero.
    const std::string full = packDataFile("12345678", dataFileKey());
    ASSERT_EQ(full.size(), 20u);
    EXPECT_EQ(referenceDecipherBlock(full.substr(0, 8)), "12345678");
    EXPECT_EQ(xorBlocks(referenceDecipherBlock(full.substr(8, 8)), full.substr(0, 8))[7], 0);
}

TEST_F(DataFile, RoundTripsAnyBytes) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // The explicit length 5 keeps the zero bytes, which a plain C string would end at.
    std::vector<std::string> texts = {"", std::string("a\0b\0\0", 5), "line\r\nend\n", all};
    // Lengths 1 to 24 meet every remainder modulo 8 three times, including the whole blocks 8, 16
    // and 24.
    for (std::size_t n = 1; n <= 24; ++n) texts.push_back(all.substr(100, n));
    for (const std::string& text : texts) {
        const fs::path file = dir / "trip.dat";
        writeDataFile(file.string(), text);
        bool ok = false;
        std::string back = "stale";
        EXPECT_EQ(read(file, ok, back), "");
        EXPECT_TRUE(ok) << text.size();
        EXPECT_EQ(back, text);
    }
}

// With 8 bytes of text the extra block holds only filler and a count of 0. The seed therefore
// changes the file but not the text read from it.
TEST_F(DataFile, FillerOfTheExtraBlockComesFromRand) {
    std::srand(7);
    const std::string a = packDataFile("8 bytes!", dataFileKey());
    std::srand(7);
    EXPECT_EQ(packDataFile("8 bytes!", dataFileKey()), a);
    std::srand(8);
    const std::string b = packDataFile("8 bytes!", dataFileKey());
    EXPECT_NE(b, a);
    std::string text;
    // decipherText takes the cipher blocks alone, so the 4-byte check is cut off: 20 - 4 = 16.
    EXPECT_TRUE(decipherText(std::string_view(b).substr(0, 16), dataFileKey(), text));
    EXPECT_EQ(text, "8 bytes!");
}

TEST_F(DataFile, ReadsDamagedAndOddFilesAsTheGameExpects) {
    const std::string good = packDataFile("0123456789abcdefXYZ", dataFileKey());  // 24 + 4 bytes
    // Deciphers to a count of 8, one above the largest valid value. The zero check matches an
    // empty text, so the count alone makes this file fail.
    const std::string badCount =
        referenceEncipherBlock(std::string("\0\0\0\0\0\0\0\x08", 8)) + std::string(4, '\0');
    std::string flippedCrc = good;
    // The last byte is the highest byte of the check, so the text still deciphers whole and only
    // the comparison fails.
    flippedCrc[good.size() - 1] ^= 0x01;
    std::string zeroCrcOnNine = packDataFile("123456789", dataFileKey());
    zeroCrcOnNine.replace(zeroCrcOnNine.size() - 4, 4, std::string(4, '\0'));

    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        std::string text;
        std::string printed;
    };
    // Without a CRC mismatch nothing is printed, even on failure. Bytes that do not fill a block
    // before the check are ignored: 27 bytes count as three blocks and 3 strays. A wrong check
    // still delivers the text, with ok false. In the last case the CRC is 4236843288, which as a
    // signed 32-bit number is 4236843288 - 4294967296 = -58124008.
    const Case cases[] = {
        {"empty file", "", true, "", ""},
        {"one byte", "\x01", false, "", ""},
        {"three bytes", std::string(3, '\0'), false, "", ""},
        {"only a zero check", std::string(4, '\0'), true, "", ""},
        {"only a check of one", std::string("\x01\0\0\0", 4), false, "", "CRC error! 1 != 0\n"},
        {"no whole block", std::string(7, 'j') + std::string(4, '\0'), true, "", ""},
        {"count above seven", badCount, false, "", ""},
        {"stray bytes before the check", good.substr(0, 24) + "abc" + good.substr(24), true,
         "0123456789abcdefXYZ", ""},
        {"damaged check", flippedCrc, false, "0123456789abcdefXYZ",
         "CRC error! " + std::to_string(static_cast<std::int32_t>(storedCrc(flippedCrc))) + " != " +
             std::to_string(static_cast<std::int32_t>(crc32("0123456789abcdefXYZ"))) + "\n"},
        {"check printed as signed numbers", zeroCrcOnNine, false, "123456789",
         "CRC error! 0 != -58124008\n"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "odd.dat";
        writeBytes(file, c.bytes);
        // Starts as the opposite of the expected result, so a flag left untouched fails the test.
        bool ok = !c.ok;
        std::string text = "stale";
        EXPECT_EQ(read(file, ok, text), c.printed) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(DataFile, OneFlippedBitSpoilsItsBlockAndTheNext) {
    const std::string text = "first8b_second8_third8b_";
    std::string bytes = packDataFile(text, dataFileKey());
    // Block 0 is garbled by the cipher, and block 1 has the same bit flipped through the chaining.
    // Block 2 depends only on cipher blocks 1 and 2, and the count block on 2 and 3, so the length
    // stays 24.
    bytes[3] ^= 0x10;  // in the first cipher block
    writeBytes(dir / "flip.dat", bytes);
    bool ok = true;
    std::string back;
    const std::string printed = read(dir / "flip.dat", ok, back);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed.rfind("CRC error! ", 0), 0u) << printed;
    ASSERT_EQ(back.size(), text.size());
    EXPECT_NE(back.substr(0, 8), text.substr(0, 8));
    EXPECT_NE(back.substr(8, 8), text.substr(8, 8));
    EXPECT_EQ(back.substr(16), text.substr(16));
}

TEST_F(DataFile, MissingOrUnreadableFilesFailQuietly) {
    // The second path is the directory itself: it exists but cannot be read as a file.
    for (const fs::path& path : {dir / "absent.dat", dir}) {
        bool ok = true;
        std::string text = "stale";
        EXPECT_EQ(read(path, ok, text), "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, "");
    }
    // A save neither creates missing folders nor throws when it cannot write.
    writeDataFile((dir / "no" / "such" / "folder.dat").string(), "text");
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(DataFile, ReadsOnlyRegularFilesOfBoundedSize) {
    // Each of these would make a plain read hang for ever or fill the memory.
    ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
    // The status must describe what the link leads to, here a device that never ends.
    fs::create_symlink("/dev/zero", dir / "zero.dat");
    // The comma operator creates the empty file first, since resize_file needs an existing one.
    // The limit is inclusive: exactly kMaxDataFileBytes is read, one byte more is refused.
    fs::resize_file((writeBytes(dir / "huge.dat", ""), dir / "huge.dat"), kMaxDataFileBytes + 1);
    fs::resize_file((writeBytes(dir / "largest.dat", ""), dir / "largest.dat"), kMaxDataFileBytes);
    struct Case {
        const char* name;
        FileReadStatus status;
    } cases[] = {
        {"fifo.dat", FileReadStatus::notRegular}, {"zero.dat", FileReadStatus::notRegular},
        {"huge.dat", FileReadStatus::tooLarge},   {"largest.dat", FileReadStatus::ok},
        {"absent.dat", FileReadStatus::missing},
    };
    for (const Case& c : cases) {
        std::string bytes = "stale";
        EXPECT_EQ(readRegularFile((dir / c.name).string(), bytes), c.status) << c.name;
        EXPECT_EQ(bytes.size(), c.status == FileReadStatus::ok ? kMaxDataFileBytes : 0u) << c.name;
        bool ok = true;
        std::string text;
        read(dir / c.name, ok, text);
        // This holds for largest.dat too: it passes the size limit, but its zero bytes are no
        // valid data file.
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(inspectDataFile((dir / c.name).string()).read, c.status) << c.name;
    }
    EXPECT_EQ(describeFileRead(FileReadStatus::tooLarge, 100), "is larger than 100 bytes");
}

TEST_F(DataFile, ReplacesTheOldFileAndLeavesNothingBehind) {
    const fs::path file = dir / "table.dat";
    writeDataFile(file.string(), "old scores");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so the last
    // check shows that the old file's mode is carried over to the new one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeDataFile(file.string(), "new scores");
    bool ok = false;
    std::string text;
    read(file, ok, text);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "new scores");
    EXPECT_EQ(entries(), std::vector<std::string>{"table.dat"});
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DataFile, ReplacesALinkInsteadOfWritingThroughIt) {
    // Whatever a link at the name points to (run as root, that could be any file) stays as
    // it was; the name becomes the game's own regular file.
    writeBytes(dir / "victim", "precious");
    fs::create_symlink("victim", dir / "link.dat");
    writeDataFile((dir / "link.dat").string(), "new");
    EXPECT_EQ(readBytes(dir / "victim"), "precious");
    // symlink_status looks at the name itself; status would follow a link and report its regular
    // target, hiding a link left in place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link.dat")));
    bool ok = false;
    std::string text;
    read(dir / "link.dat", ok, text);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "new");
}

TEST_F(DataFile, AWriteBeyondTheFileSizeLimitFailsQuietlyAndKeepsTheOldFile) {
    const fs::path file = dir / "state.dat";
    // Five bytes of text make a 12-byte file, well under the 64-byte limit set below, while the
    // 4096-byte save goes far beyond it. The death test runs in a child process, so neither the
    // limit nor the signal setting reaches the other tests.
    writeDataFile(file.string(), "1\t2\t3");
    const std::string before = readBytes(file);

    // The largest file the process may write (ulimit -f) is smaller than the new one, and
    // SIGXFSZ has its default action, which would end the program: the save must fail the
    // way it does on a full disk and the program go on.
    EXPECT_EXIT(
        {
            ::signal(SIGXFSZ, SIG_DFL);
            struct rlimit small;
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &small);
            writeDataFile(file.string(), std::string(4096, 'n'));
            std::_Exit(readBytes(file) == before ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes(file), before);
    // The failed save must also clear away its partly written temporary file.
    EXPECT_EQ(entries(), std::vector<std::string>{"state.dat"});
}

TEST_F(DataFile, ASaveRemovesTheTemporaryFilesOfKilledSaves) {
    // The process number of a program that has ended, as a killed save leaves it in the name.
    const pid_t child = ::fork();
    // _Exit skips exit handlers and stream flushing, so the child does not repeat work that
    // belongs to the test program.
    if (child == 0) std::_Exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Only after waitpid is the child really gone; until then its number still belongs to a zombie
    // process.
    const std::string dead = std::to_string(child);
    const std::string ours = std::to_string(::getpid());
    writeBytes(dir / ("state.dat.tmp." + dead + ".0"), "half a save");
    writeBytes(dir / ("state.dat.tmp." + dead + ".17"), "another");
    // Our own process's leftover from long ago (its number was used before).
    writeBytes(dir / ("state.dat.tmp." + ours + ".9"), "old");
    // Age decides where the process number cannot: this process is alive, so its number alone
    // would make the leftover look like a save under way.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(dir / ("state.dat.tmp." + ours + ".9"), longAgo);
    // Not of our naming, or another file's: left alone.
    writeBytes(dir / "state.dat.tmp.notes", "mine");
    writeBytes(dir / ("table.dat.tmp." + dead + ".1"), "the score table's");

    // A second game in the middle of its own save: its fresh file is its, and stays.
    const pid_t other = ::fork();
    // The child sleeps in pause so that its process number stays live during the save below.
    if (other == 0) {
        ::pause();
        std::_Exit(0);
    }
    ASSERT_GT(other, 0);
    // The destructor ends and reaps the child even when the test returns early, so no sleeping
    // process is left behind.
    struct EndOther {
        pid_t pid;
        ~EndOther() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } endOther{other};
    const std::string live = std::to_string(other);
    writeBytes(dir / ("state.dat.tmp." + live + ".4"), "a save under way");
    // The same process's file from long ago is a leftover all the same.
    writeBytes(dir / ("state.dat.tmp." + live + ".1"), "left long ago");
    fs::last_write_time(dir / ("state.dat.tmp." + live + ".1"), longAgo);

    writeDataFile((dir / "state.dat").string(), "saved");
    std::vector<std::string> names = entries();
    std::sort(names.begin(), names.end());
    // Gone are both files of the dead process, our own old one and the live process's old one.
    // Digits sort before letters, which puts the live process's file ahead of "notes".
    EXPECT_EQ(names, (std::vector<std::string>{"state.dat", "state.dat.tmp." + live + ".4",
                                               "state.dat.tmp.notes",
                                               "table.dat.tmp." + dead + ".1"}));
    EXPECT_EQ(readBytes(dir / ("state.dat.tmp." + live + ".4")), "a save under way");
}

}  // namespace
