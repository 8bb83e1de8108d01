/*
 * Locates game files in the build tree and decodes them for the content checks. A clip goes from
 * name to path to bytes to frames; a missing or undecodable one marks the running test failed, yet
 * the caller still gets a ClipData back. Parameters are loaded on first use and then shared by
 * later callers.
 */
#include "tests/assets/support_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/DataFile.h"

namespace content {

std::string dataDir() {
    return GRUBLER_BUILD_DIR;
}

std::string findFile(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // With an error code, a missing directory gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (lower(e.path().filename().string()) == lower(name)) return e.path().string();
    }
    return {};
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

ClipData clip(const std::string& name) {
    ClipData clipData;
    std::string path = findFile(dataDir() + "/CLP", name + ".clp");
    EXPECT_FALSE(path.empty()) << "no clip file for " << name;
    // EXPECT_FALSE does not leave the function, so an empty path must stop here.
    if (path.empty()) return clipData;
    std::vector<uint8_t> bytes = readBytes(path);
    std::string error;
    EXPECT_TRUE(readClip(bytes.data(), bytes.size(), clipData, error)) << name << ": " << error;
    return clipData;
}

Size frameSize(const ClipData& c, int frame) {
    // A frame holds only an index into the bitmaps; at() throws if either index is out of range.
    const ClipBitmapData& b = c.bitmaps.at(c.frames.at(frame).bitmap);
    return {b.width, b.height};
}

const Params& params() {
    // Runs once per process, so a load failure is reported only in the test that calls first.
    static std::unique_ptr<Params> loaded = [] {
        auto p = std::make_unique<Params>();
        std::string text;
        if (!readDataFile(dataDir() + "/Params.dat", text)) {
            ADD_FAILURE() << "Params.dat cannot be read";
            return p;
        }
        std::istringstream in(text);
        try {
            p->store.load(in);
        } catch (const GameFieldException& e) {
            ADD_FAILURE() << "parameter text: " << e.message();
        }
        // Continues on the same stream where the store stopped reading, so load must come first.
        std::string line;
        while (std::getline(in, line)) p->levelLines.push_back(line);
        return p;
    }();
    return *loaded;
}

}  // namespace content
