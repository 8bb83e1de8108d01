/*
 * Reads clip files to print or draw them, and builds new ones from a text description and PNG
 * images. run() picks one command; info() and sheet() load through readClipPath(), while pack()
 * goes through parseDescription() and loadPng() before writeClipFile(). ClipData is the form
 * shared by these steps: frames refer to pictures by their index in clip.bitmaps, so several
 * frames can share one, and pixels are 24-bit with one key colour standing for transparent. A
 * failing operation returns false and leaves its reason in `error`, which run() finally prints.
 */
#include "tools/clptool/ClipTool.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/ClipWriter.h"
#include "engine/DataPath.h"

namespace clptool {
namespace {

namespace fs = std::filesystem;

// Lets a unique_ptr release the surface on early returns. Cairo's create functions hand back an
// error surface instead of null, and that may be destroyed like any other.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// Reads the file once but may parse it twice: `layout`, when not null, receives the file's own
// structure, which info() needs beside the decoded clip. Messages from both parsers get the path
// put in front.
bool readClipPath(const std::string& path, ClipData& clip, clipfile::Layout* layout,
                  std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
    if (layout && !clipfile::parse(bytes.data(), bytes.size(), *layout, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!readClip(bytes.data(), bytes.size(), clip, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Joins with single spaces: {3, 0} gives "[3 0]" and an empty list gives "[]".
std::string commandText(const std::vector<int32_t>& cmds) {
    std::string s = "[";
    for (size_t i = 0; i < cmds.size(); ++i) s += (i ? " " : "") + std::to_string(cmds[i]);
    return s + "]";
}

// Default stream formatting drops trailing zeros and keeps six significant digits, so 10.0 prints
// as 10 where std::to_string would give 10.000000.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The whole word must be the number: "3x" stops before the end and fails, as do an empty word, a
// leading plus sign and a value beyond 32 bits.
bool parseInt(const std::string& s, int32_t& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// The empty string needs its own test, since strtod would stop at its start, which is also its
// end. isfinite turns away "inf", "nan" and overflows such as 1e999.
bool parseDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// A PNG as 24-bit pixels; alpha below 128 becomes the key, and an opaque pixel that
// happens to have the key colour is nudged so that it stays visible.
bool loadPng(const std::string& path, uint32_t key, ClipBitmapData& out, std::string& error) {
    Surface png(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports a missing or broken file through the surface's status, so this comes before
    // the size is asked for.
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot read the PNG (" +
                cairo_status_to_string(cairo_surface_status(png.get())) + ")";
        return false;
    }
    const int w = cairo_image_surface_get_width(png.get());
    const int h = cairo_image_surface_get_height(png.get());
    // Checked before the pixel buffers are allocated, since their size grows with w * h.
    if (w <= 0 || h <= 0 || w > clipfile::maxSide || h > clipfile::maxSide) {
        error = path + ": a frame of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels is not possible";
        return false;
    }
    // A PNG may decode to another pixel format. Painting it onto ARGB32 gives the loop below one
    // layout to read: 32-bit words with alpha in the top byte.
    Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
        Context cr(cairo_create(argb.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), png.get(), 0, 0);
        cairo_paint(cr.get());
    }
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(argb.get());
    const uint8_t* data = cairo_image_surface_get_data(argb.get());
    const int stride = cairo_image_surface_get_stride(argb.get());
    out.width = w;
    out.height = h;
    // Cut to 24 bits so that it can equal `rgb`, which carries no alpha.
    out.key = key & 0xFFFFFF;
    // Three bytes per pixel with no padding between rows, unlike cairo's own rows, which are
    // `stride` bytes apart.
    out.bgrTopDown.assign(size_t(w) * size_t(h) * 3, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t rgb;
            // This branch also keeps the division by `a` below away from zero.
            if (a < 128) {
                rgb = out.key;
            } else {
                // Cairo keeps premultiplied colour: undo it.
                auto ch = [&](int shift) { return std::min(255u, ((p >> shift) & 255) * 255 / a); };
                // At alpha 128 a stored channel of 64 becomes 64 * 255 / 128 = 127. The min() in
                // `ch` keeps a channel within its 8 bits, so it cannot spill into its neighbour.
                rgb = ch(16) << 16 | ch(8) << 8 | ch(0);
                // Flips the lowest bit of blue: with key ff00ff an opaque ff00ff is stored as
                // ff00fe, which sheetOf() no longer takes for a hole.
                if (rgb == out.key) rgb ^= 1;
            }
            // Pixel (1, 2) of a picture 4 wide starts at byte (2 * 4 + 1) * 3 = 27; blue goes
            // first.
            uint8_t* o = &out.bgrTopDown[(size_t(y) * w + x) * 3];
            o[0] = uint8_t(rgb);
            o[1] = uint8_t(rgb >> 8);
            o[2] = uint8_t(rgb >> 16);
        }
    }
    return true;
}

}  // namespace

std::string usage() {
    return "usage: clptool info FILE.clp\n"
           "       clptool png FILE.clp OUT.png\n"
           "       clptool pack DESCRIPTION OUT.clp\n"
           "\n"
           "info  prints the frame rate, the bitmap and frame entries and, for every frame,\n"
           "      its picture's size, its position, its bitmap number and its commands.\n"
           "png   draws every frame on a checker background (key pixels let it show\n"
           "      through), each labelled with its index.\n"
           "pack  builds a clip from PNG frames and a description:\n"
           "\n"
           "        # a comment; blank lines are ignored\n"
           "        fps 10                  frame rate (the word fps may be left out)\n"
           "        key ff00ff              optional: the key colour as RRGGBB (default ff00ff)\n"
           "        walk0.png 0 0 0         one line per frame: PNG, x, y, z, then the\n"
           "        walk1.png 2 0 0 3 0     frame's command words (1 stop, 2 dispose,\n"
           "                                3 N go on to frame N, 4 N play to N and stop)\n"
           "\n"
           "      PNG names are relative to the description's folder and contain no spaces;\n"
           "      frames naming the same PNG share one picture. Pixels with alpha below 128\n"
           "      become the key colour; the rest are stored opaque.\n";
}

bool info(const std::string& clipPath, std::ostream& out, std::string& error) {
    ClipData clip;
    clipfile::Layout layout;
    if (!readClipPath(clipPath, clip, &layout, error)) return false;
    out << clipPath << "\n";
    out << "frame rate: " << number(clip.framesPerSecond) << " frames per second\n";
    out << "bitmap entries: " << layout.bitmapEntryCount << " (" << clip.bitmaps.size()
        << " pictures)\n";
    for (size_t i = 0; i < clip.bitmaps.size(); ++i) {
        const ClipBitmapData& b = clip.bitmaps[i];
        // Room for the six digits of a 24-bit key and the closing null.
        char key[8];
        std::snprintf(key, sizeof key, "%06x", b.key);
        // The same index serves both lists, so the pictures must come in the order of the layout's
        // bitmap entries. The stored row order shows in the sign of the height there; the decoded
        // pixels are top-down either way.
        out << "  bitmap " << i << ": " << b.width << " x " << b.height << ", key " << key
            << (layout.bitmaps[i].height < 0 ? ", rows top-down" : "") << "\n";
    }
    out << "frame entries: " << clip.frames.size() << "\n";
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        const ClipFrameData& f = clip.frames[i];
        const ClipBitmapData& b = clip.bitmaps[size_t(f.bitmap)];
        out << "  frame " << i << ": " << b.width << " x " << b.height << " at (" << number(f.x)
            << ", " << number(f.y) << ", " << number(f.z) << "), bitmap " << f.bitmap
            << ", commands " << commandText(f.commands) << "\n";
    }
    return true;
}

bool sheet(const std::string& clipPath, const std::string& pngPath, std::string& error) {
    ClipData clip;
    if (!readClipPath(clipPath, clip, nullptr, error)) return false;
    return sheetOf(clip, pngPath, error);
}

// Lays the frames out in equal cells, row by row, each as large as the largest picture plus
// margins and a label strip. Each frame's bitmap number must be a valid index into clip.bitmaps.
bool sheetOf(const ClipData& clip, const std::string& pngPath, std::string& error) {
    constexpr int pad = 6, label = 14, square = 8;
    // The floor of 16 gives cells a usable size even for tiny pictures or a clip without frames.
    int maxW = 16, maxH = 16;
    for (const ClipFrameData& f : clip.frames) {
        maxW = std::max(maxW, clip.bitmaps[size_t(f.bitmap)].width);
        maxH = std::max(maxH, clip.bitmaps[size_t(f.bitmap)].height);
    }
    // Counting at least one frame keeps `columns` above zero, so the divisions below hold for an
    // empty clip, which yields a single blank cell.
    const int n = std::max<int>(1, int(clip.frames.size()));
    // Aims at a sheet about 1200 pixels wide. With 40 frames of width 40, a cell is 52 wide, so
    // 1200 / 52 = 23 columns and (40 + 22) / 23 = 2 rows. A picture too wide for that still gets
    // one column.
    const int columns = std::min(n, std::max(1, 1200 / (maxW + 2 * pad)));
    const int rows = (n + columns - 1) / columns;
    const int cellW = maxW + 2 * pad, cellH = maxH + 2 * pad + label;
    const long sheetW = long(columns) * cellW, sheetH = long(rows) * cellH;
    // Tested before the sizes are narrowed to int and handed to cairo.
    if (sheetW > 32767 || sheetH > 32767) {
        error = pngPath + ": the sheet would be " + std::to_string(sheetW) + " x " +
                std::to_string(sheetH) + " pixels, more than a PNG of cairo can hold";
        return false;
    }
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(sheetW), int(sheetH)));
    Context cr(cairo_create(out.get()));
    cairo_set_source_rgb(cr.get(), 0.25, 0.25, 0.27);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr.get(), 11);
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        const ClipBitmapData& b = clip.bitmaps[size_t(clip.frames[i].bitmap)];
        // With 23 columns, frame 25 lands in column 2 of row 1.
        const int cx = int(i % size_t(columns)) * cellW, cy = int(i / size_t(columns)) * cellH;
        const int px = cx + pad, py = cy + pad;
        // The checker under the frame's rectangle.
        for (int y = 0; y < b.height; y += square) {
            for (int x = 0; x < b.width; x += square) {
                const bool light = ((x / square) + (y / square)) % 2 == 0;
                cairo_set_source_rgb(cr.get(), light ? 0.94 : 0.78, light ? 0.94 : 0.78,
                                     light ? 0.94 : 0.78);
                // Squares at the right and bottom edges are cut to the picture: a width of 20
                // gives 8, 8 and 4, so the checker also shows the frame's exact extent.
                cairo_rectangle(cr.get(), px + x, py + y, std::min(square, b.width - x),
                                std::min(square, b.height - y));
                cairo_fill(cr.get());
            }
        }
        Surface pic(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height));
        uint8_t* data = cairo_image_surface_get_data(pic.get());
        const int stride = cairo_image_surface_get_stride(pic.get());
        for (int y = 0; y < b.height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < b.width; ++x) {
                const uint8_t* p = &b.bgrTopDown[(size_t(y) * b.width + x) * 3];
                const uint32_t rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                // Key pixels become fully transparent, the rest fully opaque. At both extremes
                // premultiplied and plain colour are the same, so no scaling is needed.
                row[x] = rgb == b.key ? 0 : 0xFF000000u | rgb;
            }
        }
        // Tells cairo that the pixels were changed behind its back; it must precede the use of
        // `pic` as a source.
        cairo_surface_mark_dirty(pic.get());
        cairo_set_source_surface(cr.get(), pic.get(), px, py);
        cairo_paint(cr.get());
        const std::string text = std::to_string(i);
        cairo_set_source_rgb(cr.get(), 1, 1, 0.8);
        // The baseline sits 5 pixels above the cell's bottom, which is 15 below the tallest
        // picture, so labels line up along a row whatever each frame's height.
        cairo_move_to(cr.get(), px, cy + cellH - pad + 1);
        cairo_show_text(cr.get(), text.c_str());
    }
    cairo_surface_flush(out.get());
    // Also returns the error of a sheet surface that could not be created.
    cairo_status_t st = cairo_surface_write_to_png(out.get(), pngPath.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        error = pngPath + ": cannot write the PNG (" + cairo_status_to_string(st) + ")";
        return false;
    }
    return true;
}

// Works in two passes: the lines are parsed into frames and a list of distinct PNG paths, then the
// PNGs are loaded. A mistake in the text is thus reported before any picture is opened. The first
// line with words must be the frame rate.
bool parseDescription(std::istream& in, const std::string& name, const std::string& baseDir,
                      ClipData& clip, std::string& error) {
    clip = ClipData{};
    bool haveRate = false;
    uint32_t key = 0xFF00FF;
    std::map<std::string, int> pictures;  // PNG path → picture number
    std::vector<std::string> pictureFiles;
    std::string line;
    int lineNo = 0;
    // Returns false so that a caller can write `return fail(...)`; lineNo counts blank and comment
    // lines too, to match an editor.
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cuts from the first # wherever it stands, so a PNG name cannot contain one.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        if (!haveRate) {
            if (w[0] == "fps") w.erase(w.begin());
            double fps = 0;
            // The size test comes first because a lone "fps" leaves `w` empty, and w[0] must not
            // be read then.
            if (w.size() != 1 || !parseDouble(w[0], fps) || fps < 0 ||
                fps > clipfile::maxFramesPerSecond)
                return fail("expected the frame rate (a number from 0 to 1000) first");
            clip.framesPerSecond = float(fps);
            haveRate = true;
            continue;
        }
        if (w[0] == "key") {
            std::string hex = w.size() == 2 ? w[1] : "";
            if (hex.rfind("0x", 0) == 0 || hex.rfind("#", 0) == 0)
                hex.erase(0, hex[0] == '#' ? 1 : 2);
            unsigned v = 0;
            auto r = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
            if (hex.size() != 6 || r.ec != std::errc() || r.ptr != hex.data() + hex.size())
                return fail("expected key RRGGBB, for example key ff00ff");
            // One key serves all pictures and is applied after the last line, so a key further
            // down would also change the frames above it.
            if (!clip.frames.empty()) return fail("the key must come before the frames");
            key = v;  // a pixel value is 0xRRGGBB: blue in the low byte
            continue;
        }
        if (w.size() < 4) return fail("expected a frame: PNG x y z [commands]");
        ClipFrameData f;
        if (!parseDouble(w[1], f.x) || !parseDouble(w[2], f.y) || !parseDouble(w[3], f.z))
            return fail("the position of " + w[0] + " is not three numbers");
        // Words are checked as numbers, not as commands: their meaning and count are not looked at
        // here.
        for (size_t i = 4; i < w.size(); ++i) {
            int32_t c = 0;
            if (!parseInt(w[i], c))
                return fail("command word '" + w[i] + "' is not a whole number");
            f.commands.push_back(c);
        }
        fs::path png = fs::path(w[0]).is_absolute() ? fs::path(w[0]) : fs::path(baseDir) / w[0];
        // Paths are compared as text, so a.png and ./a.png count as two pictures.
        auto it = pictures.find(png.string());
        if (it == pictures.end()) {
            // The picture's number is its position in pictureFiles. Loading in that same order
            // below makes it a valid index into clip.bitmaps.
            it = pictures.emplace(png.string(), int(pictureFiles.size())).first;
            pictureFiles.push_back(png.string());
        }
        f.bitmap = it->second;
        clip.frames.push_back(std::move(f));
    }
    if (!haveRate) {
        error = name + ": empty description (it needs a frame rate and frames)";
        return false;
    }
    if (clip.frames.empty()) {
        error = name + ": no frames";
        return false;
    }
    for (const std::string& file : pictureFiles) {
        ClipBitmapData b;
        if (!loadPng(file, key, b, error)) {
            // No line number here: the PNG may be named by several lines.
            error = name + ": " + error;
            return false;
        }
        clip.bitmaps.push_back(std::move(b));
    }
    return true;
}

bool pack(const std::string& descPath, const std::string& clipPath, std::string& error) {
    std::ifstream in(descPath);
    if (!in) {
        error = descPath + ": cannot be read";
        return false;
    }
    ClipData clip;
    // A bare file name has an empty parent path, which stands for the current folder.
    std::string base = fs::path(descPath).parent_path().string();
    if (!parseDescription(in, descPath, base.empty() ? "." : base, clip, error)) return false;
    return writeClipFile(clipPath, clip, error);
}

// Exit codes: 0 for success or requested help, 1 when a command fails, 2 for a wrong command line.
// Requested help goes to `out`, usage after a mistake to `err`.
int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        err << usage();
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << usage();
        return 0;
    }
    std::string error;
    bool ok = false;
    if (args[0] == "info" && args.size() == 2) {
        ok = info(args[1], out, error);
    } else if (args[0] == "png" && args.size() == 3) {
        ok = sheet(args[1], args[2], error);
    } else if (args[0] == "pack" && args.size() == 3) {
        ok = pack(args[1], args[2], error);
    } else {
        err << "clptool: unknown command or wrong number of arguments\n" << usage();
        return 2;
    }
    if (!ok) {
        err << "clptool: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace clptool
