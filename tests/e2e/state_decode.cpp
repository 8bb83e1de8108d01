// Prints the text inside an enciphered data file of the game (state.dat, table.dat);
// exit code 1 when the file cannot be read or fails its check.
#include <cstdio>
#include <string>

#include "data/DataFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data file>\n", argv[0]);
        return 2;
    }
    std::string text;
    if (!readDataFile(argv[1], text)) return 1;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
