// Feeds arbitrary bytes to the data file reader, as a file and as cipher text, and checks that
// whatever reads back whole survives a write and a second read unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/DataFile.h"

namespace {

// On a memory file system if there is one: every write is flushed to disk, and on a disk
// that is most of the time an input takes.
const std::string& scratchPath() {
    static const std::string path =
        std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
        "/grubler-fuzz-datafile-" + std::to_string(::getpid()) + ".dat";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports a failed check on standard output; keep the fuzzer's output readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = scratchPath();

    std::string text;
    (void)decipherText(bytes, dataFileKey(), text);
    if (text.size() > bytes.size()) __builtin_trap();

    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const bool ok = readDataFile(path, text);
    if (ok) {
        writeDataFile(path, text);
        std::string again;
        if (!readDataFile(path, again) || again != text) __builtin_trap();
    }
    std::remove(path.c_str());

    // Any bytes as a text: enciphering and deciphering gives them back.
    std::string back;
    if (!decipherText(encipherText(bytes, dataFileKey()), dataFileKey(), back) || back != bytes) {
        __builtin_trap();
    }
    return 0;
}
