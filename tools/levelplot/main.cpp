// levelplot: draws the difficulty of every level, as the solver measured it, into one PNG.
//   levelplot CSV PNG
// CSV is the solver's table (level, skill, file, solved, ticks, holes, closest, worlds, ...).
// Four panels share the level axis, one line per skill: the ticks a win takes, the holes dug
// on the way, how close a monster came (drawn upside down: closer is harder) and the search
// effort (worlds tried, on a log scale). A field the solver could not win is a cross at the top.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One solver result. The measurements enter scales and lines only when `solved` is set; otherwise
// the row is drawn as a cross.
struct Row {
    int level = 0;
    int skill = 0;
    bool solved = false;
    double ticks = 0, holes = 0, closest = 0, worlds = 0;
};

// The result indexes kColours and kSkillNames; readTable() drops rows with -1, so later code can
// index without a check.
int skillIndex(const std::string& s) {
    if (s == "novice") return 0;
    if (s == "expert") return 1;
    if (s == "master") return 2;
    return -1;
}

// Returns false only when the file cannot be opened. Unusable lines are skipped silently, so the
// caller must also test for an empty table.
bool readTable(const std::string& path, std::vector<Row>& rows) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    // The first line is dropped unread, so a table without a header would lose its first result.
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ',')) cells.push_back(cell);
        // Eight cells are needed because cells[7] is read below. Commas split without regard to
        // quotes, so one inside a file name would shift the later columns.
        if (cells.size() < 8) continue;
        Row r;
        r.level = std::atoi(cells[0].c_str());
        r.skill = skillIndex(cells[1]);
        r.solved = cells[3] == "1";
        // atof gives 0 for text that is not a number, so an empty cell counts as 0.
        r.ticks = std::atof(cells[4].c_str());
        r.holes = std::atof(cells[5].c_str());
        r.closest = std::atof(cells[6].c_str());
        r.worlds = std::atof(cells[7].c_str());
        // Levels count from 1: xOf() relies on that, and a positive level here keeps `levels`
        // above zero when it divides.
        if (r.skill >= 0 && r.level > 0) rows.push_back(r);
    }
    return true;
}

const double kColours[3][3] = {{0.30, 0.65, 0.25}, {0.90, 0.60, 0.10}, {0.80, 0.20, 0.20}};
const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

// What sets one panel apart from the next; the drawing loop in main() is shared. `value` is a
// plain function pointer, so the lambdas given to it cannot capture.
struct Panel {
    const char* title;
    double (*value)(const Row&);
    bool logScale;
    bool upsideDown;
};

// (x, y) is the left end of the baseline, not the top corner. The colour is whatever the caller
// set last.
void text(cairo_t* cr, double x, double y, const std::string& s, double size) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelplot CSV PNG\n");
        return 2;
    }
    std::vector<Row> rows;
    if (!readTable(argv[1], rows) || rows.empty()) {
        std::fprintf(stderr, "levelplot: no figures in %s (make solutions writes them)\n", argv[1]);
        return 1;
    }
    int levels = 0;
    for (const Row& r : rows) levels = std::max(levels, r.level);

    // The panel count of 4 is repeated in the image height and in the loop below; a new entry
    // needs both changed.
    const Panel panels[] = {
        {"ticks to win", [](const Row& r) { return r.ticks; }, false, false},
        {"holes dug", [](const Row& r) { return r.holes; }, false, false},
        {"closest approach of a monster (px, closer is higher)",
         [](const Row& r) { return r.closest; }, false, true},
        {"search effort (worlds tried, log scale)", [](const Row& r) { return r.worlds; }, true,
         false},
    };
    const int width = 1000, panelHeight = 200, top = 50, left = 70, right = 30;
    const int height = top + panelHeight * 4 + 40;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, left, 24, "Grubler: how hard each level is, as the solver found it", 18);
    for (int s = 0; s < 3; ++s) {
        cairo_set_source_rgb(cr, kColours[s][0], kColours[s][1], kColours[s][2]);
        cairo_rectangle(cr, width - right - 300 + s * 100, 32, 14, 8);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, width - right - 282 + s * 100, 41, kSkillNames[s], 12);
    }
    const double plotWidth = width - left - right;
    // Centres each level in an equal slot. With 10 levels and a plot 900 wide, level 1 falls at 70
    // + 900 * 0.5 / 10 = 115 and level 10 at 925, clear of the frame on both sides.
    auto xOf = [&](int level) { return left + plotWidth * (level - 0.5) / levels; };
    for (int p = 0; p < 4; ++p) {
        const Panel& panel = panels[p];
        // Of a panel's 200 pixels the plot takes 155: 20 above it hold the title and 25 below
        // separate it from the next.
        const double y0 = top + p * panelHeight + 20, h = panelHeight - 45;
        // The range starts inverted, so the first solved row sets both ends. The three skills
        // share one scale, which makes their lines comparable.
        double lo = 1e300, hi = -1e300;
        for (const Row& r : rows) {
            if (!r.solved) continue;
            double v = panel.value(r);
            // The max() keeps the logarithm defined for 0: such values are drawn as 1.
            if (panel.logScale) v = std::log10(std::max(1.0, v));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Still inverted means that no row was solved; any valid range will do for the empty
        // panel.
        if (lo > hi) lo = 0, hi = 1;
        // Linear scales include zero, so heights compare as proportions; a log scale starts at its
        // smallest value.
        if (!panel.logScale) lo = std::min(lo, 0.0);
        // Equal ends would make the divisions by hi - lo below fail.
        if (hi - lo < 1e-9) hi = lo + 1;
        // Takes the raw value and applies the logarithm itself. For lo = 0 and hi = 1000, 250
        // gives f = 0.25 and lies 38.75 pixels above the bottom; upside down it lies 116.25 above.
        auto yOf = [&](double v) {
            if (panel.logScale) v = std::log10(std::max(1.0, v));
            double f = (v - lo) / (hi - lo);
            if (panel.upsideDown) f = 1 - f;
            return y0 + h - f * h;
        };
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, left, y0 - 6, panel.title, 13);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        for (int l = 1; l <= levels; ++l) {
            cairo_move_to(cr, xOf(l), y0);
            cairo_line_to(cr, xOf(l), y0 + h);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        cairo_rectangle(cr, left, y0, plotWidth, h);
        cairo_stroke(cr);
        // The scale's two ends.
        char label[32];
        for (double v : {lo, hi}) {
            // `lo` and `hi` are already logarithms here, so the label turns them back into counts,
            // and the position is worked out without yOf(), which would take the logarithm twice.
            const double shown = panel.logScale ? std::pow(10, v) : v;
            std::snprintf(label, sizeof label, "%.0f", shown);
            const double f = panel.upsideDown ? 1 - (v - lo) / (hi - lo) : (v - lo) / (hi - lo);
            text(cr, 8, y0 + h - f * h + 4, label, 11);
        }
        for (int s = 0; s < 3; ++s) {
            // Sorted by level, so the line runs left to right whatever the order of the table; of
            // two rows for one level the later wins. The pointers hold because `rows` no longer
            // changes.
            std::map<int, const Row*> bySkill;
            for (const Row& r : rows)
                if (r.skill == s) bySkill[r.level] = &r;
            cairo_set_source_rgb(cr, kColours[s][0], kColours[s][1], kColours[s][2]);
            cairo_set_line_width(cr, 2);
            bool drawing = false;
            for (const auto& [level, r] : bySkill) {
                if (!r->solved) {
                    // An unsolved level breaks the line: with level 3 unsolved, 2 and 4 are not
                    // joined. A level absent from the table leaves no gap.
                    drawing = false;
                    continue;
                }
                const double x = xOf(level), y = yOf(panel.value(*r));
                if (drawing)
                    cairo_line_to(cr, x, y);
                else
                    cairo_move_to(cr, x, y);
                drawing = true;
            }
            cairo_stroke(cr);
            // A second pass puts the marks over the line. It also shows a solved level between two
            // unsolved ones, for which the line has no segment.
            for (const auto& [level, r] : bySkill) {
                const double x = xOf(level);
                if (r->solved) {
                    cairo_arc(cr, x, yOf(panel.value(*r)), 3, 0, 2 * M_PI);
                    cairo_fill(cr);
                } else {
                    // Each skill has its own height, 6, 14 or 22 pixels below the panel's top, so
                    // crosses for the same level do not cover each other.
                    const double y = y0 + 6 + 8 * s;
                    cairo_move_to(cr, x - 4, y - 4);
                    cairo_line_to(cr, x + 4, y + 4);
                    cairo_move_to(cr, x + 4, y - 4);
                    cairo_line_to(cr, x - 4, y + 4);
                    cairo_stroke(cr);
                }
            }
        }
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    for (int l = 1; l <= levels; ++l) {
        const std::string n = std::to_string(l);
        // Shifts left by about half the text's width, taking 8 pixels per digit.
        text(cr, xOf(l) - 4 * n.size(), height - 18, n, 12);
    }
    text(cr, left + plotWidth / 2 - 20, height - 4, "level", 12);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "levelplot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
