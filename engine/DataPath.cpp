/*
 * Decides where the game reads its data and where it keeps saves and settings, and turns the names
 * used in the game into real paths. At start-up the facts about the machine are gathered first,
 * the folders are then chosen from those facts alone, and `useGamePaths` finally puts the choice
 * into force. The chosen folders are shared state behind one mutex, and the getters hand out
 * copies. Name lookup starts from the data folder, tries the exact spelling and only then searches
 * without regard to case.
 */
#include "engine/DataPath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "data/SafeFile.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// Created on first use, like the two folders below, so that code running before main can already
// call the functions here.
std::mutex& dirMutex() {
    static std::mutex m;
    return m;
}

std::string& chosenDir() {
    static std::string dir;
    return dir;
}

std::string& chosenSaveDir() {
    static std::string dir;
    return dir;
}

// Guarded by `dirMutex` like the folders; `useGamePaths` sets it and any call of
// `setSaveDirectory` clears it.
bool savingOff = false;  // this run has no folder to save in

// An empty `dir` becomes "/", the root, so callers for whom empty means "not chosen" must test for
// it first.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// `path` made absolute against `base` (ending in '/') and cleaned of "." and "..".
std::string absoluteFolder(const std::string& path, const std::string& base) {
    fs::path p(path);
    if (p.is_relative()) p = fs::path(base) / p;
    // The cleaning works on the text alone and looks at no disk: "../share/grubler" against
    // "/opt/game/bin/" gives "/opt/game/share/grubler/".
    return withSlash(p.lexically_normal().string());
}

// The mark of a data folder is a regular file Params.dat in exactly this case; a folder that
// cannot be looked into counts as holding none.
bool holdsData(const std::string& dir) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / "Params.dat", ec);
}

// Makes `dir` and its missing parents, each with mode 0700 as a user's data folder should be.
bool makePrivateFolder(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::path built;
    for (const fs::path& part : fs::path(dir)) {
        built /= part;
        if (fs::is_directory(built, ec)) continue;
        // The mode applies only to folders made here; those already there keep theirs.
        if (::mkdir(built.c_str(), 0700) == 0) continue;
        // The reason is mkdir's own: the test below would put its own errno in its place.
        const int reason = errno;
        // Another process may have made the folder since the test above; mkdir then fails, yet the
        // folder is there and the walk goes on.
        if (!fs::is_directory(built, ec)) {
            error = "cannot create the folder " + built.string() + " (" +
                    std::error_code(reason, std::generic_category()).message() + ")";
            return false;
        }
    }
    return true;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because tolower is undefined for negative values, which bytes above
        // 127 have where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Walks `rel` below `base` one component at a time; a component missing with its exact
// case is replaced by the first entry of its folder that matches it without case (in
// name order, so the choice does not depend on the directory's listing order).
std::string lookUpIgnoringCase(const std::string& base, const std::string& rel) {
    std::string path = base;
    size_t pos = 0;
    // `pos` ends up one past the length after the last component, which is what stops the loop.
    while (pos <= rel.size()) {
        size_t end = rel.find('/', pos);
        if (end == std::string::npos) end = rel.size();
        std::string part = rel.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string exact = withSlash(path) + part;
        std::error_code ec;
        // Looking at the link itself lets a symbolic link with a missing target count as present,
        // so its exact name is kept.
        if (part == "." || part == ".." || fs::exists(fs::symlink_status(exact, ec))) {
            path = exact;
            continue;
        }
        std::string found;
        for (fs::directory_iterator it(path.empty() ? "." : path, ec), endIt; !ec && it != endIt;
             it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Taking the smallest name settles ties: for "clp" with both "CLP" and "Clp" in the
            // folder, "CLP" wins because capitals sort first.
            if (sameIgnoringCase(name, part) && (found.empty() || name < found)) found = name;
        }
        path = withSlash(path) + (found.empty() ? part : found);
        if (found.empty()) {
            // Nothing further can exist below a missing folder: keep the rest as given.
            if (pos <= rel.size()) path += "/" + rel.substr(pos);
            return path;
        }
    }
    return path;
}

}  // namespace

// Asks the platform backend when there is one, otherwise the link to the running program under
// /proc; if that cannot be read, the working folder stands in.
std::string programDirectory() {
    if (platform::hasBackend()) return withSlash(platform::filesPort().programDirectory());
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return withSlash(fs::current_path(ec).string());
    return withSlash(exe.parent_path().string());
}

std::string dataDirectory() {
    {
        // The lock covers only the look at the chosen folder and is released before the fallback
        // asks for the program's folder.
        std::lock_guard<std::mutex> lock(dirMutex());
        if (!chosenDir().empty()) return chosenDir();
    }
    return programDirectory();
}

// An empty `dir` takes the choice back, and `dataDirectory` falls back to the program's folder.
// Any other is made absolute now, so a later change of working folder does not move it.
void setDataDirectory(const std::string& dir) {
    std::string abs;
    if (!dir.empty()) {
        std::error_code ec;
        fs::path p = fs::absolute(dir, ec);
        abs = withSlash(ec ? dir : p.string());
    }
    std::lock_guard<std::mutex> lock(dirMutex());
    chosenDir() = abs;
}

// Empty means that this run cannot save, which callers must tell apart from a path; with no folder
// chosen, saves go to the data folder.
std::string saveDirectory() {
    {
        std::lock_guard<std::mutex> lock(dirMutex());
        if (savingOff) return "";
        if (!chosenSaveDir().empty()) return chosenSaveDir();
    }
    return dataDirectory();
}

void setSaveDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(dirMutex());
    // The empty case is kept apart because `withSlash` would turn it into the root folder.
    chosenSaveDir() = dir.empty() ? std::string() : withSlash(dir);
    savingOff = false;
}

std::string savedFilePath(const std::string& fileName) {
    const std::string dir = saveDirectory();
    // Without a save folder the answer is empty, since a bare file name would point into the
    // working folder.
    return dir.empty() ? std::string() : dir + fileName;
}

// Works from `facts` alone, so the same facts give the same folders. A data folder given as an
// option comes first, then the program's folder if it holds the data, then the shared one; when
// neither holds any, the program's folder is named.
GamePaths resolveGamePaths(const PathFacts& facts) {
    GamePaths paths;
    const std::string programDir = withSlash(facts.programDir);
    const std::string shared = absoluteFolder("../share/grubler", programDir);
    if (!facts.dataDirOption.empty())
        paths.dataDir = absoluteFolder(facts.dataDirOption, withSlash(facts.workingDir));
    else if (facts.dataBesideProgram || !facts.dataInShare)
        paths.dataDir = programDir;
    else
        paths.dataDir = shared;

    // A copy that carries its data and can be written to saves beside itself, even when the option
    // names another data folder.
    if (facts.dataBesideProgram && facts.programDirWritable) {
        paths.saveDir = programDir;
        return paths;
    }
    // The base directory of the player's data files; a relative one is not valid and is
    // ignored, as for an unset one.
    std::string base;
    if (facts.xdgDataHomeSet && !facts.xdgDataHome.empty() && facts.xdgDataHome[0] == '/')
        base = facts.xdgDataHome;
    else if (!facts.home.empty() && facts.home[0] == '/')
        base = withSlash(facts.home) + ".local/share";
    // The empty `saveDir` is the signal on which `useGamePaths` turns saving off.
    if (base.empty()) return paths;  // no home: nowhere to save
    // With a home of "/home/player" and no XDG folder this gives
    // "/home/player/.local/share/grubler/".
    paths.saveDir = absoluteFolder("grubler", withSlash(base));
    // Asks `useGamePaths` to create the folder, open to its owner only.
    paths.privateSaveDir = true;
    return paths;
}

PathFacts gatherPathFacts(const std::string& programDir, const std::string& dataDirOption) {
    PathFacts facts;
    facts.programDir = withSlash(programDir);
    facts.dataBesideProgram = holdsData(facts.programDir);
    facts.dataInShare = holdsData(absoluteFolder("../share/grubler", facts.programDir));
    facts.programDirWritable = ::access(facts.programDir.c_str(), W_OK) == 0;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        facts.xdgDataHomeSet = true;
        facts.xdgDataHome = xdg;
    }
    // An unset or empty HOME falls back to the home folder in the system's user entry.
    if (const char* home = std::getenv("HOME"); home && *home) {
        facts.home = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        facts.home = pw->pw_dir;
    }
    facts.dataDirOption = dataDirOption;
    std::error_code ec;
    facts.workingDir = withSlash(fs::current_path(ec).string());
    return facts;
}

// The data folder is set before anything can fail, so on false the game's data can still be found
// and only saving is in trouble.
bool useGamePaths(const GamePaths& paths, std::string& error) {
    setDataDirectory(paths.dataDir);
    if (paths.saveDir.empty()) {
        std::lock_guard<std::mutex> lock(dirMutex());
        savingOff = true;
        error = "there is no home folder to keep the saved game in";
        return false;
    }
    // This also clears `savingOff`, and it comes before the folder is made: if that fails,
    // `saveDirectory` still names the folder.
    setSaveDirectory(paths.saveDir);
    if (paths.privateSaveDir && !makePrivateFolder(paths.saveDir, error)) return false;
    return true;
}

// Returns a path even when nothing exists there, so the caller learns of a missing file on opening
// it. Names shorter than two characters give an empty path.
std::string resolveDataPath(const std::string& name) {
    if (name.size() < 2) return "";
    // Names with a doubled backslash or a colon are handed back untouched, without a search in the
    // data folder.
    if (name.find("\\\\") != std::string::npos || name.find(':') != std::string::npos) return name;
    std::string rel = name;
    for (char& c : rel) {
        if (c == '\\') c = '/';
    }
    std::string base;
    // The test looks at the name as given: "/x/y" starts at the root, while "\CLP\a.clp" starts
    // with a backslash and is looked up below the data folder.
    if (name[0] == '/') {
        base = "/";
    } else {
        base = dataDirectory();
    }
    while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
    std::string direct = base + rel;
    std::error_code ec;
    // The exact spelling is tried first, which spares reading folder listings in the usual case.
    if (fs::exists(fs::symlink_status(direct, ec))) return direct;
    std::string found =
        lookUpIgnoringCase(base.size() > 1 ? base.substr(0, base.size() - 1) : base, rel);
    return found;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
    return readRegularFile(path, bytes, maxBytes) == FileReadStatus::ok;
}

// Only names the folder and does not create it. A relative XDG_CONFIG_HOME is passed over, and
// without an absolute home folder the result is empty.
std::string settingsDirectory() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && *h) {
            home = h;
        } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
            home = pw->pw_dir;
        }
        if (home.empty() || home[0] != '/') return std::string();
        base = withSlash(home) + ".config";
    }
    return absoluteFolder("grubler", withSlash(base));
}

bool makePlayerFolder(const std::string& dir, std::string& error) {
    return makePrivateFolder(dir, error);
}

// Reads the file again to find out why loading failed; when the reading itself succeeds, the
// contents must be at fault.
std::string fileLoadError(const std::string& name) {
    const std::string path = resolveDataPath(name);
    std::vector<uint8_t> bytes;
    const FileReadStatus status = readRegularFile(path, bytes, kMaxGameFileBytes);
    // Saved at once, because the string work that follows may change errno.
    const int reason = errno;
    const std::string what =
        status == FileReadStatus::ok
            ? std::string("holds no picture the game can read")
            : describeFileRead(status, kMaxGameFileBytes,
                               status == FileReadStatus::unreadable ? reason : 0);
    return "File '" + (path.empty() ? name : path) + "' load error: it " + what;
}
