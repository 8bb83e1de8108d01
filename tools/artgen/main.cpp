// artgen: draws every clip of the game and writes the clip files (and, on request, PNG
// contact sheets of them, or a picture of the game screen made from them).
// Usage: artgen CLP_DIR [--sheets SHEET_DIR] [--preview SCREEN.png [--level FILE [--skill N]]]
//        artgen --icons ICON_DIR WINDOW_ICON.bmp   (the desktop icons and the window icon)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/artgen/Artwork.h"
#include "tools/artgen/ClipBook.h"
#include "tools/artgen/IconPainter.h"
#include "tools/artgen/Preview.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen CLP_DIR [--sheets SHEET_DIR] [--preview FILE]\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--icons") == 0) {
        std::string error;
        if (argc != 4 || !artgen::IconPainter::writeIcons(argv[2], argv[3], error)) {
            std::fprintf(stderr, "artgen: %s\n",
                         argc != 4 ? "usage: artgen --icons DIR BMP" : error.c_str());
            return 1;
        }
        return 0;
    }
    std::string clipDir = argv[1], sheetDir, preview, level;
    int skill = 0;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--sheets") == 0) sheetDir = argv[i + 1];
        if (std::strcmp(argv[i], "--preview") == 0) preview = argv[i + 1];
        if (std::strcmp(argv[i], "--level") == 0) level = argv[i + 1];
        if (std::strcmp(argv[i], "--skill") == 0) skill = std::atoi(argv[i + 1]);
    }
    std::vector<std::string> field;
    if (!level.empty()) {
        field = artgen::Preview::readField(level, skill);
        if (field.empty()) {
            std::fprintf(stderr, "artgen: no field %d in %s\n", skill, level.c_str());
            return 1;
        }
    }
    artgen::ClipBook book;
    artgen::Artwork::addAll(book);
    std::string error;
    if (!book.writeClips(clipDir, error) ||
        (!sheetDir.empty() && !book.writeSheets(sheetDir, error)) ||
        (!preview.empty() &&
         !artgen::Preview::write(book, field, preview, error, artgen::Preview::faceFor(level)))) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
