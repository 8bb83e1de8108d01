/*
 * Builds shapes as cairo paths and paints them with an optional outline. The shape methods only
 * append to the context's current path, so several can be gathered before one call to shade, flat,
 * fill or line paints them together and empties the path. Labels build and paint their own path in
 * one call. Path, source colour and line settings live in the cairo context, not in Pen.
 */
#include "tools/artgen/Pen.h"

#include <algorithm>
#include <cmath>

namespace artgen {

const Colour kOutline{0.11, 0.08, 0.10};

Colour Colour::lighter(double t) const {
    return mix({1, 1, 1}, t);
}
Colour Colour::darker(double t) const {
    return mix({0, 0, 0}, t);
}
Colour Colour::mix(const Colour& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

Colour rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

void Pen::set(const Colour& c, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
}

void Pen::shade(const Colour& base, double outline) {
    double x0, y0, x1, y1;
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    // The light runs from the top left of the path's bounds to a point 60 per cent across the
    // bottom: for a box 0..100 both ways, from (0, 0) to (60, 100). Shapes gathered in one path
    // share one gradient.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1 * 0.6 + x0 * 0.4, y1);
    Colour hi = base.lighter(0.28), lo = base.darker(0.30);
    cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.42, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 0.58, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
    cairo_set_source(cr_, g);
    // Preserve keeps the path for the outline; without an outline the path is dropped below, or it
    // would be painted again with the next shape.
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(g);
    if (outline > 0) {
        line(outline);
    } else {
        cairo_new_path(cr_);
    }
}

void Pen::flat(const Colour& base, double outline) {
    set(base);
    cairo_fill_preserve(cr_);
    if (outline > 0) {
        line(outline);
    } else {
        cairo_new_path(cr_);
    }
}

void Pen::fill(const Colour& base, double alpha) {
    set(base, alpha);
    cairo_fill(cr_);
}

void Pen::line(double width, const Colour& c) {
    set(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

void Pen::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // A zero scale would put the context into an error state, hence the floor of 0.01. The scale
    // is undone before any stroke, so the outline keeps an even width.
    cairo_scale(cr_, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
}

void Pen::roundRect(double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Pen::capsule(double x0, double y0, double x1, double y1, double thick) {
    double dx = x1 - x0, dy = y1 - y0;
    double len = std::hypot(dx, dy);
    // The half circles reach past both ends by r: from (0, 0) to (30, 40) with thick 10, len is 50
    // and the whole shape is 60 long. Equal ends give a circle.
    double a = std::atan2(dy, dx);
    double r = thick / 2;
    cairo_save(cr_);
    cairo_translate(cr_, x0, y0);
    cairo_rotate(cr_, a);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, len, 0, r, -M_PI / 2, M_PI / 2);
    cairo_arc(cr_, 0, 0, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Pen::star(double cx, double cy, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < 10; ++i) {
        double a = rotation - M_PI / 2 + i * M_PI / 5;
        double rr = (i % 2 == 0) ? outer : inner;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr_, x, y);
        } else {
            cairo_line_to(cr_, x, y);
        }
    }
    cairo_close_path(cr_);
}

static void selectFace(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double Pen::textWidth(const std::string& text, double size, bool bold) {
    selectFace(cr_, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
}

void Pen::label(const std::string& text, double cx, double cy, double size, const Colour& fill,
                double outline, const Colour& outlineColour, bool bold) {
    selectFace(cr_, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    double x = cx - e.x_advance / 2;
    // Centres the font's line box, not the ink of the letters, so labels of one size and cy share
    // a baseline: ascent 18 and descent 4 put it 7 below cy.
    double y = cy + (fe.ascent - fe.descent) / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    if (outline > 0) {
        set(outlineColour);
        // The stroke straddles the letter's edge and the fill then covers its inner half, so the
        // doubled width leaves the asked outline visible outside.
        cairo_set_line_width(cr_, outline * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }
    set(fill);
    cairo_fill(cr_);
}

}  // namespace artgen
