#pragma once
// The level pack being edited: every level file as the editor holds it, its fields as grids of
// characters in the level text's own symbols, and everything else of the file (remarks after
// the lines, the opening lines, comments between fields) kept word for word, so that a pack
// read and saved unchanged is the same text. The pack's title is edited with it. Every change
// is one step that undo takes back.

#include <string>
#include <vector>

// One line of a field: the cells between the two ':' and whatever follows the closing ':'.
struct FieldRow {
    std::string cells;
    std::string tail;
    bool operator==(const FieldRow&) const = default;
};

// One field: its opening ":::" line, its rows (top floor first, an actor line and a floor line
// per floor), its closing line and the comment lines before it.
struct EditedField {
    std::vector<std::string> before;  // "//" lines between the previous field and this one
    std::string opening = ":::";
    std::vector<FieldRow> rows;
    std::string closing = ":::";
    bool operator==(const EditedField&) const = default;

    int floorCount() const { return static_cast<int>(rows.size() / 2); }
    int floorLength() const { return rows.empty() ? 0 : static_cast<int>(rows[0].cells.size()); }
    // The actor or floor symbol at a floor (0 the bottom) and position; ' ' outside.
    char actorAt(int floor, int pos) const;
    char floorAt(int floor, int pos) const;
    void setActor(int floor, int pos, char c);
    void setFloor(int floor, int pos, char c);
    // The field text as the level reader reads it, opening and closing lines included.
    std::string text() const;
    // What the field parser reads after the opening line: the rows and the closing line.
    std::string body() const;
};

// One level file: its three fields and the comment lines after the last one.
struct EditedLevel {
    std::string fileName;  // "01-first-dig.txt"
    EditedField fields[3];
    std::vector<std::string> after;
    bool operator==(const EditedLevel&) const = default;
    std::string text() const;
};

class LevelDocument {
  public:
    // The widest field the game screen shows.
    static constexpr int kWidth = 28;
    // The most characters a pack's title holds: it stands on one line of the level choice.
    static constexpr size_t kMaxTitleLength = 40;

    // Reads the pack in `folder`; false, with the reason, when a file does not read. A folder
    // that does not exist gives an empty pack (a new one) and true.
    bool load(const std::string& folder, std::string& error);
    // Reads one level file's text; false with "line N: ..." when it is not three fields.
    static bool parseLevel(const std::string& text, EditedLevel& level, std::string& error);
    // Writes every level file through a temporary file renamed over the old one, and removes
    // the files of levels taken out; a title changed since it was read is written the same way
    // (an empty one removes the title file). False, with the reason, when a file cannot be
    // written.
    bool save(std::string& error);

    // A title as a pack keeps it: one line without control characters, the spaces around it
    // dropped, at most kMaxTitleLength characters (a character of several bytes kept whole).
    static std::string cleanTitle(const std::string& text);

    // A new level after `index` (its three fields the same simple field), named to sort there.
    void addLevel(int index);
    // Takes out a level; the last one stays.
    void removeLevel(int index);
    // A floor more on top of every variant... of the field `skill` of `level`: at most 4.
    bool addFloor(int level, int skill);
    // The top floor of the field taken away: at least 2 stay. A pole that passed through the
    // new top floor starts there.
    bool removeFloor(int level, int skill);
    // The rows of one variant put over another's.
    void copyVariant(int level, int from, int to);

    // Remember the pack as it is before a change; undo goes back to it.
    void checkpoint();
    bool undo();
    bool redo();
    // Whether the pack differs from what was read or last saved.
    bool modified() const { return levels != saved_ || title != savedTitle_; }

    // The level section of the pack as it stands (the level files joined).
    std::string levelText() const;
    // A simple field: the hero and a star on the top floor, tiles under them, a pole down at
    // the left.
    static EditedField simpleField();

    std::string folder;
    std::vector<EditedLevel> levels;
    // The pack's title as the player's level choice shows it; empty: the pack has none and the
    // folder's name shows instead.
    std::string title;
    std::vector<std::string> removedFiles;  // names of level files to delete on save

  private:
    // What one undo step puts back.
    struct Snapshot {
        std::vector<EditedLevel> levels;
        std::string title;
    };
    std::vector<Snapshot> undo_, redo_;
    std::vector<EditedLevel> saved_;
    std::string savedTitle_;
};
