#include "tools/artgen/HudPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/HeroPainter.h"
#include "tools/artgen/MonsterPainter.h"
#include "tools/artgen/Pen.h"

namespace artgen {

namespace {

const Colour kWallTop = rgb(0x44362F);     // warm, lamp-lit rock at the top
const Colour kWallBottom = rgb(0x1E2430);  // cool shadow further down
const Colour kBeam = rgb(0x6A4A30);
const Colour kBrass = rgb(0xC89A48);
const Colour kPanel = rgb(0x3A2E2A);
const Colour kInset = rgb(0x16141A);
const Colour kCaption = rgb(0xF0D8A8);

// Pseudo-random numbers for the rock texture: the same picture on every build.
struct Dice {
    uint32_t s = 12345;
    double next() {
        s = s * 1103515245u + 12345u;
        return ((s >> 9) & 0xFFFF) / 65535.0;
    }
};

void rockWall(Pen& pen, double y0, double y1, const Colour& top = kWallTop,
              const Colour& bottom = kWallBottom) {
    cairo_t* cr = pen.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, y0, 800, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Big soft stones, barely darker and lighter than the wall: calm behind the actors.
    Dice d;
    for (int i = 0; i < 260; ++i) {
        double x = d.next() * 820 - 10, y = y0 + d.next() * (y1 - y0);
        double rx = 10 + d.next() * 22, ry = 6 + d.next() * 12;
        double t = (y - y0) / (y1 - y0);
        Colour base = top.mix(bottom, t);
        pen.ellipse(x, y, rx, ry);
        pen.set(d.next() < 0.5 ? base.darker(0.12) : base.lighter(0.04), 0.35);
        cairo_fill_preserve(cr);
        pen.set(base.darker(0.25), 0.22);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void lampGlow(Pen& pen, double x, double y) {
    cairo_t* cr = pen.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 2, x, y + 30, 150);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.8, 0.45, 0.30);
    cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.8, 0.45, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x - 180, y - 10, 360, 260);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void lamp(Pen& pen, double x, double y) {
    cairo_t* cr = pen.cr();
    cairo_move_to(cr, x, 20);
    cairo_line_to(cr, x, y - 8);
    pen.line(1.5, rgb(0x181418));
    cairo_new_path(cr);
    cairo_move_to(cr, x - 9, y);
    cairo_line_to(cr, x - 4, y - 9);
    cairo_line_to(cr, x + 4, y - 9);
    cairo_line_to(cr, x + 9, y);
    cairo_close_path(cr);
    pen.shade(rgb(0x4C5A4E), 1.5);
    pen.ellipse(x, y + 2, 4.5, 3.5);
    pen.flat(rgb(0xFFEFB0), 1.2);
}

void beam(Pen& pen, double x) {
    // A timber prop holding up the roof, at the side of the workshop.
    pen.roundRect(x, 18, 14, 484, 2);
    pen.shade(kBeam.darker(0.35), 1.5);
    for (double y = 60; y < 500; y += 90) {
        pen.ellipse(x + 7, y, 2, 2);
        pen.fill(rgb(0x9AA0A8), 0.7);
    }
}

void inset(Pen& pen, double x, double y, double w, double h) {
    pen.roundRect(x, y, w, h, 5);
    pen.flat(kInset, 2);
    cairo_t* cr = pen.cr();
    cairo_move_to(cr, x + 5, y + h - 0.5);
    cairo_line_to(cr, x + w - 5, y + h - 0.5);
    pen.line(1, kPanel.lighter(0.25));
}

// One key cap of the key legend, w x 12 at (x, y): a light stone key with a dark rim.
void keyCap(Pen& pen, double x, double y, double w) {
    pen.roundRect(x, y, w, 12, 2.5);
    pen.shade(rgb(0xE8DCC0), 1.2);
}

// An arrow head inside the 14 x 12 key cap at (x, y), pointing by the angle (0 right, pi/2
// down).
void keyArrow(Pen& pen, double x, double y, double angle) {
    cairo_t* cr = pen.cr();
    cairo_save(cr);
    cairo_translate(cr, x + 7, y + 6);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 3.5, 0);
    cairo_line_to(cr, -2.5, -3.5);
    cairo_line_to(cr, -2.5, 3.5);
    cairo_close_path(cr);
    cairo_restore(cr);
    pen.fill(rgb(0x2A2024));
}

// The workshop's wall behind the field: warm rock lit by three hanging lamps between two props.
void workshopWall(Pen& pen) {
    rockWall(pen, 20, 500);
    for (double x : {140.0, 400.0, 660.0}) lampGlow(pen, x, 40);
    beam(pen, -6);
    beam(pen, 792);
    for (double x : {140.0, 400.0, 660.0}) lamp(pen, x, 44);
}

// The mine: darker, browner rock shored up by timber frames, two lamps on the lintel.
void mineWall(Pen& pen) {
    rockWall(pen, 20, 500, rgb(0x3A2C22), rgb(0x16161C));
    for (double x : {270.0, 530.0}) lampGlow(pen, x, 40);
    for (double x : {-6.0, 262.0, 524.0, 792.0}) beam(pen, x);
    cairo_t* cr = pen.cr();
    // The lintel across the roof and the rails along the floor of the gallery.
    pen.roundRect(-4, 20, 808, 12, 2);
    pen.shade(kBeam.darker(0.45), 1.5);
    for (double y : {488.0, 494.0}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 800, y);
        pen.line(2, rgb(0x5A5A62));
    }
    for (double x = 6; x < 800; x += 26) {
        pen.roundRect(x, 484, 8, 14, 1);
        pen.fill(kBeam.darker(0.55), 0.8);
    }
    for (double x : {270.0, 530.0}) lamp(pen, x, 48);
}

// A hanging point of rock from the roof (or standing up from the ground when `up`).
void dripstone(Pen& pen, double x, double y, double w, double h, const Colour& c, bool up) {
    cairo_t* cr = pen.cr();
    const double tip = up ? y - h : y + h;
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 4, y, x - w / 8, tip, x, tip);
    cairo_curve_to(cr, x + w / 8, tip, x + w / 4, y, x + w / 2, y);
    cairo_close_path(cr);
    pen.set(c, 0.9);
    cairo_fill_preserve(cr);
    pen.set(c.darker(0.4), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The cavern: cold grey rock, dripstones from the roof, light only from the way in.
void cavernWall(Pen& pen) {
    rockWall(pen, 20, 500, rgb(0x343A44), rgb(0x121419));
    lampGlow(pen, 60, 30);
    Dice d;
    d.s = 777;
    for (double x = 12; x < 800; x += 22 + d.next() * 30)
        dripstone(pen, x, 20, 10 + d.next() * 14, 14 + d.next() * 40, rgb(0x4A505A), false);
    for (double x = 30; x < 800; x += 60 + d.next() * 80)
        dripstone(pen, x, 500, 12 + d.next() * 12, 8 + d.next() * 22, rgb(0x3A3E48), true);
}

// One crystal: a long six-sided shard, pale at its heart.
void crystal(Pen& pen, double x, double y, double len, double angle, const Colour& c) {
    cairo_t* cr = pen.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -3);
    cairo_line_to(cr, len * 0.8, -4);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, len * 0.8, 4);
    cairo_line_to(cr, 0, 3);
    cairo_close_path(cr);
    cairo_restore(cr);
    pen.set(c, 0.75);
    cairo_fill_preserve(cr);
    pen.set(c.lighter(0.5), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The crystal grotto: violet rock with clusters of glowing crystals growing from its cracks.
void grottoWall(Pen& pen) {
    rockWall(pen, 20, 500, rgb(0x2E2438), rgb(0x100E18));
    cairo_t* cr = pen.cr();
    Dice d;
    d.s = 4242;
    for (int i = 0; i < 9; ++i) {
        const double x = 40 + i * 90 + d.next() * 40, y = 40 + d.next() * 440;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 2, x, y, 70);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.5, 1.0, 0.22);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.7, 0.5, 1.0, 0.0);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, x - 70, y - 70, 140, 140);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        const Colour c = i % 3 == 0 ? rgb(0x78C8E8) : rgb(0xA078E0);
        for (int k = 0; k < 5; ++k)
            crystal(pen, x, y, 12 + d.next() * 20, -M_PI / 2 + (k - 2) * 0.45 + d.next() * 0.2, c);
    }
}

// The underground lake: dark green-blue rock above still water that mirrors a lamp.
void lakeWall(Pen& pen) {
    rockWall(pen, 20, 500, rgb(0x22343A), rgb(0x0E1A20));
    lampGlow(pen, 520, 36);
    lamp(pen, 520, 44);
    cairo_t* cr = pen.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 430, 0, 500);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.10, 0.30, 0.36, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 0.10, 0.30, 0.36, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.04, 0.14, 0.18, 0.85);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 430, 800, 70);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Dice d;
    d.s = 99;
    for (int i = 0; i < 40; ++i) {
        const double y = 448 + d.next() * 50, x = d.next() * 800, w = 10 + d.next() * 40;
        const double near = 1.0 - std::fabs(x - 520) / 800;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y);
        pen.line(1, rgb(0x9AD0D8).mix(rgb(0xFFE0A0), near * 0.6));
    }
    // Drops falling from the roof.
    for (int i = 0; i < 14; ++i) {
        pen.ellipse(20 + d.next() * 760, 40 + d.next() * 380, 1.5, 2.5);
        pen.fill(rgb(0x9AD0D8), 0.6);
    }
}

// The deep: rock warmed from below, glowing cracks and embers rising from the fire underneath.
void deepWall(Pen& pen) {
    rockWall(pen, 20, 500, rgb(0x1A1212), rgb(0x4A1C10));
    cairo_t* cr = pen.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 380, 0, 500);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.35, 0.05, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.35, 0.05, 0.35);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 380, 800, 120);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Dice d;
    d.s = 2027;
    for (int i = 0; i < 12; ++i) {
        double x = d.next() * 800, y = 500;
        cairo_move_to(cr, x, y);
        const int steps = 3 + static_cast<int>(d.next() * 4);
        for (int k = 0; k < steps; ++k) {
            x += (d.next() - 0.5) * 30;
            y -= 12 + d.next() * 22;
            cairo_line_to(cr, x, y);
        }
        pen.line(1.8, rgb(0xC85A1E));
        cairo_new_path(cr);
    }
    for (int i = 0; i < 30; ++i) {
        pen.ellipse(d.next() * 800, 120 + d.next() * 370, 1.2, 1.2);
        pen.fill(rgb(0xFFB040), 0.4 + d.next() * 0.5);
    }
}

// The game window's background: a wall behind the field (one of the six, deeper and deeper
// into the ground), the title strip above it and the console below.
void face(Picture& pic, void (*wall)(Pen&)) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    wall(pen);
    // The title strip: a dark iron beam with the name of the game (the drag area).
    cairo_rectangle(cr, 0, 0, 800, 20);
    pen.shade(rgb(0x2C2428), 0);
    cairo_move_to(cr, 0, 19.5);
    cairo_line_to(cr, 800, 19.5);
    pen.line(1, rgb(0x0C0A0C));
    for (double x = 90; x < 720; x += 60) {
        pen.ellipse(x, 10, 1.6, 1.6);
        pen.fill(rgb(0x6A6068));
    }
    pen.roundRect(330, 2, 140, 16, 4);
    pen.flat(rgb(0x1A1418), 1);
    pen.label("GRUBLER", 400, 10, 13, kBrass.lighter(0.2));
    // The bottom panel: a wooden console with brass edging.
    cairo_rectangle(cr, 0, 500, 800, 100);
    pen.shade(kPanel, 0);
    for (double y = 512; y < 600; y += 22) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 800, y);
    }
    pen.line(1, kPanel.darker(0.3));
    cairo_rectangle(cr, 0, 499, 800, 3);
    pen.shade(kBrass, 0);
    cairo_move_to(cr, 0, 502.5);
    cairo_line_to(cr, 800, 502.5);
    pen.line(1, rgb(0x14100E));
    // Niches for the bottle, the lives and the counters.
    inset(pen, 7, 505, 50, 95);
    inset(pen, 288, 506, 190, 70);
    // The score's six digits stand 19 px apart from x = 672, the level's two below them.
    inset(pen, 666, 522, 128, 31);
    inset(pen, 666, 554, 52, 31);
    // The captions of the lives and the counters, and the workshop's sign between the lives
    // and the counters, are written by the game in the player's language: the sign, a
    // brass-rimmed plate, shows the player's keys, so that a new player sees at once how to
    // walk, climb, dig and fill.
    pen.roundRect(498, 514, 84, 72, 10);
    pen.shade(kPanel.darker(0.25), 2);
    pen.roundRect(498, 514, 84, 72, 10);
    pen.line(1.5, kBrass.darker(0.2));
    // The grip in the bottom-right corner, where the window is resized: three brass grooves
    // cut across the corner.
    for (int i = 0; i < 3; ++i) {
        const double d = 5 + 4.5 * i;
        for (int pass = 0; pass < 2; ++pass) {
            const double o = pass == 0 ? 0.8 : 0;
            cairo_move_to(cr, 800 - d + o, 598 + o);
            cairo_line_to(cr, 798 + o, 600 - d + o);
            pen.line(1.4, pass == 0 ? kPanel.darker(0.5) : kBrass.darker(0.05));
        }
    }
}

// The strength bottle: a glass jar in a brass stand. The liquid is drawn between the jar's
// back (the top part) and the stand (the bottom part), so it sinks out of sight as the
// strength runs out.
constexpr double kGlassX0 = 6, kGlassX1 = 34;    // outside of the glass
constexpr double kLiquidX0 = 9, kLiquidX1 = 31;  // inside: where the liquid shows

void bottleTop(Picture& pic) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    const double h = HudPainter::kBottleTop;
    // Back of the jar: dark tinted glass, lighter at the top.
    cairo_rectangle(cr, kGlassX0, 0, kGlassX1 - kGlassX0, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(kGlassX0, 0, kGlassX1, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.26, 0.32);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.12, 0.16, 0.22);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.10, 0.15);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The glass walls and a scale every ten units.
    for (double x : {kGlassX0 + 1.5, kGlassX1 - 1.5}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    pen.line(3, rgb(0x8FB4C8));
    for (double x : {kGlassX0, kGlassX1}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    pen.line(1.2);
    for (int i = 1; i < 8; ++i) {
        double y = 2 + i * 10;
        cairo_move_to(cr, kLiquidX0, y);
        cairo_line_to(cr, kLiquidX0 + 4, y);
    }
    pen.line(1, rgb(0x5A7080));
    // Rim at the very top.
    pen.roundRect(kGlassX0 - 3, 0, kGlassX1 - kGlassX0 + 6, 4, 1.5);
    pen.shade(kBrass, 1.0);
}

void liquid(Picture& pic) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    // The sprite's top edge is the liquid's surface: the game places it 2 px below the rim
    // at full strength and lowers it one pixel per unit lost.
    double h = HudPainter::kBottleTop - 2;
    cairo_rectangle(cr, kLiquidX0, 0, kLiquidX1 - kLiquidX0, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(kLiquidX0, 0, kLiquidX1, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.55, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.92, 0.28, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.12, 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Surface, shine and bubbles.
    cairo_rectangle(cr, kLiquidX0, 0, kLiquidX1 - kLiquidX0, 3);
    pen.fill(rgb(0xFFB070));
    cairo_rectangle(cr, kLiquidX0 + 3, 5, 2.5, h - 6);
    pen.fill(rgb(0xFFD0A0), 0.8);
    const double bubbles[5][3] = {
        {16, 20, 1.8}, {24, 34, 1.3}, {19, 50, 2.0}, {26, 64, 1.5}, {14, 72, 1.2}};
    for (const auto& b : bubbles) {
        pen.ellipse(b[0], b[1], b[2], b[2]);
        pen.fill(rgb(0xFFC890));
    }
}

void bottleBottom(Picture& pic) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    // The brass stand the jar sits in: it hides the sunken liquid.
    pen.roundRect(kGlassX0 - 4, 0, kGlassX1 - kGlassX0 + 8, 15, 3);
    pen.shade(kBrass, 1.5);
    cairo_move_to(cr, kGlassX0 - 2, 4.5);
    cairo_line_to(cr, kGlassX1 + 2, 4.5);
    pen.line(1, kBrass.darker(0.35));
    pen.ellipse(20, 10, 2.2, 2.2);
    pen.flat(rgb(0xE84A3A), 1);
}

void digit(Picture& pic, int d) {
    Pen pen(pic.cr());
    char text[2] = {char('0' + d), 0};
    pen.label(text, 11, 13, 25, rgb(0xFFD27A), 1.6, rgb(0x3A1E08));
}

// The intro: the hero digging beside the name of the game, a monster peeking, the stars
// twinkling. Twelve frames looped at 10 fps.
void intro(Picture& pic, int i) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    rockWall(pen, 0, 400);
    lampGlow(pen, 200, 10);
    lampGlow(pen, 200, 10);
    pen.roundRect(4, 4, 392, 392, 14);
    pen.line(6, rgb(0x2C2428));
    pen.roundRect(4, 4, 392, 392, 14);
    pen.line(2, kBrass);
    pen.label("GRUBLER", 200, 84, 60, rgb(0xFFCF5A), 4, rgb(0x3A1E08));
    // Room under the name for the motto, which the game writes in the player's language.
    // A strip of floor with the hero digging and a blob coming.
    for (int x = 40; x < 360; x += 28) {
        double y = 300;
        cairo_rectangle(cr, x, y, 28, 18);
        pen.shade(rgb(0xB07A48), 0);
        cairo_rectangle(cr, x, y, 28, 5);
        pen.shade(rgb(0xD9A860), 0);
        cairo_rectangle(cr, x + 0.5, y + 0.5, 27, 17);
        pen.line(1, rgb(0x5A3A20));
    }
    HeroPose dig;
    const int phase = i % 4;
    if (phase == 0) dig.armFront = 2.3, dig.shovelAngle = 2.3, dig.bob = -1;
    if (phase == 1) dig.armFront = 1.3, dig.shovelAngle = 1.6;
    if (phase == 2) dig.armFront = 0.9, dig.shovelAngle = 0.75, dig.bob = 1.5, dig.tilt = -0.12;
    if (phase == 3) dig.armFront = 1.3, dig.shovelAngle = 1.6;
    Picture hero(HeroPainter::kWidth, HeroPainter::kHeight);
    HeroPainter::paint(hero, dig);
    cairo_save(cr);
    cairo_translate(cr, 110 - 33 * 2, 300 - 51 * 2);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, hero.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    MonsterPose blob;
    blob.left = true;
    blob.step = (i % 2) ? 1 : -1;
    blob.bob = (i % 2) ? -1.5 : 0;
    Picture monster(MonsterPainter::kWidth, MonsterPainter::kHeight);
    MonsterPainter::paint(monster, MonsterKind::Blob, rgb(0x6CC04A), blob);
    cairo_save(cr);
    cairo_translate(cr, 290 - 33 * 2 - i * 2, 300 - 46 * 2);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, monster.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    for (int s = 0; s < 3; ++s) {
        double x = 70 + s * 130, y = 180 + (s % 2) * 20;
        double r = 9 + 3 * std::sin((i + s * 2) * M_PI / 3);
        pen.star(x, y, r, r * 0.45, 0.1 * i);
        pen.shade(rgb(0xFFD23A), 1.8);
    }
    // The loading dots.
    for (int k = 0; k < 3; ++k) {
        pen.ellipse(180 + k * 20, 360, 5, 5);
        pen.flat(k == i % 3 ? rgb(0xFFD27A) : rgb(0x6A5A50), 1.5);
    }
}

}  // namespace

void HudPainter::addClips(ClipBook& book) {
    face(book.add("Face").addFrame(800, 600), workshopWall);
    // The key caps of the panel's key legend, each with a pixel of room around for its rim:
    // the four arrows (left, right, up, down), then caps without a sign (the game writes the
    // key's name on them) from 14 pixels wide in steps of 6.
    ClipDraft& caps = book.add("KeyCap");
    for (double angle : {M_PI, 0.0, -M_PI / 2, M_PI / 2}) {
        Picture& p = caps.addFrame(14 + 2, 12 + 2);
        Pen pen(p.cr());
        keyCap(pen, 1, 1, 14);
        keyArrow(pen, 1, 1, angle);
    }
    for (int w = kKeyCapNarrowest; w <= kKeyCapWidest; w += kKeyCapStep) {
        Picture& p = caps.addFrame(w + 2, 12 + 2);
        Pen pen(p.cr());
        keyCap(pen, 1, 1, w);
    }
    bottleTop(book.add("BottleTop").addFrame(kBottleWidth, kBottleTop));
    bottleBottom(book.add("BottleBottom").addFrame(kBottleWidth, 16));
    liquid(book.add("Liquid").addFrame(kBottleWidth, kBottleTop - 2));
    ClipDraft& digits = book.add("Digit");
    for (int d = 0; d < 10; ++d) digit(digits.addFrame(22, 26), d);
    ClipDraft& introClip = book.add("Intro", 10);
    for (int i = 0; i < 12; ++i) intro(introClip.addFrame(400, 400, {}), i);
    // The backgrounds of the deeper groups of levels, in the order the player comes to them.
    void (*const deeper[])(Pen&) = {mineWall, cavernWall, grottoWall, lakeWall, deepWall};
    for (int i = 0; i < 5; ++i)
        face(book.add("Face" + std::to_string(i + 2)).addFrame(800, 600), deeper[i]);
}

}  // namespace artgen
