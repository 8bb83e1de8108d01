// Any text as the payload of table.dat, and any bytes as the file itself: the score table
// reads what it can and never crashes. Every result it keeps came from a line of exactly
// four fields, and what it writes reads back and writes out again byte for byte, so equal
// scores never change places and a saved table never loses a result it kept.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataFile.h"
#include "scores/TScoresTable.h"

namespace {

const std::string& scratchDir() {
    static const std::string dir = [] {
        // On a memory file system if there is one: every save is flushed to disk.
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string d = std::string(base) + "/grubler-fuzz-scores-" + std::to_string(::getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

bool clean(const std::string& field) {
    return field.find_first_of("\t\r\n") == std::string::npos;
}

void checkPayload(const std::string& bytes) {
    TScoresTable table;
    table.readPayload(bytes);
    size_t lines = 1;
    for (char c : bytes) lines += c == '\n';
    if (table.records.size() > lines) __builtin_trap();
    for (const auto& [score, rec] : table.records)
        if (!clean(rec.date) || !clean(rec.name) || !clean(rec.skill)) __builtin_trap();

    const std::string written = table.payload();
    TScoresTable back;
    back.readPayload(written);
    if (back.payload() != written) __builtin_trap();
    if (back.records.size() > table.records.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The envelope reports a failed check on standard output; keep the fuzzer's output readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("stdout");
    scratchDir();
    std::atexit([] { std::filesystem::remove_all(scratchDir()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkPayload(bytes);

    const std::string path = scratchDir() + "/table.dat";
    const std::string bad = path + ".bad";

    // The bytes as the payload of a well-formed file: read like the payload itself, or, if no
    // line of it is a result, refused as a foreign file.
    writeDataFile(path, bytes);
    TScoresTable fromFile;
    TScoresTable direct;
    direct.readPayload(bytes);
    const TScoresTable::FileState state = fromFile.loadTable(path);
    if (state == TScoresTable::FileState::missing) __builtin_trap();
    if (state == TScoresTable::FileState::ok && fromFile.payload() != direct.payload())
        __builtin_trap();
    if (state == TScoresTable::FileState::damaged &&
        (!fromFile.records.empty() || !direct.records.empty()))
        __builtin_trap();

    // The bytes as the file itself: a damaged file reads as an empty table, and saving over
    // it keeps its bytes beside it.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::remove(bad.c_str());
    TScoresTable raw;
    if (raw.loadTable(path) == TScoresTable::FileState::damaged) {
        if (!raw.records.empty()) __builtin_trap();
        raw.addRecord("2002-3-30\tFuzz\t1\t1");
        raw.saveTable(path);
        std::string kept;
        if (std::FILE* f = std::fopen(bad.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) kept.append(buf, n);
            std::fclose(f);
        }
        if (kept != bytes) __builtin_trap();
    }
    std::remove(path.c_str());
    std::remove(bad.c_str());
    return 0;
}
