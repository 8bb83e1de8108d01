/*
 * Composes an 800 by 600 picture of the game screen from the frames of a clip book and saves it as
 * PNG. A caller can take the field lines from a level file and the matching background name from
 * its number, then pass both on for drawing. Painting goes from back to front: background, floors
 * with their poles, actors, then counters and buttons, so the order of the calls decides what
 * covers what. Drawing goes through one helper that skips clips or frames the book lacks.
 */
#include "tools/artgen/Preview.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Draws frame `frame` of a clip with its top-left at (x, y), through the colour key.
void put(cairo_t* cr, const ClipBook& book, const std::string& name, int frame, double x,
         double y) {
    // An unknown clip or a frame past the end draws nothing, so an incomplete book still gives a
    // picture, with gaps.
    auto it = book.clips().find(name);
    if (it == book.clips().end() || frame >= int(it->second.frames.size())) return;
    const Picture& p = *it->second.pictures[it->second.frames[frame].bitmap];
    std::vector<uint8_t> px = p.bgrTopDown();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width(), p.height());
    uint32_t* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo may pad its rows, so the step from row to row comes from the stride, here in 4-byte
    // pixels, and not from the width.
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int yy = 0; yy < p.height(); ++yy) {
        for (int xx = 0; xx < p.width(); ++xx) {
            const uint8_t* c = &px[(size_t(yy) * p.width() + xx) * 3];
            // Blue, green, red bytes become 0xRRGGBB, the layout of both kKey and an ARGB32 pixel.
            // Alpha is only 0 or 255, so the premultiplied format needs no scaling of the
            // channels.
            uint32_t v = c[0] | (c[1] << 8) | (c[2] << 16);
            dst[yy * stride + xx] = v == kKey ? 0 : (0xFF000000u | v);
        }
    }
    // Cairo has to be told that the pixels were written behind its back before it uses the surface
    // as a source.
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

}  // namespace

// Lines starting with ":::" open and close blocks in turn, and `opened` numbers the blocks from 0,
// so skill 1 collects the second block and returns at its closing marker.
std::vector<std::string> Preview::readField(const std::string& levelFile, int skill) {
    std::ifstream in(levelFile);
    std::string line;
    std::vector<std::string> field;
    int opened = -1;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind(":::", 0) == 0) {
            if (inside && opened == skill) return field;
            if (!inside) ++opened;
            inside = !inside;
            continue;
        }
        if (!inside || opened != skill) continue;
        // The last colon ends the content, so whatever follows it is dropped: ":ab: x" gives "ab".
        // A line whose only colon is the first is skipped, as close is then 0.
        size_t close = line.rfind(':');
        if (line.size() > 1 && line[0] == ':' && close > 0) {
            field.push_back(line.substr(1, close - 1));
        }
    }
    // Also reached when the wanted block has no closing marker; the lines gathered so far are then
    // not returned.
    return {};
}

std::string Preview::faceFor(const std::string& levelFile) {
    const std::string name = std::filesystem::path(levelFile).filename().string();
    // atoi stops at the first non-digit, so "07-name.txt" gives 7, group 1 and "Face2". A name
    // without a leading number gives 0 and falls back to "Face"; levels from 31 up stay at
    // "Face6".
    const int level = std::atoi(name.c_str());
    const int group = level < 1 ? 0 : std::min((level - 1) / 6, 5);
    return group == 0 ? "Face" : "Face" + std::to_string(group + 1);
}

bool Preview::write(const ClipBook& book, const std::vector<std::string>& field,
                    const std::string& path, std::string& error, const std::string& face) {
    Picture screen(800, 600);
    cairo_t* cr = screen.cr();
    put(cr, book, face, 0, 0, 0);
    // The field's lines, top floor first (actor line, floor line), or a four-floor sample.
    std::vector<std::string> rows = field;
    const bool sample = rows.size() < 4;
    if (sample) {
        rows = {"  M      d            3     ", "----v-----------------v-----",
                "           1    s           ", "----|---  --------v---^-----",
                "    c          4      7     ", "----|---  ---v----^---v-----",
                "  h               d   5     ", "----^--------^--------^-----"};
    }
    // Two lines make a floor, so an odd last line is ignored.
    const int floors = int(rows.size()) / 2, width = int(rows[0].size());
    auto cellX = [](int p) { return 28 * p + 8; };
    // Floors count from 0 at the bottom while rows count from the top. With four floors, floor 3
    // lies at y 118 and floor 0 at 460.
    auto cellY = [&](int f) { return 114 * (floors - f) + 4; };
    for (int i = 0; i < floors; ++i) {
        int f = floors - 1 - i;
        const std::string& line = rows[2 * i + 1];
        // Right to left, so that a tile lies over its right neighbour where their pictures
        // overlap.
        for (int p = width - 1; p >= 0; --p) {
            char c = line[p];
            // The sample shows an open hole and a cracked tile.
            int stage = sample && f == 3 && p == 7 ? 3 : (sample && f == 2 && p == 14 ? 2 : 0);
            if (c == '-') put(cr, book, f == 0 ? "TileUnv" : "Tile", stage, cellX(p), cellY(f));
            if (c == '^') put(cr, book, "TileUp", f == 0 ? 1 : 0, cellX(p), cellY(f));
            if (c == 'v') {
                put(cr, book, "TileDown", 0, cellX(p), cellY(f));
                // Searches the same column downwards for the pole's foot '^', stopping at floor 0
                // at the latest. In the sample, the 'v' at position 4 of floor 3 finds its '^' on
                // floor 0: span 3, "Staircase3".
                int g = f - 1;
                while (g > 0 && rows[2 * (floors - 1 - g) + 1][p] != '^') --g;
                int span = f - g;
                std::string pole = "Staircase" + std::to_string(span > 3 ? 3 : span);
                put(cr, book, pole, 0, cellX(p) + 1, cellY(f) + 18);
            }
        }
    }
    // A second pass, so that the actors stand in front of the finished floors and poles.
    for (int i = 0; i < floors; ++i) {
        int f = floors - 1 - i;
        const std::string& line = rows[2 * i];
        for (int p = 0; p < width; ++p) {
            double x = cellX(p), y = cellY(f);
            switch (line[p]) {
                case 'M':
                    put(cr, book, "Grubler", 0, x - 19, y - 51);
                    break;
                case '1':
                    // Moving left by 19 centres a 66-pixel monster frame on the 28-pixel cell (33
                    // - 14), and moving up by 46 puts its feet line, kFeetY, at the cell's y.
                    put(cr, book, "SimpleMonster1", 5, x - 19, y - 46);
                    break;
                case '2':
                    put(cr, book, "SimpleMonster2", 1, x - 19, y - 46);
                    break;
                case '3':
                    put(cr, book, "SimpleMonster3", 5, x - 19, y - 46);
                    break;
                case '4':
                    put(cr, book, "MutableMonster1", 1, x - 19, y - 46);
                    break;
                case '5':
                    put(cr, book, "MutableMonster2", 3, x - 19, y - 46);
                    break;
                case '6':
                    put(cr, book, "MutableMonster3", 5, x - 19, y - 46);
                    break;
                case '7':
                    put(cr, book, "UnvulnerableMonster", 6, x - 19, y - 46);
                    break;
                case 'd':
                    put(cr, book, "Diamond", 0, x - 23, y - 35);
                    break;
                case 's':
                    put(cr, book, "Sandwich", 0, x - 23, y - 35);
                    break;
                case 'c':
                    put(cr, book, "Cup", 3, x - 20, y - 48);
                    break;
                case 'h':
                    put(cr, book, "Heart", 0, x - 5, y - 32);
                    break;
            }
        }
    }
    if (sample) {
        // A monster hanging in the open hole at floor 3, position 7; a ghost on floor 1.
        put(cr, book, "SimpleMonster1", 13, cellX(7) - 19, cellY(3) - 46 + 53);
        // The open tile is painted again to lie over the monster just drawn in its hole.
        put(cr, book, "Tile", 3, cellX(7), cellY(3));
        put(cr, book, "Ghost", 9, cellX(20) - 20, cellY(1) - 55);
    }
    // The HUD: bottle at 60 per cent, lives, counters.
    const int maxUnits = 80, units = 48;
    put(cr, book, "BottleTop", 0, 12, 502);
    // The liquid's top sinks by the units missing: 80 - 48 = 32, plus 2, puts it at y 536. The
    // bottle's bottom follows, over the liquid where they overlap.
    put(cr, book, "Liquid", 0, 12, 502 + maxUnits - units + 2);
    put(cr, book, "BottleBottom", 0, 12, 502 + 82);
    for (int i = 0; i < 3; ++i) put(cr, book, "Grubler", 22, 294 + 58 * i, 510);
    const int score[4] = {0, 3, 4, 5}, level[4] = {0, 0, 0, 7};
    for (int i = 0; i < 4; ++i) {
        // The digit's value is its frame number.
        put(cr, book, "Digit", score[i], 694 + 28 * i, 528);
        put(cr, book, "Digit", level[i], 694 + 28 * i, 555);
    }
    // The buttons of the game window, normal frame.
    auto width_of = [&](const std::string& n) {
        auto it = book.clips().find(n);
        return it == book.clips().end() ? 0 : it->second.pictures[0]->width();
    };
    // Laid out from the right edge with gaps of 2: at 22 pixels each, the buttons start at 776,
    // 752 and 728.
    double closeX = 800 - width_of("btclose") - 2;
    double downX = closeX - 2 - width_of("btdown");
    double helpX = downX - 2 - width_of("bthelp");
    put(cr, book, "btclose", 0, closeX, 0);
    put(cr, book, "btdown", 0, downX, 0);
    put(cr, book, "bthelp", 0, helpX, 0);
    put(cr, book, "BtnNew", 0, 9, 3);
    put(cr, book, "BtnNew2", 0, 59, 506);
    // Frame 1 is the hover look, and frame 2 of btMoreGames below the pressed one, so the picture
    // shows all three looks.
    put(cr, book, "BtnTop10", 1, 176, 506);
    put(cr, book, "btEmpty", 0, 59, 547);
    put(cr, book, "BtnSetup", 0, 110, 547);
    put(cr, book, "btMoreGames", 2, 192, 547);
    if (cairo_surface_write_to_png(screen.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace artgen
