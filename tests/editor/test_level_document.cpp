// The pack being edited: the shipped levels read and saved unchanged are the same text, the
// edits and their undo, the pack's title, and the rules marked at their cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/FieldRules.h"
#include "editor/LevelDocument.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// The folder's name carries the process id, so test processes running side by side do not meet,
// but two Scratch objects alive in one process share a folder and the first destroyed empties it
// for both. Nothing here creates the folder. The destructor passes an error_code, so a failed
// removal cannot throw out of it.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("grubler_doc_" + std::to_string(::getpid()));
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Binary mode keeps line ends as they are on disk, which makes the comparisons exact to the byte.
// A file that cannot be opened reads as an empty string.
std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelDocument, TheShippedLevelsSavedUnchangedAreTheSameText) {
    const fs::path shipped = fs::path(GRUBLER_SOURCE_DIR) / "assets/levels";
    LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(shipped.string(), error)) << error;
    ASSERT_EQ(doc.levels.size(), 36u);
    EXPECT_FALSE(doc.modified());
    Scratch s;
    // Changing the folder after the load turns save() into a copy to another place, so the shipped
    // files are only read. The target does not exist yet and save() has to make it.
    doc.folder = (s.dir / "copy").string();
    ASSERT_TRUE(doc.save(error)) << error;
    for (const EditedLevel& level : doc.levels)
        EXPECT_EQ(fileText(s.dir / "copy" / level.fileName), fileText(shipped / level.fileName))
            << level.fileName;
    EXPECT_EQ(readLevelPack(doc.folder).levelText, readLevelPack(shipped.string()).levelText);
}

// Follows one pack from nothing through edits, undo and redo, then saves it with a level added and
// a level removed. The later steps build on the state left by the earlier ones, so their order
// matters.
TEST(LevelDocument, EditsUndoAndRedo) {
    Scratch s;
    LevelDocument doc;
    std::string error;
    // The folder does not exist. load() still succeeds, and the pack it makes up counts as
    // modified before any edit because none of it is on disk.
    ASSERT_TRUE(doc.load((s.dir / "new").string(), error)) << error;
    ASSERT_EQ(doc.levels.size(), 1u) << "a new pack starts with one level";
    EXPECT_TRUE(doc.modified());
    const EditedField start = doc.levels[0].fields[0];
    // checkpoint() comes before each edit and marks the state that undo() returns to. Three
    // checkpoints are set here, so three undos succeed and a fourth returns false.
    doc.checkpoint();
    doc.levels[0].fields[0].setActor(0, 10, '1');
    doc.checkpoint();
    // The first argument is the level, the second the field within it. Two floors become three,
    // and the monster placed on floor 0 is still on floor 0 afterwards.
    ASSERT_TRUE(doc.addFloor(0, 0));
    EXPECT_EQ(doc.levels[0].fields[0].floorCount(), 3);
    EXPECT_EQ(doc.levels[0].fields[0].actorAt(0, 10), '1');
    doc.checkpoint();
    // Copies field 0 of level 0 over field 2 of the same level.
    doc.copyVariant(0, 0, 2);
    EXPECT_EQ(doc.levels[0].fields[2].rows, doc.levels[0].fields[0].rows);
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.levels[0].fields[0], start);
    EXPECT_FALSE(doc.undo());
    // One redo brings back only the first edit, the '1' at column 10.
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.levels[0].fields[0].actorAt(0, 10), '1');

    doc.addLevel(0);
    ASSERT_EQ(doc.levels.size(), 2u);
    // File names must stay in the order of the levels, also after a level is put in.
    EXPECT_LT(doc.levels[0].fileName, doc.levels[1].fileName);
    ASSERT_TRUE(doc.save(error)) << error;
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(readLevelPack(doc.folder).files.size(), 2u) << "what the editor saves reads";
    doc.removeLevel(0);
    // Saving has to take the removed level's file out of the folder too: the pack read back counts
    // files, and a leftover would make it 2.
    ASSERT_TRUE(doc.save(error)) << error;
    EXPECT_EQ(readLevelPack(doc.folder).files.size(), 1u);
    EXPECT_FALSE(doc.removeFloor(0, 1)) << "two floors stay";

    // A pole through the top floor taken away starts at the new top floor.
    EditedField& f = doc.levels[0].fields[1];
    // f refers into doc.levels, so the steps below rely on addFloor() and removeFloor() changing
    // that field in place.
    ASSERT_TRUE(doc.addFloor(0, 1));
    // Column 5 becomes a pole over three floors: 'v' on floor 2, '|' on floor 1 and the '^'
    // already on floor 0. When floor 2 goes, the '|' on floor 1 has to turn into 'v', or the pole
    // would have no top.
    f.setFloor(2, 5, 'v');
    f.setFloor(1, 5, '|');
    ASSERT_TRUE(doc.removeFloor(0, 1));
    EXPECT_EQ(f.floorAt(1, 5), 'v');
    EXPECT_EQ(f.floorAt(0, 5), '^');
    EXPECT_TRUE(fieldRuleMarks(f).empty());
}

TEST(LevelDocument, TheTitleIsEditedUndoneAndSavedWithThePack) {
    Scratch s;
    // The folder's name is checked further down, where it stands in for a missing title.
    const fs::path pack = s.dir / "titled";
    fs::create_directories(pack);
    // The folder has to exist before this copy. With an existing directory as target the file
    // keeps its own name inside it; otherwise the file itself would be created under the name
    // "titled".
    fs::copy(fs::path(GRUBLER_SOURCE_DIR) / "assets/levels/01-first-dig.txt", pack);
    // A title file written by hand, with a second line, is kept as it is while its title is.
    const std::string byHand = "Old mines  \r\nby a player\n";
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before load() reads them.
    std::ofstream(pack / kLevelPackTitleFile, std::ios::binary) << byHand;
    LevelDocument doc;
    std::string error;
    ASSERT_TRUE(doc.load(pack.string(), error)) << error;
    // Only the first line counts, without its trailing blanks and carriage return.
    EXPECT_EQ(doc.title, "Old mines");
    EXPECT_EQ(doc.title, levelPackTitle(pack.string()));
    doc.checkpoint();
    // Only a level changes here, so the save must leave the title file alone to the byte, second
    // line included.
    doc.levels[0].fields[0].setActor(0, 12, 's');
    ASSERT_TRUE(doc.save(error)) << error;
    EXPECT_EQ(fileText(pack / kLevelPackTitleFile), byHand);

    // The title belongs to the state a checkpoint keeps. Undoing back to what was last saved makes
    // modified() false again.
    doc.checkpoint();
    doc.title = "Deep mines";
    EXPECT_TRUE(doc.modified()) << "a new title is a change";
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.title, "Old mines");
    EXPECT_FALSE(doc.modified());
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.title, "Deep mines");
    ASSERT_TRUE(doc.save(error)) << error;
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(levelPackTitle(pack.string()), "Deep mines");
    EXPECT_EQ(readLevelPack(pack.string()).title, "Deep mines");

    // Read back, the pack is the one saved, title included.
    LevelDocument again;
    ASSERT_TRUE(again.load(pack.string(), error)) << error;
    EXPECT_EQ(again.title, doc.title);
    EXPECT_EQ(again.levels, doc.levels);
    EXPECT_FALSE(again.modified());

    // No title: the file goes and the folder's name shows.
    again.checkpoint();
    again.title.clear();
    ASSERT_TRUE(again.save(error)) << error;
    EXPECT_FALSE(fs::exists(pack / kLevelPackTitleFile));
    EXPECT_EQ(levelPackTitle(pack.string()), "titled");

    // A new pack saved with a title has it.
    LevelDocument fresh;
    ASSERT_TRUE(fresh.load((s.dir / "new").string(), error)) << error;
    // For a folder that does not exist the document's title is empty; it does not take the
    // folder's name.
    EXPECT_EQ(fresh.title, "");
    fresh.title = "First try";
    ASSERT_TRUE(fresh.save(error)) << error;
    EXPECT_EQ(readLevelPack(fresh.folder).title, "First try");
}

// Cleaning cuts at the first line break, drops control characters without putting a space in their
// place, trims blanks at both ends and limits the length. The limit counts characters, not bytes:
// 39 letters and a two-byte umlaut are 40 characters in 41 bytes.
TEST(LevelDocument, TitlesAreOneCleanLine) {
    const std::string forty(LevelDocument::kMaxTitleLength, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"Deep mines", "Deep mines"},
        {"   spaced out  ", "spaced out"},
        {"two\nlines", "two"},
        {"tab\tand\x7f bell\a", "taband bell"},
        {"      ", ""},
        {forty + "b", forty},
        // 39 letters and an a-umlaut of two bytes fit; one more character does not.
        {std::string(39, 'a') + "\xc3\xa4" + "x", std::string(39, 'a') + "\xc3\xa4"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(LevelDocument::cleanTitle(typed), kept) << typed;
}

TEST(FieldRules, BrokenRulesAreMarkedAtTheirCells) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;  // actor line, floor line
        std::vector<std::pair<int, int>> at;
        std::string sentence;
    };
    // Rows are listed from the top floor down while the marks count floors from the bottom, so in
    // these two-floor fields the first row is floor 1. In "two heroes" the M in the first row is
    // {1, 2} and the one in the second row {0, 10}. Rules with no cell to blame, such as a missing
    // hero, are marked at column 0 of the top floor.
    const Case cases[] = {
        {"a good field",
         {{"  M     d            1      ", "-----v----------------------"},
          {"                            ", "-----^----------------------"}},
         {},
         ""},
        {"no hero",
         {{"        d            1      ", "-----v----------------------"},
          {"                            ", "-----^----------------------"}},
         {{1, 0}},
         "The field has no hero: place one (M)."},
        {"two heroes",
         {{"  M     d            1      ", "-----v----------------------"},
          {"          M                 ", "-----^----------------------"}},
         {{1, 2}, {0, 10}},
         "There are 2 heroes; a field has exactly one."},
        {"a pole top over a tile",
         {{"  M     d            1      ", "-----v----------------------"},
          {"                            ", "----------------------------"}},
         {{1, 5}},
         "This pole top stands over a tile, not over a foot."},
        {"nothing to win",
         {{"  M                         ", "-----v----------------------"},
          {"                            ", "-----^----------------------"}},
         {{1, 0}},
         "Nothing here ends the level: place a star or a monster that can die."},
        {"a red monster on two floors",
         {{"  M     d            3      ", "-----v----------------------"},
          {"                            ", "-----^----------------------"}},
         {{1, 21}},
         "This monster needs a fall of 3 floors and no hole it can reach gives one."},
    };
    for (const Case& c : cases) {
        // Each floor takes two entries in rows, the actor line and then the floor line. The second
        // half of each entry stays empty.
        EditedField f;
        for (const auto& [actors, floor] : c.rows) {
            f.rows.push_back({actors, ""});
            f.rows.push_back({floor, ""});
        }
        const std::vector<RuleMark> marks = fieldRuleMarks(f);
        // The count has to match before the loop, which indexes c.at by the number of marks. The
        // order of the marks is checked as well.
        ASSERT_EQ(marks.size(), c.at.size()) << c.what;
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].floor, c.at[i].first) << c.what;
            EXPECT_EQ(marks[i].pos, c.at[i].second) << c.what;
            EXPECT_EQ(marks[i].sentence, c.sentence) << c.what;
        }
    }
}

}  // namespace
