// Any text as the payload of state.dat, and any bytes as the file itself: the saved game reads
// what it can and never crashes. Every number it reads is the C library's reading of its field,
// the three flags read as 0 or 1, and what it holds writes out and reads back the same.

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/DataFile.h"
#include "shell/SavedGame.h"

namespace {

// On a memory file system if there is one: every write is flushed to disk, and on a disk
// that is most of the time an input takes.
const std::string& scratchPath() {
    static const std::string path =
        std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
        "/grubler-fuzz-savedgame-" + std::to_string(::getpid()) + ".dat";
    return path;
}

// Recognisable values a field left empty must keep.
SavedGame marked() {
    SavedGame g;
    g.skill = 11;
    g.soundOn = 0;
    g.directSoundOn = 1;
    g.autosave = 0;
    g.levelIndex = 13;
    g.levelStartScore = 14;
    g.lives = 15;
    return g;
}

int* fieldOf(SavedGame& g, int i) {
    int* fields[] = {&g.skill,      &g.soundOn,         &g.directSoundOn, &g.autosave,
                     &g.levelIndex, &g.levelStartScore, &g.lives};
    return fields[i];
}

bool same(SavedGame& a, SavedGame& b) {
    for (int i = 0; i < 7; ++i)
        if (*fieldOf(a, i) != *fieldOf(b, i)) return false;
    return true;
}

// The reading each field must get: leading blanks and sign, then digits; clamped to int.
int expectedNumber(std::string_view field) {
    const std::string text(field);
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

void checkDecode(std::string_view payload) {
    SavedGame g = marked();
    const SavedGame before = g;
    g.decode(payload);
    SavedGame untouched = before;
    size_t pos = 0;
    for (int i = 0; i < 7; ++i) {
        int expected = *fieldOf(untouched, i);
        if (pos < payload.size()) {
            const size_t tab = payload.find('\t', pos);
            const size_t end = tab == std::string_view::npos ? payload.size() : tab;
            if (end > pos) expected = expectedNumber(payload.substr(pos, end - pos));
            pos = end + 1;
        }
        if (i >= 1 && i <= 3) expected = expected != 0;  // the flags
        if (*fieldOf(g, i) != expected) __builtin_trap();
    }

    // What was read writes out and reads back the same; with autosave off nothing is written.
    const std::string text = g.encode();
    if (!g.autosave) {
        if (!text.empty()) __builtin_trap();
    } else {
        SavedGame back = marked();
        back.decode(text);
        if (!same(back, g)) __builtin_trap();
    }

    // Where the game stands at the end of a run: a fresh game after GAME OVER, three lives
    // at the first level.
    for (bool over : {false, true}) {
        SavedGame p = g;
        p.setPosition(g.levelIndex, g.levelStartScore, g.lives, over);
        if (over && p.levelIndex != 0) __builtin_trap();
        if (p.levelIndex == 0 && p.lives != 3) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The envelope reports a failed check on standard output; keep the fuzzer's output readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkDecode(bytes);

    const std::string& path = scratchPath();
    // The bytes as the payload of a well-formed file: read exactly as decoded above.
    writeDataFile(path, bytes);
    SavedGame fromFile = marked();
    SavedGame direct = marked();
    const bool loaded = fromFile.load(path);
    if (loaded != !bytes.empty()) __builtin_trap();
    if (loaded) direct.decode(bytes);
    if (!same(fromFile, direct)) __builtin_trap();

    // The bytes as the file itself: a damaged file gives no saved game and leaves autosave on
    // (only the game's own empty file, autosave switched off, turns it off); one that happens
    // to pass the check is read like any other.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    SavedGame raw;
    if (!raw.load(path)) {
        std::string text;
        const bool emptyOwnFile = readDataFile(path, text) && text.empty();
        if (raw.autosave != (emptyOwnFile ? 0 : 1)) __builtin_trap();
    }
    std::remove(path.c_str());

    // A missing file is a first run: nothing changes.
    SavedGame first = marked();
    SavedGame firstBefore = marked();
    if (first.load(path) || !same(first, firstBefore)) __builtin_trap();
    return 0;
}
