#include "tools/artgen/WidgetPainter.h"

#include <cmath>

#include "tools/artgen/Pen.h"

namespace artgen {

namespace {

// Frame sizes follow the widgets' start offsets so that each sits centred on its cell with its
// bottom on the tile: sandwich and star 74 x 40 (bottom at 35), cup 68 x 50 (bottom at 48),
// heart 38 x 34 (bottom at 32), ghost 68 x 56 (floating, bottom near 50).

void sandwich(Pen& pen) {
    cairo_t* cr = pen.cr();
    double cx = 37, by = 34;
    // Bottom slice, fillings, top slice: a fat triangle seen from the side.
    pen.roundRect(cx - 15, by - 6, 30, 6, 2.5);
    pen.shade(rgb(0xE8B464), 1.8);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 16, by - 6);
    for (int i = 0; i <= 8; ++i) {
        cairo_line_to(cr, cx - 16 + i * 4, by - 6 - (i % 2 ? 3.5 : 1));
    }
    cairo_line_to(cr, cx + 16, by - 5);
    cairo_close_path(cr);
    pen.flat(rgb(0x7CC84A), 1.4);  // lettuce
    pen.roundRect(cx - 14, by - 10, 28, 3.5, 1.2);
    pen.flat(rgb(0xE0483A), 1.2);  // tomato
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 15, by - 11);
    cairo_line_to(cr, cx + 15, by - 11);
    cairo_line_to(cr, cx + 9, by - 7);
    cairo_line_to(cr, cx - 9, by - 8);
    cairo_close_path(cr);
    pen.flat(rgb(0xFFD84A), 1.2);  // cheese
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 15, by - 11);
    cairo_curve_to(cr, cx - 15, by - 24, cx + 15, by - 24, cx + 15, by - 11);
    cairo_close_path(cr);
    pen.shade(rgb(0xEDBE70), 1.8);
    // Sesame seeds.
    pen.ellipse(cx - 6, by - 18, 1.2, 0.8);
    pen.ellipse(cx + 1, by - 20, 1.2, 0.8);
    pen.ellipse(cx + 7, by - 16, 1.2, 0.8);
    pen.fill(rgb(0xFFF4D8));
}

void mug(Pen& pen) {
    cairo_t* cr = pen.cr();
    double cx = 32, by = 47;
    // Handle on the right.
    cairo_new_path(cr);
    cairo_arc(cr, cx + 10, by - 9, 5.5, -M_PI / 2, M_PI / 2);
    pen.line(5.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 10, by - 9, 5.5, -M_PI / 2, M_PI / 2);
    pen.line(2.6, rgb(0xF4F0EA));
    // Saucer.
    pen.ellipse(cx + 1, by - 1.5, 15, 2.8);
    pen.shade(rgb(0xE8E2DA), 1.6);
    // Cup: white china with a blue band, dark coffee on top.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 10, by - 19);
    cairo_line_to(cr, cx + 10, by - 19);
    cairo_curve_to(cr, cx + 10, by - 6, cx + 7, by - 3, cx, by - 3);
    cairo_curve_to(cr, cx - 7, by - 3, cx - 10, by - 6, cx - 10, by - 19);
    cairo_close_path(cr);
    pen.shade(rgb(0xF6F2EC), 1.8);
    pen.capsule(cx - 9.5, by - 13, cx + 9.5, by - 13, 2.6);
    pen.fill(rgb(0x4A78C0));
    pen.ellipse(cx, by - 19, 10, 2.6);
    pen.flat(rgb(0x5A3420), 1.4);
}

void steam(Pen& pen, double t) {
    // Two curls of steam that rise and fade as t goes from 0 to 1.
    cairo_t* cr = pen.cr();
    double cx = 32, base = 25;
    for (int i = 0; i < 2; ++i) {
        double x = cx - 4 + i * 8, rise = 12 * t + i * 3;  // the last puff stays in the frame
        double y0 = base - rise, sway = 3 * std::sin(t * 6 + i * 2);
        double width = 3.2 * (1 - 0.5 * t);
        cairo_move_to(cr, x, y0 + 8);
        cairo_curve_to(cr, x + 4 + sway, y0 + 4, x - 4 + sway, y0 - 1, x + sway, y0 - 6);
        pen.line(width + 2.0);
        cairo_move_to(cr, x, y0 + 8);
        cairo_curve_to(cr, x + 4 + sway, y0 + 4, x - 4 + sway, y0 - 1, x + sway, y0 - 6);
        pen.line(width, rgb(0xF2F2F6));
    }
}

void heart(Pen& pen, double scale) {
    cairo_t* cr = pen.cr();
    cairo_save(cr);
    cairo_translate(cr, 19, 17);
    cairo_scale(cr, scale, scale);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 12);
    cairo_curve_to(cr, -6, 7, -12, 3, -12, -3);
    cairo_curve_to(cr, -12, -9, -5, -11, 0, -5);
    cairo_curve_to(cr, 5, -11, 12, -9, 12, -3);
    cairo_curve_to(cr, 12, 3, 6, 7, 0, 12);
    cairo_close_path(cr);
    pen.shade(rgb(0xE83A52), 2.0 / scale);
    pen.ellipse(-6, -4, 3, 2);
    pen.fill(rgb(0xFFC8D0), 0.9);
    cairo_restore(cr);
}

void starWidget(Pen& pen, double phase) {
    cairo_t* cr = pen.cr();
    double cx = 37, cy = 21;
    // Glow behind, the star, a sparkle that travels round it.
    pen.star(cx, cy, 13.5, 6.2, 0.06 * std::sin(phase));
    pen.shade(rgb(0xFFD23A), 2.0);
    pen.star(cx - 1, cy - 1, 7, 3.2, 0.06 * std::sin(phase));
    pen.fill(rgb(0xFFF2A8), 0.8);
    // A friendly face: this is the star the player is after.
    pen.ellipse(cx - 3, cy, 1.1, 1.6);
    pen.ellipse(cx + 3, cy, 1.1, 1.6);
    pen.fill(kOutline);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 2, 2.6, 0.2 * M_PI, 0.8 * M_PI);
    pen.line(1.1);
    double a = phase;
    double sx = cx + 15 * std::cos(a), sy = cy + 12 * std::sin(a);
    cairo_move_to(cr, sx - 3.5, sy);
    cairo_line_to(cr, sx + 3.5, sy);
    cairo_move_to(cr, sx, sy - 3.5);
    cairo_line_to(cr, sx, sy + 3.5);
    pen.line(1.6, rgb(0xFFFFFF));
}

// The ghost: a pale wisp with a wavy tail, grown by `size` (0..1) and leaning by `lean`.
void ghostBody(cairo_t* cr, double lean, double wave) {
    cairo_new_path(cr);
    cairo_move_to(cr, -13, -18);
    cairo_curve_to(cr, -13, -40, 13, -40, 13, -18);
    // Wavy tail, drifting behind when it leans.
    double w = wave;
    cairo_curve_to(cr, 13, -10, 12 - lean * 6, -4, 10 - lean * 8, 0);
    cairo_curve_to(cr, 7 - lean * 8, -4 + 2 * std::sin(w), 5 - lean * 8, 2, 2 - lean * 9, -2);
    cairo_curve_to(cr, -1 - lean * 8, 2, -4 - lean * 8, -4 + 2 * std::cos(w), -6 - lean * 8, 0);
    cairo_curve_to(cr, -9 - lean * 7, 2, -12 - lean * 4, -4, -13, -10);
    cairo_close_path(cr);
}

void ghost(Pen& pen, double size, double lean, double bob, double wave) {
    cairo_t* cr = pen.cr();
    cairo_save(cr);
    cairo_translate(cr, 34, 48 + bob);
    cairo_scale(cr, size, size);
    const Colour body = rgb(0xDCE8FF);
    ghostBody(cr, lean, wave);
    // A wisp of light: a soft blue rim in place of the dark outline, a glow inside.
    pen.shade(body, 0);
    ghostBody(cr, lean, wave);
    pen.line(2.4, rgb(0x6A82C0));
    pen.ellipse(0, -24, 8, 9);
    pen.fill(rgb(0xFFFFFF), 0.5);
    pen.fill(rgb(0xFFFFFF), 0.9);
    // Face: two dark eyes and a small "oo" mouth.
    double fx = lean * 3;
    pen.ellipse(fx - 5, -24, 2.4, 3.2);
    pen.ellipse(fx + 5, -24, 2.4, 3.2);
    pen.fill(rgb(0x2A3050));
    pen.ellipse(fx, -16, 2.2, 2.6);
    pen.fill(rgb(0x2A3050));
    pen.ellipse(fx - 9, -19, 2.4, 1.4);
    pen.ellipse(fx + 9, -19, 2.4, 1.4);
    pen.fill(rgb(0xF0A8C0), 0.8);
    // Little arms.
    for (int s : {-1, 1}) {
        pen.capsule(s * 12, -18, s * 17 + lean * 2, -14 - bob, 4.5);
        pen.shade(body, 0);
        pen.capsule(s * 12, -18, s * 17 + lean * 2, -14 - bob, 4.5);
        pen.line(1.6, rgb(0x6A82C0));
    }
    cairo_restore(cr);
}

}  // namespace

void WidgetPainter::addClips(ClipBook& book) {
    {
        Picture& p = book.add("Sandwich").addFrame(74, 40);
        Pen pen(p.cr());
        sandwich(pen);
    }
    {
        // Frame 0: the cup at rest; 1 to 5: a puff of steam rising (the "steam" action).
        ClipDraft& cup = book.add("Cup");
        for (int i = 0; i < 6; ++i) {
            Picture& p = cup.addFrame(68, 50);
            Pen pen(p.cr());
            if (i > 0) steam(pen, (i - 1) / 4.0);
            mug(pen);
        }
    }
    {
        // Frame 0: at rest; 1 big, 2 a little big, 3 big again: one beat of the "tick" action.
        ClipDraft& h = book.add("Heart");
        // The beat swells the heart within its frame: its tip stays above the floor line.
        const double scales[4] = {1.0, 1.16, 1.06, 1.12};
        for (double s : scales) {
            Picture& p = h.addFrame(38, 34);
            Pen pen(p.cr());
            heart(pen, s);
        }
    }
    {
        // The star twinkles by itself: the clip loops its six frames at 8 frames per second.
        ClipDraft& d = book.add("Diamond", 8);
        for (int i = 0; i < 6; ++i) {
            Picture& p = d.addFrame(74, 40, {});
            Pen pen(p.cr());
            starWidget(pen, i * M_PI / 3);
        }
    }
    {
        ClipDraft& g = book.add("Ghost");
        // 0 to 3: appearing out of nothing.
        for (int i = 0; i < 4; ++i) {
            Picture& p = g.addFrame(68, 56);
            Pen pen(p.cr());
            ghost(pen, 0.35 + 0.65 * (i / 3.0), 0, 4 - i, i);
        }
        // 4 to 7: hovering in place, bobbing.
        const double bobs[4] = {0, -2, -3, -1.5};
        for (int i = 0; i < 4; ++i) {
            Picture& p = g.addFrame(68, 56);
            Pen pen(p.cr());
            ghost(pen, 1, 0, bobs[i], i * 1.5);
        }
        // 8, 9: drifting right; 10, 11: drifting left.
        for (double lean : {0.6, -0.6}) {
            for (int i = 0; i < 2; ++i) {
                Picture& p = g.addFrame(68, 56);
                Pen pen(p.cr());
                ghost(pen, 1, lean, -1.5 * i, i * 2.0);
            }
        }
    }
}

}  // namespace artgen
