/*
 * Turns level files into rows of cells the editor can change, and turns them back into text. load
 * runs the .txt files of a folder through parseLevel and keeps a copy as the saved state; save
 * writes the levels to the same folder and renews that copy, which modified() compares with. The
 * editing methods change the levels in place and record nothing themselves, so checkpoint has to
 * be called before a change for undo to take it back. An undo step holds the levels and the title,
 * but not the list of files to remove.
 */
#include "editor/LevelDocument.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "data/SafeFile.h"
#include "world/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// Rows run from the top floor down, the actor line first, while floors count from the bottom. With
// 3 floors, the floor line of floor 0 is row 2 * (3 - 1 - 0) + 1 = 5, the last one, and the actor
// line of floor 2 is row 0. The caller checks the range.
size_t rowIndex(const EditedField& f, int floor, bool floorLine) {
    return static_cast<size_t>(2 * (f.floorCount() - 1 - floor) + (floorLine ? 1 : 0));
}

// A '\r' before the line end stays part of the line; in a field row it lands in the tail, so
// text() writes it back.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

char EditedField::actorAt(int floor, int pos) const {
    if (floor < 0 || floor >= floorCount() || pos < 0 || pos >= floorLength()) return ' ';
    return rows[rowIndex(*this, floor, false)].cells[static_cast<size_t>(pos)];
}

char EditedField::floorAt(int floor, int pos) const {
    if (floor < 0 || floor >= floorCount() || pos < 0 || pos >= floorLength()) return ' ';
    return rows[rowIndex(*this, floor, true)].cells[static_cast<size_t>(pos)];
}

void EditedField::setActor(int floor, int pos, char c) {
    if (floor < 0 || floor >= floorCount() || pos < 0 || pos >= floorLength()) return;
    rows[rowIndex(*this, floor, false)].cells[static_cast<size_t>(pos)] = c;
}

void EditedField::setFloor(int floor, int pos, char c) {
    if (floor < 0 || floor >= floorCount() || pos < 0 || pos >= floorLength()) return;
    rows[rowIndex(*this, floor, true)].cells[static_cast<size_t>(pos)] = c;
}

std::string EditedField::text() const {
    std::string t;
    for (const std::string& line : before) t += line + "\n";
    t += opening + "\n";
    for (const FieldRow& row : rows) t += ":" + row.cells + ":" + row.tail + "\n";
    t += closing + "\n";
    return t;
}

std::string EditedField::body() const {
    std::string t;
    for (const FieldRow& row : rows) t += ":" + row.cells + ":" + row.tail + "\n";
    return t + closing + "\n";
}

std::string EditedLevel::text() const {
    std::string t;
    for (const EditedField& f : fields) t += f.text();
    for (const std::string& line : after) t += line + "\n";
    return t;
}

// Comment lines gather until the next field opens and become its `before`; those left at the end
// become `after`. Inside a field a "//" line is refused, since each row there must start with ':'.
// On false `level` may be partly filled.
bool LevelDocument::parseLevel(const std::string& text, EditedLevel& level, std::string& error) {
    const std::vector<std::string> lines = splitLines(text);
    int count = 0;
    std::vector<std::string> comments;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, 2, "//") == 0) {
            comments.push_back(line);
            continue;
        }
        // The count is tested before fields[count++] is used, so a fourth field is an error and
        // not a write past the array.
        if (line.compare(0, 3, ":::") != 0 || count == 3) {
            error =
                "line " + std::to_string(i + 1) + ": a field (\":::\") or a comment was expected";
            return false;
        }
        EditedField& field = level.fields[count++];
        field.before = comments;
        comments.clear();
        field.opening = line;
        field.rows.clear();
        for (++i; i < lines.size() && lines[i].compare(0, 3, ":::") != 0; ++i) {
            const std::string& row = lines[i];
            // The closing ':' is the last one at index 200 or below. In ":  M :x" it is at 5,
            // which gives the cells "  M " and the tail "x". For an empty row size() - 1 wraps to
            // a huge number, min makes it 200 and rfind finds nothing. A row with no ':' but its
            // first gives 0 and is refused.
            const size_t closing = row.rfind(':', std::min<size_t>(200, row.size() - 1));
            if (row.empty() || row[0] != ':' || closing == 0 || closing == std::string::npos) {
                error = "line " + std::to_string(i + 1) + ": a field line is \":\", cells, \":\"";
                return false;
            }
            field.rows.push_back({row.substr(1, closing - 1), row.substr(closing + 1)});
        }
        if (i >= lines.size()) {
            // i is one past the last index here, which is the last line's number counted from 1.
            error = "line " + std::to_string(i) + ": the field has no closing \":::\" line";
            return false;
        }
        field.closing = lines[i];
    }
    if (count != 3) {
        error = "the file holds " + std::to_string(count) + " fields, not three";
        return false;
    }
    level.after = comments;
    return true;
}

// Spaces count towards the limit before they are trimmed: three spaces and 40 letters give 37
// letters. Control bytes are skipped uncounted.
std::string LevelDocument::cleanTitle(const std::string& text) {
    std::string title;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') break;
        if (c < 0x20 || c == 0x7f) continue;
        // A character starts at any byte but a UTF-8 continuation byte.
        if ((c & 0xc0) != 0x80 && ++characters > kMaxTitleLength) break;
        title += text[i];
    }
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

bool LevelDocument::load(const std::string& dir, std::string& error) {
    folder = dir;
    levels.clear();
    title.clear();
    removedFiles.clear();
    undo_.clear();
    redo_.clear();
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order; the sorted file names give the levels their
        // order in the pack.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::string text;
            const FileReadStatus status =
                readRegularFile((fs::path(dir) / name).string(), text, kMaxLevelFileBytes);
            EditedLevel level;
            level.fileName = name;
            std::string why;
            if (status != FileReadStatus::ok) {
                error = name + ": the file " + describeFileRead(status, kMaxLevelFileBytes);
                return false;
            }
            if (!parseLevel(text, level, why)) {
                error = name + ", " + why;
                return false;
            }
            levels.push_back(std::move(level));
        }
    }
    // The title as the level choice reads it: the first line of its file.
    std::string titleText;
    // A title file that does not read is no error: the title stays empty.
    if (readRegularFile((fs::path(dir) / kLevelPackTitleFile).string(), titleText, 4096) ==
        FileReadStatus::ok) {
        titleText = titleText.substr(0, titleText.find('\n'));
        while (!titleText.empty() && (titleText.back() == '\r' || titleText.back() == ' '))
            titleText.pop_back();
        title = titleText;
    }
    // Copied before the first level is added, so a new, empty pack already counts as modified.
    saved_ = levels;
    savedTitle_ = title;
    if (levels.empty()) addLevel(-1);
    return true;
}

bool LevelDocument::save(std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Level files are written before others are deleted: a failed write leaves the files of
    // removed levels in place and removedFiles as it was for the next save.
    for (const EditedLevel& level : levels) {
        const std::string path = (fs::path(folder) / level.fileName).string();
        if (!replaceFileContents(path, level.text())) {
            error = "cannot write " + path;
            return false;
        }
    }
    for (const std::string& name : removedFiles) {
        // A listed name can be in use again: undo brings a level back without touching
        // removedFiles, and addLevel can give a freed name to a new level. Deleting it then would
        // lose the file just written.
        const bool stillUsed = std::any_of(
            levels.begin(), levels.end(), [&](const EditedLevel& l) { return l.fileName == name; });
        if (!stillUsed) fs::remove(fs::path(folder) / name, ec);
    }
    removedFiles.clear();
    // Set before the title is tried, so that if the title fails, it alone still counts as changed.
    saved_ = levels;
    if (title != savedTitle_) {
        // Only a title changed here is written: a title file read and kept stays as it was.
        const std::string path = (fs::path(folder) / kLevelPackTitleFile).string();
        if (title.empty()) {
            fs::remove(path, ec);
            if (ec) {
                error = "cannot remove " + path + " (" + ec.message() + ")";
                return false;
            }
        } else if (!replaceFileContents(path, title + "\n")) {
            error = "cannot write " + path;
            return false;
        }
        savedTitle_ = title;
    }
    return true;
}

// Two floors, from the top actor line to the bottom floor line. The 'v' and the '^' must share a
// position, here 5, for the pole to have its foot under its top.
EditedField LevelDocument::simpleField() {
    EditedField f;
    f.opening = "::: a new field";
    const std::string blank(kWidth, ' ');
    FieldRow heroes{blank, ""}, top{std::string(kWidth, '-'), ""}, under{blank, ""},
        bottom{std::string(kWidth, '-'), ""};
    heroes.cells[2] = 'M';
    heroes.cells[20] = 'd';
    top.cells[5] = 'v';
    bottom.cells[5] = '^';
    f.rows = {heroes, top, under, bottom};
    return f;
}

void LevelDocument::addLevel(int index) {
    EditedLevel level;
    for (EditedField& f : level.fields) f = simpleField();
    // A name that sorts right after the level before it: its name with a letter added.
    const bool first = index < 0 || levels.empty();
    std::string stem = first ? "01-new" : levels[static_cast<size_t>(index)].fileName;
    // Drops the four characters of ".txt", the extension load asks for.
    if (!first) stem.resize(stem.size() - 4);
    auto taken = [&](const std::string& n) {
        return std::any_of(levels.begin(), levels.end(),
                           [&](const EditedLevel& l) { return l.fileName == n; });
    };
    std::string name = stem + ".txt";
    // After "03-cave.txt" comes "03-caveb.txt", or "03-cavec.txt" if that is taken; '.' sorts
    // before the letters, so the longer name follows the shorter. Once 'z' is taken too, the stem
    // grows to "03-cavez" and the letters start again at 'b'.
    for (char c = 'b'; taken(name); ++c) {
        if (c > 'z') {
            stem += 'z';
            c = 'b';
        }
        name = stem + c + ".txt";
    }
    level.fileName = name;
    levels.insert(levels.begin() + (index + 1), level);
}

// The file itself stays on disk until save, so the removal can still be undone.
void LevelDocument::removeLevel(int index) {
    if (levels.size() <= 1 || index < 0 || index >= static_cast<int>(levels.size())) return;
    removedFiles.push_back(levels[static_cast<size_t>(index)].fileName);
    levels.erase(levels.begin() + index);
}

// The new pair of rows goes in front because the top floor comes first; the floors below keep
// their numbers. `level` and `skill` must be valid indexes, as they are not checked here.
bool LevelDocument::addFloor(int level, int skill) {
    EditedField& f = levels[static_cast<size_t>(level)].fields[skill];
    if (f.floorCount() >= 4) return false;
    const int width = f.floorLength();
    f.rows.insert(f.rows.begin(),
                  {FieldRow{std::string(width, ' '), ""}, FieldRow{std::string(width, '-'), ""}});
    return true;
}

bool LevelDocument::removeFloor(int level, int skill) {
    EditedField& f = levels[static_cast<size_t>(level)].fields[skill];
    if (f.floorCount() <= 2) return false;
    // The top floor is the first two rows, so afterwards rows[1] is the floor line of the new top
    // floor.
    f.rows.erase(f.rows.begin(), f.rows.begin() + 2);
    // A pole that came down from the floor taken away now starts at the new top floor.
    for (char& c : f.rows[1].cells)
        if (c == '|') c = 'v';
    return true;
}

// Copies the rows alone: the target keeps its own opening, closing and comment lines.
void LevelDocument::copyVariant(int level, int from, int to) {
    EditedLevel& l = levels[static_cast<size_t>(level)];
    if (from != to) l.fields[to].rows = l.fields[from].rows;
}

// Past 200 steps the oldest is dropped. The redo list goes because its states belong to a course
// that the coming change leaves.
void LevelDocument::checkpoint() {
    undo_.push_back({levels, title});
    if (undo_.size() > 200) undo_.erase(undo_.begin());
    redo_.clear();
}

bool LevelDocument::undo() {
    if (undo_.empty()) return false;
    // The present state must be stored before the next lines overwrite it, or redo could not
    // return to it.
    redo_.push_back({levels, title});
    levels = std::move(undo_.back().levels);
    title = std::move(undo_.back().title);
    undo_.pop_back();
    return true;
}

bool LevelDocument::redo() {
    if (redo_.empty()) return false;
    undo_.push_back({levels, title});
    levels = std::move(redo_.back().levels);
    title = std::move(redo_.back().title);
    redo_.pop_back();
    return true;
}

std::string LevelDocument::levelText() const {
    std::string t;
    for (const EditedLevel& level : levels) t += level.text();
    return t;
}
