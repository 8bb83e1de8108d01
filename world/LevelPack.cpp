/*
 * Finds folders of level files and turns one into a single checked level text. readLevelPack sorts
 * the files, has checkLevelFile parse and trial-build their fields, and joins the texts;
 * loadLevelPack then puts the result behind the parameter part of the parameters text and loads
 * both as one. Checking runs on the process-wide levelReaderLine, which is put back afterwards.
 * Faults in a level file are thrown with the file's name and, where known, the line.
 */
#include "world/LevelPack.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <sstream>

#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "data/SafeFile.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

namespace fs = std::filesystem;

namespace {

// Puts the level reader's line counter back however the reading of a pack ends.
struct LineCounterKeeper {
    int32_t kept = levelReaderLine;
    ~LineCounterKeeper() { levelReaderLine = kept; }
};

[[noreturn]] void refuse(const std::string& file, int line, const std::string& message) {
    throw GameFieldException(line > 0 ? file + ", line " + std::to_string(line) + ": " + message
                                      : file + ": " + message);
}

// The file line of a position error of `field` ("Level %d, floor %d, pos %d - ..."), whose
// opening ":::" stands on line `opening`: a floor's floor line for a build error, the stored
// line itself for a bad floor length.
int lineOfPositionError(const GameField& field, int opening, const std::string& message) {
    int level = 0, floor = 0, pos = 0;
    if (std::sscanf(message.c_str(), "Level %d, floor %d, pos %d", &level, &floor, &pos) != 3)
        return 0;
    if (message.find("Bad floor length") != std::string::npos) return opening + 1 + floor;
    if (floor < 0 || floor >= field.floorCount) return 0;
    return opening + 1 + 2 * (field.floorCount - 1 - floor) + 1;
}

// The line of the first letter the builder refuses as a widget.
int lineOfBadWidget(const GameField& field, int opening) {
    for (size_t i = 0; i < field.lines.size(); i += 2)
        for (char c : field.lines[i])
            if (c >= 'a' && c <= 'z' && c != 'c' && c != 'd' && c != 'h' && c != 's')
                return opening + 1 + static_cast<int>(i);
    return 0;
}

// Checks one level file the way the level reader reads the level section; returns its fields.
void checkLevelFile(const std::string& name, const std::string& text, int levelNumber) {
    std::istringstream in(text);
    int fields = 0;
    levelReaderLine = 0;
    // Peeking stops before readLevelLine would return an empty string for the end of the text,
    // which would be refused as an empty line.
    while (in.peek() != std::char_traits<char>::eof()) {
        const std::string line = readLevelLine(in);
        if (GameSpace::isComment(line)) continue;
        if (!GameSpace::isFieldStart(line))
            refuse(name, levelReaderLine,
                   "only fields and \"//\" comments may stand in a level file; an empty line or "
                   "any other line would end the level section");
        const int opening = levelReaderLine;
        GameField field;
        field.levelNumber = levelNumber;
        try {
            field.parse(in);
        } catch (const GameFieldException& e) {
            const int line = e.message().compare(0, 5, "Line ") == 0
                                 ? levelReaderLine
                                 : lineOfPositionError(field, opening, e.message());
            refuse(name, line, e.message());
        }
        try {
            // build checks the symbols, staircases and widget letters, so the field is built once
            // and its world thrown away.
            field.build();
            field.clear();
        } catch (const GameFieldException& e) {
            // clear drops the built world but not the text in lines, which lineOfBadWidget still
            // searches.
            field.clear();
            const int line = e.message().compare(0, 11, "Bad widget:") == 0
                                 ? lineOfBadWidget(field, opening)
                                 : lineOfPositionError(field, opening, e.message());
            refuse(name, line, e.message());
        }
        ++fields;
    }
    // loadLevels deals fields out by threes across the whole text, so a file with two would shift
    // the skill and level number of the fields after it.
    if (fields != 3)
        refuse(name, 0,
               "holds " + std::to_string(fields) +
                   " fields; a level file holds three: Novice, Expert and Master");
}

}  // namespace

LevelPack readLevelPack(const std::string& folder) {
    LineCounterKeeper keeper;
    LevelPack pack;
    pack.folder = folder;
    while (pack.folder.size() > 1 && pack.folder.back() == '/') pack.folder.pop_back();
    const std::string packName = fs::path(pack.folder).filename().string();
    std::error_code ec;
    if (!fs::is_directory(pack.folder, ec)) refuse(pack.folder, 0, "there is no such level pack");
    for (fs::directory_iterator it(pack.folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt" && it->is_regular_file(ec))
            pack.files.push_back(it->path().string());
    if (ec) refuse(pack.folder, 0, "the folder cannot be read (" + ec.message() + ")");
    // Directory order is unspecified, and the position here becomes the level number. Names
    // compare by character, so "10.txt" comes before "2.txt".
    std::sort(pack.files.begin(), pack.files.end());
    if (pack.files.empty()) refuse(pack.folder, 0, "the folder holds no level files (*.txt)");
    if (pack.files.size() > kMaxPackLevels)
        refuse(pack.folder, 0,
               "the folder holds more than " + std::to_string(kMaxPackLevels) + " level files");

    for (size_t i = 0; i < pack.files.size(); ++i) {
        const std::string name = packName + "/" + fs::path(pack.files[i]).filename().string();
        std::string text;
        const FileReadStatus status = readRegularFile(pack.files[i], text, kMaxLevelFileBytes);
        if (status != FileReadStatus::ok)
            refuse(name, 0, "the file " + describeFileRead(status, kMaxLevelFileBytes));
        checkLevelFile(name, text, static_cast<int>(i) + 1);
        // Without the newline the next file's first line would be glued to this file's last and
        // its opening ":::" lost. The hash is taken after this, so a missing final newline does
        // not change it.
        if (!text.empty() && text.back() != '\n') text += '\n';
        pack.levelText += text;
    }

    pack.title = levelPackTitle(pack.folder);
    pack.hash = levelTextHash(pack.levelText);
    return pack;
}

std::string levelTextHash(std::string_view levelText) {
    uint64_t hash = 14695981039346656037ull;
    // unsigned char keeps bytes above 127 from being sign-extended into the upper bits. The
    // multiplication wraps modulo 2^64 and follows each XOR, so the order of the bytes counts.
    for (unsigned char c : levelText) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string parameterPart(const std::string& parametersText) {
    std::istringstream in(parametersText);
    // The store is thrown away: loading it only serves to find where the parameters end. A
    // negative position, as from a failed stream, gives the whole text back.
    ParameterStore store;
    store.load(in);
    const std::streamoff end = in.tellg();
    if (end < 0) return parametersText;
    return parametersText.substr(0, static_cast<size_t>(end));
}

void loadLevelPack(GameSpace& space, const std::string& parametersText, const LevelPack& pack) {
    // loadLevels appends, so levels already in the space would stay ahead of the pack's.
    space.loadText(parameterPart(parametersText) + pack.levelText);
}

std::string levelPacksFolder(const std::string& saveDirectory) {
    if (saveDirectory.empty()) return "";
    return (fs::path(saveDirectory) / "levels").string();
}

std::vector<std::string> findLevelPacks(const std::string& packsFolder) {
    std::vector<std::string> packs;
    std::error_code ec;
    if (packsFolder.empty() || !fs::is_directory(packsFolder, ec)) return packs;
    for (fs::directory_iterator it(packsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        bool hasLevels = false;
        // A separate error code keeps an unreadable subfolder from ending the outer search.
        std::error_code inner;
        for (fs::directory_iterator f(it->path(), inner), fend; !inner && f != fend;
             f.increment(inner))
            if (f->path().extension() == ".txt") {
                // One .txt name is enough; the contents go unchecked here, so readLevelPack may
                // still refuse the folder.
                hasLevels = true;
                break;
            }
        if (hasLevels) packs.push_back(it->path().string());
    }
    std::sort(packs.begin(), packs.end());
    return packs;
}

std::string levelPackPath(const std::string& name, const std::string& packsFolder) {
    std::error_code ec;
    // A name with a slash or of an existing directory is taken as it stands, so a folder "caves"
    // in the working directory wins over "levels/caves".
    if (name.find('/') != std::string::npos || fs::is_directory(name, ec) || packsFolder.empty())
        return name;
    return (fs::path(packsFolder) / name).string();
}

std::string levelPackTitle(const std::string& folder) {
    std::string title;
    if (readRegularFile((fs::path(folder) / kLevelPackTitleFile).string(), title, 4096) ==
        FileReadStatus::ok) {
        title = title.substr(0, title.find('\n'));
        while (!title.empty() && (title.back() == '\r' || title.back() == ' ')) title.pop_back();
    }
    if (!title.empty()) return title;
    // A trailing slash would make filename() empty: "levels/caves/" must become "levels/caves" to
    // give "caves".
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return fs::path(name).filename().string();
}
