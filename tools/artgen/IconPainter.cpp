/*
 * Draws the game's icon as vectors and writes it out as PNG, SVG and BMP files. One routine paints
 * in a fixed 256-unit square, from the stone badge at the back to the lamp in front, and the
 * public paint scales that square to the size asked for. The writer repeats this on a fresh
 * surface for each file, and turns the window icon's pixels into BMP bytes by hand. The first file
 * that fails ends the run, with the reason left in error.
 */
#include "tools/artgen/IconPainter.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/artgen/Pen.h"

namespace artgen {

namespace {

const Colour kStone = rgb(0x56606F);
const Colour kEarth = rgb(0x7A5231);
const Colour kHelmet = rgb(0xF2B632);
const Colour kLamp = rgb(0xFFF6C0);
const Colour kSkin = rgb(0xF2C29B);
const Colour kMoustache = rgb(0x7A4C2C);
const Colour kHandle = rgb(0xA87444);
const Colour kBlade = rgb(0xA9B4BE);

// Everything is drawn in a 256-unit square; the caller scales it.
void paintUnits(cairo_t* cr) {
    Pen pen(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // The stone badge, lit warm from the lamp above, with a floor of earth at its foot.
    pen.roundRect(12, 12, 232, 232, 44);
    pen.shade(kStone, 8);
    // The clip keeps the glow and the earth off the rim: the rim is 8 wide around an edge at 12,
    // so its inner side lies at 16. The earth is wider than the badge, so only its top outline
    // shows. Without the restore below, the clip would also cut the tip of the shovel's blade.
    cairo_save(cr);
    pen.roundRect(16, 16, 224, 224, 40);
    cairo_clip(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(118, 70, 10, 118, 70, 150);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.93, 0.65, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.93, 0.65, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_rectangle(cr, 0, 196, 256, 60);
    pen.shade(kEarth, 6);
    cairo_restore(cr);
    pen.roundRect(12, 12, 232, 232, 44);
    pen.line(8);

    // The shovel, leaning behind him: handle from the floor up to the right, blade on top.
    pen.capsule(58, 214, 196, 62, 16);
    pen.shade(kHandle, 6);
    cairo_save(cr);
    // The blade is drawn upright about its own origin and turned a little over 45 degrees, so that
    // its tip points up and right along the handle.
    cairo_translate(cr, 204, 52);
    cairo_rotate(cr, M_PI / 4 + 0.02);
    cairo_move_to(cr, -22, 12);
    cairo_line_to(cr, 22, 12);
    cairo_line_to(cr, 20, -26);
    cairo_curve_to(cr, 12, -44, -12, -44, -20, -26);
    cairo_close_path(cr);
    pen.shade(kBlade, 6);
    cairo_restore(cr);

    // The face, the moustache and the eyes.
    pen.ellipse(118, 138, 60, 56);
    pen.shade(kSkin, 7);
    pen.ellipse(98, 134, 8, 11);
    pen.fill(kOutline);
    pen.ellipse(138, 134, 8, 11);
    pen.fill(kOutline);
    cairo_move_to(cr, 76, 170);
    cairo_curve_to(cr, 92, 150, 112, 156, 118, 164);
    cairo_curve_to(cr, 124, 156, 144, 150, 160, 170);
    cairo_curve_to(cr, 140, 178, 126, 174, 118, 172);
    cairo_curve_to(cr, 110, 174, 96, 178, 76, 170);
    cairo_close_path(cr);
    pen.shade(kMoustache, 5);

    // The helmet with its brim and the lamp, shining.
    cairo_move_to(cr, 52, 118);
    cairo_curve_to(cr, 52, 52, 184, 52, 184, 118);
    cairo_close_path(cr);
    pen.shade(kHelmet, 7);
    // The brim covers the straight lower edge of the dome at y 118 and the tops of the eyes.
    pen.roundRect(40, 110, 156, 20, 10);
    pen.shade(kHelmet.darker(0.12), 7);
    pen.ellipse(118, 84, 20, 18);
    pen.shade(kLamp, 6);
    pen.ellipse(112, 78, 7, 6);
    pen.fill({1, 1, 1});
}

// Expects an ARGB32 image surface, since it reads each pixel as one 32-bit word with alpha on top.
bool writeBmpWithAlpha(const std::string& path, cairo_surface_t* s, std::string& error) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> out;
    // Low byte first on any machine: 0x4D42 goes out as 0x42, 0x4D, the letters "BM".
    auto u16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&u16](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // A 64 x 64 icon has 122 bytes of headers and 16384 of pixels, 16506 in all. Four bytes a
    // pixel leave no row padding to add.
    const uint32_t header = 14 + 108, image = uint32_t(w * h * 4);
    u16(0x4D42);
    u32(header + image);
    u32(0);
    u32(header);
    u32(108);  // BITMAPV4HEADER: the masks say where alpha is
    u32(uint32_t(w));
    u32(uint32_t(h));
    u16(1);
    u16(32);
    u32(3);  // BI_BITFIELDS
    u32(image);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    u32(0x00FF0000);
    u32(0x0000FF00);
    u32(0x000000FF);
    u32(0xFF000000);
    u32(0x73524742);  // "sRGB"
    for (int i = 0; i < 12; ++i) u32(0);
    // A positive height in the header means that the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            // cairo keeps premultiplied alpha; the file holds it straight.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Alpha 128 with a stored red of 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives 0
            // instead of a division by zero.
            auto un = [a](uint32_t c) {
                return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0;
            };
            u32((a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255));
        }
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

void IconPainter::paint(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 256.0, size / 256.0);
    paintUnits(cr);
    cairo_restore(cr);
}

// The folder of windowIcon is not created here, so it has to exist beforehand.
bool IconPainter::writeIcons(const std::string& dir, const std::string& windowIcon,
                             std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int size : kSizes) {
        const fs::path folder = fs::path(dir) / "hicolor" /
                                (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // With an error code this does not throw; a folder that could not be made shows up as a
        // failed write below.
        fs::create_directories(folder, ec);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(s);
        paint(cr, size);
        cairo_destroy(cr);
        const std::string file = (folder / "grubler.png").string();
        const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        if (!ok) {
            error = "cannot write " + file;
            return false;
        }
    }
    const fs::path scalable = fs::path(dir) / "hicolor" / "scalable" / "apps";
    fs::create_directories(scalable, ec);
    const std::string svg = (scalable / "grubler.svg").string();
    cairo_surface_t* vs = cairo_svg_surface_create(svg.c_str(), 256, 256);
    cairo_t* vcr = cairo_create(vs);
    paint(vcr, 256);
    cairo_destroy(vcr);
    // Finishing completes the SVG file, so the status is read only after it, and before the
    // surface is destroyed.
    cairo_surface_finish(vs);
    const bool svgOk = cairo_surface_status(vs) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(vs);
    if (!svgOk) {
        error = "cannot write " + svg;
        return false;
    }
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindowIconSize, kWindowIconSize);
    cairo_t* cr = cairo_create(s);
    paint(cr, kWindowIconSize);
    cairo_destroy(cr);
    const bool ok = writeBmpWithAlpha(windowIcon, s, error);
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace artgen
