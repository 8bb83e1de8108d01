#include "engine/DataPath.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "data/SafeFile.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace {

std::mutex& dirMutex() {
    static std::mutex m;
    return m;
}

std::string& chosenDir() {
    static std::string dir;
    return dir;
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// The program's own directory, from the platform layer when it is installed.
std::string programDirectory() {
    if (platform::hasBackend()) return withSlash(platform::backend().programDirectory());
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return withSlash(fs::current_path(ec).string());
    return withSlash(exe.parent_path().string());
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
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
    while (pos <= rel.size()) {
        size_t end = rel.find('/', pos);
        if (end == std::string::npos) end = rel.size();
        std::string part = rel.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string exact = withSlash(path) + part;
        std::error_code ec;
        if (part == "." || part == ".." || fs::exists(fs::symlink_status(exact, ec))) {
            path = exact;
            continue;
        }
        std::string found;
        for (fs::directory_iterator it(path.empty() ? "." : path, ec), endIt; !ec && it != endIt;
             it.increment(ec)) {
            std::string name = it->path().filename().string();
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

std::string dataDirectory() {
    {
        std::lock_guard<std::mutex> lock(dirMutex());
        if (!chosenDir().empty()) return chosenDir();
    }
    return programDirectory();
}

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

std::string resolveDataPath(const std::string& name) {
    if (name.size() < 2) return "";
    if (name.find("\\\\") != std::string::npos || name.find(':') != std::string::npos) return name;
    std::string rel = name;
    for (char& c : rel) {
        if (c == '\\') c = '/';
    }
    std::string base;
    if (name[0] == '/') {
        base = "/";
    } else {
        base = dataDirectory();
    }
    while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
    std::string direct = base + rel;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(direct, ec))) return direct;
    std::string found =
        lookUpIgnoringCase(base.size() > 1 ? base.substr(0, base.size() - 1) : base, rel);
    return found;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
    return readRegularFile(path, bytes, maxBytes) == FileReadStatus::ok;
}
