// The score table: its order, what it keeps when it writes table.dat, the exact lines, and
// what happens to names and to damaged files on the way through the enciphered envelope.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "scores/ResultEntry.h"
#include "scores/TScoresTable.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own for table.dat, removed afterwards.
class ScoresFolder : public ::testing::Test {
  protected:
    // The process id in the folder name keeps test programs running at the same time apart.
    // Removing the folder first clears what a broken-off run with the same id left.
    // lastNameEntered() outlives a single test, so it is emptied here and again in TearDown;
    // otherwise defaultPlayerName would answer with a name from an earlier test.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("grubler_scores_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        lastNameEntered().clear();
    }
    void TearDown() override {
        fs::remove_all(dir);
        lastNameEntered().clear();
    }
    std::string path(const char* name = "table.dat") const { return (dir / name).string(); }
    // The bytes as they lie on disk, still enciphered. A file that cannot be opened gives an empty
    // string, just as an empty file does.
    std::string raw(const char* name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Puts bytes into table.dat without the envelope, so they stand for a damaged table. The
    // unnamed stream is closed at the end of the statement, so the bytes are in the file before
    // the caller goes on.
    void writeRaw(const std::string& bytes) const {
        std::ofstream(dir / "table.dat", std::ios::binary) << bytes;
    }
    fs::path dir;
};

// One record without its LF, which callers add where they build a payload. The skill is the digit
// held in the file, counted from 1, while storeResult and defaultPlayerName count from 0: skill 0
// there is "1" here.
std::string line(const std::string& name, int skill, int score, const char* date = "2002-3-30") {
    return std::string(date) + "\t" + name + "\t" + std::to_string(skill) + "\t" +
           std::to_string(score);
}

// Each case: lines added with addRecord in order, a skill removed (or none), the payload
// the table then writes.
struct WriteCase {
    const char* what;
    std::vector<std::string> added;
    // With nullptr, removeSkill is not called at all.
    const char* removed;
    std::string written;
};

// `count` lines of one name and skill, scores from `firstScore` down in steps of `step`.
std::string manyOf(const std::string& name, int count, int skill, int firstScore, int step) {
    // Every line ends in LF, as in a payload. For ("Bob", 10, 2, 120, 10) the scores run 120, 110
    // and so on down to 30.
    std::string text;
    for (int i = 0; i < count; ++i) text += line(name, skill, firstScore - i * step) + "\n";
    return text;
}

// Bob's twelve scores at skill 2 are 10 to 120, added worst first, so 10 and 20 are the two that
// must go. Ann's 5 and Bob's 1 at skill 1 are lower still but stay, because the limit counts a
// name and a skill together.
TEST(ScoresTable, WritesBestFirstAndKeepsTenPerNameAndSkill) {
    std::vector<std::string> twelveBob;
    for (int i = 1; i <= 12; ++i) twelveBob.push_back(line("Bob", 2, i * 10));
    twelveBob.push_back(line("Ann", 2, 5));
    twelveBob.push_back(line("Bob", 1, 1));

    // In the last case the score is read as far as it makes a number: "abc" gives 0 and " -12x"
    // gives -12, while values beyond the range of an int stop at its ends. Sorted, that puts C
    // first, then A, B and D.
    const WriteCase cases[] = {
        {"empty table", {}, nullptr, ""},
        {"exact line format",
         {line("Anonymous", 2, 1500)},
         nullptr,
         "2002-3-30\tAnonymous\t2\t1500\n"},
        {"best first",
         {line("A", 1, 10), line("B", 1, 30), line("C", 1, 20)},
         nullptr,
         line("B", 1, 30) + "\n" + line("C", 1, 20) + "\n" + line("A", 1, 10) + "\n"},
        {"equal scores: the later one first",
         {line("First", 1, 50), line("Second", 1, 50)},
         nullptr,
         line("Second", 1, 50) + "\n" + line("First", 1, 50) + "\n"},
        {"twelve of a name at one skill: its ten best, other names and skills kept", twelveBob,
         nullptr,
         manyOf("Bob", 10, 2, 120, 10) + line("Ann", 2, 5) + "\n" + line("Bob", 1, 1) + "\n"},
        {"removeSkill takes one skill, the rest keep their order",
         {line("A", 1, 10), line("B", 2, 40), line("C", 3, 30), line("D", 2, 20), line("E", 1, 10)},
         "2",
         line("C", 3, 30) + "\n" + line("E", 1, 10) + "\n" + line("A", 1, 10) + "\n"},
        {"a line without three TABs is not added",
         {"2002-3-30\tBob\t2", "2002-3-30\tBob\t2\t10\t5", line("Ann", 1, 7)},
         nullptr,
         line("Ann", 1, 7) + "\n"},
        {"score fields: no digits, sign, huge, negative huge",
         {"d\tA\t1\tabc", "d\tB\t1\t -12x", "d\tC\t1\t99999999999999999999",
          "d\tD\t1\t-99999999999999999999"},
         nullptr,
         "d\tC\t1\t2147483647\nd\tA\t1\t0\nd\tB\t1\t-12\nd\tD\t1\t-2147483648\n"},
    };
    for (const WriteCase& c : cases) {
        TScoresTable table;
        // The order of the calls matters: a record added later goes before those with an equal
        // score.
        for (const std::string& l : c.added) table.addRecord(l);
        if (c.removed) table.removeSkill(c.removed);
        EXPECT_EQ(table.payload(), c.written) << c.what;
    }
}

// Reading differs from addRecord on equal scores: the file is already in order, so ties stay as
// they stand. With addRecord's rule they would turn round at each load. Lines are still sorted by
// score, so 7 comes out before 5 though it stands second in the payload.
TEST(ScoresTable, ReadsLinesOfThePayload) {
    struct ReadCase {
        const char* what;
        std::string payload;
        std::string written;  // what the table then writes
    };
    const ReadCase cases[] = {
        {"last line without LF", "a\tA\t1\t5\nb\tB\t1\t7", "b\tB\t1\t7\na\tA\t1\t5\n"},
        {"CRs dropped", "a\tA\r\t1\t5\r\n", "a\tA\t1\t5\n"},
        {"last character a CR", "a\tA\t1\t5\r", "a\tA\t1\t5\n"},
        {"fourth TAB, two TABs and empty lines ignored", "a\tA\t1\t5\t\n\nb\tB\t1\n\nc\tC\t1\t9\n",
         "c\tC\t1\t9\n"},
        {"equal scores keep the file's order", "x\tFirst\t1\t5\nx\tSecond\t1\t5\nx\tThird\t1\t5\n",
         "x\tFirst\t1\t5\nx\tSecond\t1\t5\nx\tThird\t1\t5\n"},
    };
    for (const ReadCase& c : cases) {
        TScoresTable table;
        table.readPayload(c.payload);
        EXPECT_EQ(table.payload(), c.written) << c.what;
    }
}

// Each name is used once per skill, so the limit of ten per name does not come into play. Scores
// run from 1000 down to 851, and the hundred best end at 1000 - 99 = 901. With the single result
// of skill 2 that makes 100 + 100 + 1 = 201 records.
TEST(ScoresTable, KeepsAHundredResultsPerSkill) {
    TScoresTable table;
    for (int i = 0; i < 150; ++i) {
        table.addRecord(line("P" + std::to_string(i), 1, 1000 - i));
        table.addRecord(line("P" + std::to_string(i), 3, 1000 - i));
    }
    table.addRecord(line("Last", 2, 1));
    TScoresTable back;
    // The count is taken after a trip through the payload, so it tells what a saved table holds.
    back.readPayload(table.payload());
    EXPECT_EQ(back.records.size(), 201u);
    EXPECT_EQ(back.bestOfSkill("1", 1000).size(), 100u);
    EXPECT_EQ(back.bestOfSkill("1", 1000).back().first, 901);
    EXPECT_EQ(back.bestOfSkill("2", 1000).size(), 1u);
}

// Skill 2 gets the scores 200 to 214, and the list must run from 214 down to 205. Skills 1 and 3
// use the ranges from 100 and from 300, so a record of the wrong skill would show in its score
// too.
TEST(ScoresTable, ListsTheBestOfOneSkill) {
    TScoresTable table;
    for (int skill = 1; skill <= 3; ++skill)
        for (int i = 0; i < 15; ++i) table.addRecord(line("N", skill, skill * 100 + i));
    const auto expert = table.bestOfSkill("2", 10);
    ASSERT_EQ(expert.size(), 10u);
    for (size_t i = 0; i < expert.size(); ++i) {
        EXPECT_EQ(expert[i].first, 214 - static_cast<int>(i));
        EXPECT_EQ(expert[i].second.skill, "2");
    }
}

TEST_F(ScoresFolder, EqualScoresKeepTheirOrderAcrossSaveAndLoad) {
    TScoresTable table;
    table.addRecord(line("Older", 1, 100));
    table.addRecord(line("Newer", 1, 100));
    table.saveTable(path());
    // Each round loads what the round before saved. If loading or saving turned ties round, Newer
    // and Older would change places.
    for (int round = 0; round < 3; ++round) {
        TScoresTable back;
        EXPECT_EQ(back.loadTable(path()), TScoresTable::FileState::ok);
        const auto best = back.bestOfSkill("1", 10);
        ASSERT_EQ(best.size(), 2u);
        EXPECT_EQ(best[0].second.name, "Newer") << "round " << round;
        EXPECT_EQ(best[1].second.name, "Older") << "round " << round;
        back.saveTable(path());
    }
}

// The name is cut to 50 bytes before its end is trimmed: 49 letters, two spaces and a "y" are cut
// after the first space, and that space then goes, leaving 49. A name with nothing left becomes
// "Anonymous". The string with a zero byte needs its length given, or it would end at that byte.
TEST(PlayerName, IsCleanedBeforeItIsStored) {
    const struct {
        std::string typed, stored;
    } cases[] = {
        {"Bob", "Bob"},
        {"   Bob", "Bob"},
        {"Bob  \xA0 ", "Bob"},
        {"B\to\nb\r", "Bob"},
        {std::string("Bo\0b\x7F\x1B", 6), "Bob"},
        {"", "Anonymous"},
        {"   ", "Anonymous"},
        {"\t\r\n", "Anonymous"},
        {std::string(60, 'x'), std::string(50, 'x')},
        {std::string(49, 'x') + "  y", std::string(49, 'x')},
        {"Zo\xEB M\xFCller", "Zo\xEB M\xFCller"},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanPlayerName(c.typed), c.stored) << c.typed;
}

// A TAB or LF left in a name would split its record in the file. The number at the end keeps the
// names distinct once their control byte is gone, and the falling scores make the table's order
// the order of typing, so both lists can be compared by index.
TEST_F(ScoresFolder, NamesWithEveryRemovedByteSurviveTheFile) {
    std::vector<std::string> typed;
    for (int c = 0; c < 0x20; ++c)
        typed.push_back("N" + std::string(1, char(c)) + "x" + std::to_string(c));
    typed.push_back("N\x7Fx127");
    // The length 11 counts the spaces and control bytes around "Long". Cleaning strips the front,
    // and the cut at 50 leaves "Long " and 45 of the 70 letters.
    typed.push_back(std::string(" \t\r\n\x01 Long ", 11) + std::string(70, 'L'));
    int score = 1000;
    for (const std::string& name : typed) storeResult(path(), name, 1, score--, "2002-3-30");

    TScoresTable back;
    ASSERT_EQ(back.loadTable(path()), TScoresTable::FileState::ok);
    const auto best = back.bestOfSkill("2", 100);
    ASSERT_EQ(best.size(), typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(best[i].second.name, cleanPlayerName(typed[i]));
        EXPECT_EQ(best[i].second.date, "2002-3-30");
        EXPECT_EQ(best[i].first, 1000 - static_cast<int>(i));
    }
    EXPECT_EQ(best[0].second.name, "Nx0");
    EXPECT_EQ(best.back().second.name, "Long " + std::string(45, 'L'));
    EXPECT_EQ(lastNameEntered(), best.back().second.name);
}

// Names typed with accents are kept whole: the game's text is Windows-1252, and table.dat
// holds those bytes, one per letter, as it always has, so tables of earlier versions read the
// same.
TEST_F(ScoresFolder, AccentedNamesComeBackFromTheFileAsTyped) {
    const std::string names[] = {"Zo\xEB", "M\xFCller", "Se\xF1or", "J\xFCrgen \xC9lo\xEFse",
                                 "\xC5sa \xD8stergaard"};
    int score = 500;
    for (const std::string& name : names) storeResult(path(), name, 0, score--, "2027-1-1");

    std::string payload;
    ASSERT_TRUE(readDataFile(path(), payload));
    EXPECT_NE(payload.find("\tZo\xEB\t1\t500\n"), std::string::npos) << "one byte for the \xEB";
    EXPECT_NE(payload.find("\tSe\xF1or\t1\t498\n"), std::string::npos);
    // 0xC3 is the first byte UTF-8 would give each accented letter used here, and none of the
    // names has it as a Windows-1252 letter.
    EXPECT_EQ(payload.find("\xC3"), std::string::npos) << "no UTF-8 in the file";

    TScoresTable back;
    ASSERT_EQ(back.loadTable(path()), TScoresTable::FileState::ok);
    const auto best = back.bestOfSkill("1", 10);
    ASSERT_EQ(best.size(), std::size(names));
    for (size_t i = 0; i < best.size(); ++i) EXPECT_EQ(best[i].second.name, names[i]);
    // The last name has the lowest score, 496, so this answer cannot come from the best of the
    // skill.
    EXPECT_EQ(defaultPlayerName(back, 0), names[std::size(names) - 1]) << "the last one entered";
}

// The order of the steps matters: until the first storeResult no name has been entered, so the
// table decides. Skill 1 here means the lines with "2", where 500 beats 100; skill 2 means "3",
// which has no lines.
TEST_F(ScoresFolder, DefaultNameIsLastEnteredElseBestOfSkillElseAnonymous) {
    TScoresTable table;
    EXPECT_EQ(defaultPlayerName(table, 1), "Anonymous");
    table.addRecord(line("Novice", 1, 900));
    table.addRecord(line("Second", 2, 100));
    table.addRecord(line("Best", 2, 500));
    EXPECT_EQ(defaultPlayerName(table, 1), "Best");
    EXPECT_EQ(defaultPlayerName(table, 2), "Anonymous");
    storeResult(path(), "  Carol ", 0, 10, "2002-3-30");
    EXPECT_EQ(defaultPlayerName(table, 1), "Carol");
    // An empty name is remembered as "Anonymous" and so still goes before "Best", the name the
    // table would give.
    storeResult(path(), "", 0, 10, "2002-3-30");
    EXPECT_EQ(defaultPlayerName(table, 1), "Anonymous");
}

TEST_F(ScoresFolder, MissingFileIsCreatedByTheFirstResult) {
    TScoresTable table;
    EXPECT_EQ(table.loadTable(path()), TScoresTable::FileState::missing);
    EXPECT_TRUE(table.records.empty());
    storeResult(path(), "Bob", 2, 1500, "2026-12-18");
    std::string text;
    ASSERT_TRUE(readDataFile(path(), text));
    EXPECT_EQ(text, "2026-12-18\tBob\t3\t1500\n");
    EXPECT_FALSE(fs::exists(path("table.dat.bad")));
}

// A table.dat that cannot be read, for whatever reason, reads as an empty table and is never
// written over: storing a result moves it aside as table.dat.bad, tells the player in a
// sentence, and starts a new table with that result.
struct UnreadableTable {
    const char* what;
    // Puts the unreadable table.dat into the folder; false when the case cannot be made here.
    std::function<bool(const fs::path& dir)> make;
    // Words of the sentence the player is told.
    const char* said;
};

// The payload is a proper score line, so only the key can be the reason why the file is refused.
std::string otherKeyFile() {
    const unsigned char otherKey[8] = {'o', 't', 'h', 'e', 'r', 'k', 'y', 0};
    return packDataFile("2002-3-30\tBob\t1\t10\n", otherKey);
}

const UnreadableTable unreadableTables[] = {
    {"too short to be a data file",
     [](const fs::path& d) {
         std::ofstream(d / "table.dat", std::ios::binary) << "xy";
         return true;
     },
     "is damaged"},
    {"a broken last block",
     [](const fs::path& d) {
         std::ofstream(d / "table.dat", std::ios::binary) << std::string(40, '\x5A');
         return true;
     },
     "is damaged"},
    {"written with another key",
     [](const fs::path& d) {
         std::ofstream(d / "table.dat", std::ios::binary) << otherKeyFile();
         return true;
     },
     "is damaged"},
    {"a saved game's text",
     [](const fs::path& d) {
         // The envelope and key are right here, so the text deciphers well and is refused for its
         // contents, which gives a different sentence from "is damaged".
         std::ofstream(d / "table.dat", std::ios::binary)
             << packDataFile("1\t1\t0\t1\t4\t2350\t2\t", dataFileKey());
         return true;
     },
     "is no score table"},
    {"a whole table above the size bound",
     [](const fs::path& d) {
         // Each turn adds one line of 20 bytes, so the payload ends just above the bound, made of
         // valid lines only.
         std::string payload;
         while (payload.size() <= kMaxDataFileBytes) payload += line("Old", 1, 500) + "\n";
         std::ofstream(d / "table.dat", std::ios::binary) << packDataFile(payload, dataFileKey());
         return true;
     },
     "is larger than 4194304 bytes"},
    {"no permission to read it",
     [](const fs::path& d) {
         std::ofstream(d / "table.dat", std::ios::binary)
             << packDataFile(line("Old", 1, 500) + "\n", dataFileKey());
         fs::permissions(d / "table.dat", fs::perms::none);
         // Root reads any file: the case says nothing there (the link loop below opens
         // with an error for root too).
         return ::geteuid() != 0;
     },
     "cannot be read (Permission denied)"},
    {"a link that leads to itself",
     [](const fs::path& d) {
         // The relative target is looked up from the link's own folder, so the link names itself
         // and opening it fails.
         fs::create_symlink("table.dat", d / "table.dat");
         return true;
     },
     "cannot be read (Too many levels of symbolic links)"},
    {"a folder",
     [](const fs::path& d) {
         fs::create_directories(d / "table.dat" / "inside");
         return true;
     },
     "is not a regular file"},
};

TEST_F(ScoresFolder, AnUnreadableTableIsKeptAsBadAndThePlayerIsTold) {
    for (const UnreadableTable& c : unreadableTables) {
        SCOPED_TRACE(c.what);
        // A table.dat.bad from the case before would push this case's file on to table.dat.bad.2.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!c.make(dir)) continue;
        // symlink_status looks at the link itself; following the looping link would give an error
        // instead of a type.
        const fs::file_status before = fs::symlink_status(dir / "table.dat");
        const bool plainFile = fs::is_regular_file(before);
        const fs::perms mode = plainFile ? before.permissions() : fs::perms::none;
        // The file is made readable just long enough to copy its bytes. Its own mode must be back
        // before loadTable, or the case without permission would test nothing.
        if (plainFile) fs::permissions(dir / "table.dat", fs::perms::owner_read);
        const std::string bytes = plainFile ? raw("table.dat") : std::string();
        if (plainFile) fs::permissions(dir / "table.dat", mode);

        TScoresTable table;
        testing::internal::CaptureStdout();
        EXPECT_EQ(table.loadTable(path()), TScoresTable::FileState::damaged);
        EXPECT_TRUE(table.records.empty());

        testing::internal::CaptureStderr();
        storeResult(path(), "Ann", 0, 20, "2002-3-30");
        const std::string told = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(told.rfind("grubler: The score table table.dat ", 0), 0u) << told;
        EXPECT_NE(told.find(" (in " + dir.string() + ")\n"), std::string::npos) << told;
        EXPECT_NE(told.find(c.said), std::string::npos) << told;
        EXPECT_NE(told.find("kept as table.dat.bad and a new table begun."), std::string::npos)
            << told;

        // The old file is whole under its new name, whatever it was.
        const fs::file_status aside = fs::symlink_status(dir / "table.dat.bad");
        // An equal type shows that the thing itself was moved: a link is still a link and a folder
        // still a folder.
        EXPECT_EQ(aside.type(), before.type());
        if (plainFile) {
            // The mode moves along with the file, so the one without permissions needs the owner's
            // read bit before its bytes can be compared.
            fs::permissions(dir / "table.dat.bad", fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(raw("table.dat.bad"), bytes);
        }
        std::string text;
        ASSERT_TRUE(readDataFile(path(), text));
        EXPECT_EQ(text, "2002-3-30\tAnn\t1\t20\n");
    }
}

TEST_F(ScoresFolder, AnEarlierBadCopyIsNeverReplaced) {
    std::ofstream(dir / "table.dat.bad", std::ios::binary) << "first";
    writeRaw("second");
    testing::internal::CaptureStderr();
    storeResult(path(), "Ann", 0, 20, "2002-3-30");
    // The first storeResult left a good table.dat; this overwrites it with damage again, so the
    // second call has something to move aside.
    writeRaw("third");
    storeResult(path(), "Bob", 0, 30, "2002-3-30");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(raw("table.dat.bad"), "first");
    EXPECT_EQ(raw("table.dat.bad.2"), "second");
    EXPECT_EQ(raw("table.dat.bad.3"), "third");
    EXPECT_NE(told.find("kept as table.dat.bad.3 and"), std::string::npos) << told;
}

TEST_F(ScoresFolder, AResultThatCannotBeStoredIsToldAndTheOldTableStays) {
    // Every name a damaged table could be moved to is taken: it stays where it is.
    for (int n = 1; n < 100; ++n)
        std::ofstream(dir / ("table.dat.bad" + (n == 1 ? "" : "." + std::to_string(n))));
    writeRaw("damaged");
    testing::internal::CaptureStderr();
    storeResult(path(), "Ann", 0, 20, "2002-3-30");
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(raw("table.dat"), "damaged");
    EXPECT_NE(told.find("could not be moved aside"), std::string::npos) << told;
    EXPECT_NE(told.find("the result is not stored"), std::string::npos) << told;

    // A file-size limit (or a full disk) stops the write: the old table is whole. The limit
    // leaves room for the sentence on standard error, not for the table.
    for (int i = 0; i < 100; ++i)
        storeResult(path("good.dat"), "Ann" + std::to_string(i), 0, 20 + i, "2002-3-30");
    const std::string good = raw("good.dat");
    // The table must be well above the 1024 bytes allowed below, or the write would succeed.
    ASSERT_GT(good.size(), 2048u);
    struct rlimit was;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit small = was;
    // Only the soft limit is lowered, so the process may raise it again. Put no ASSERT between
    // setting and restoring it: a failing one leaves the test at once, and the limit would hold
    // for the tests after it.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    storeResult(path("good.dat"), "Bob", 0, 30, "2002-3-30");
    told = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &was);
    EXPECT_EQ(raw("good.dat"), good);
    EXPECT_NE(told.find("could not be written (File too large)"), std::string::npos) << told;
    // 99 names of bad copies, table.dat and good.dat make 101.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 101)
        << "no temporary file is left";
}

TEST_F(ScoresFolder, AGoodFileLeavesNoBadCopy) {
    storeResult(path(), "Ann", 0, 20, "2002-3-30");
    storeResult(path(), "Bob", 0, 30, "2002-3-30");
    EXPECT_FALSE(fs::exists(path("table.dat.bad")));
    TScoresTable back;
    back.loadTable(path());
    EXPECT_EQ(back.payload(), "2002-3-30\tBob\t1\t30\n2002-3-30\tAnn\t1\t20\n");
}

}  // namespace
