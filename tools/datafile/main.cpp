// datafile: the maintainer's tool for the game's enciphered data files.
//   datafile pack [--seed N] IN OUT   enciphers the plain text IN into OUT
//   datafile unpack IN                writes the plain text of IN to standard output
//   datafile check FILE               tells whether FILE reads back whole
// The filler of a text that fills whole blocks comes from rand; pack seeds it (1 unless
// --seed says otherwise), so the same text always packs to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "data/DataFile.h"

namespace {

int usage() {
    std::cerr << "usage: datafile pack [--seed N] IN OUT\n"
                 "       datafile unpack IN\n"
                 "       datafile check FILE\n";
    return 2;
}

// The reason a file cannot be used, or "" when it reads back whole.
std::string problem(const DataFileContent& content) {
    switch (content.status) {
        case DataFileStatus::ok:
            return "";
        case DataFileStatus::cannotOpen:
            return "cannot be opened";
        case DataFileStatus::malformed:
            return "is not a data file (too short, or its last block is broken)";
        case DataFileStatus::crcMismatch:
            return "fails its check (stored " +
                   std::to_string(static_cast<std::int32_t>(content.storedCrc)) + ", computed " +
                   std::to_string(static_cast<std::int32_t>(content.computedCrc)) +
                   "): damaged, or written with another key";
    }
    return "unknown state";
}

int pack(const std::string& in, const std::string& out, unsigned seed) {
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::cerr << "datafile: " << in << ": cannot be opened\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (file.bad()) {
        std::cerr << "datafile: " << in << ": read error\n";
        return 1;
    }
    std::srand(seed);
    if (!replaceFileContents(out, packDataFile(text, dataFileKey()))) {
        std::cerr << "datafile: " << out << ": cannot be written\n";
        return 1;
    }
    return 0;
}

int unpack(const std::string& in) {
    const DataFileContent content = inspectDataFile(in);
    if (const std::string why = problem(content); !why.empty()) {
        std::cerr << "datafile: " << in << ": " << why << "\n";
        return 1;
    }
    if (std::fwrite(content.text.data(), 1, content.text.size(), stdout) != content.text.size() ||
        std::fflush(stdout) != 0) {
        std::cerr << "datafile: cannot write the text\n";
        return 1;
    }
    return 0;
}

int check(const std::string& path) {
    const DataFileContent content = inspectDataFile(path);
    if (const std::string why = problem(content); !why.empty()) {
        std::cerr << "datafile: " << path << ": " << why << "\n";
        return 1;
    }
    std::cout << path << ": ok, " << content.text.size() << " bytes of text\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed") {
            if (i + 1 >= argc) return usage();
            char* end = nullptr;
            const unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0') return usage();
            seed = static_cast<unsigned>(value);
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() == 3 && args[0] == "pack") return pack(args[1], args[2], seed);
    if (args.size() == 2 && args[0] == "unpack") return unpack(args[1]);
    if (args.size() == 2 && args[0] == "check") return check(args[1]);
    return usage();
}
