#include "tools/artgen/WorldPainter.h"

#include <cmath>

#include "tools/artgen/Pen.h"

namespace artgen {

namespace {

constexpr int W = WorldPainter::kTileWidth, H = WorldPainter::kTileHeight;
const Colour kEarth = rgb(0xB07A48);  // the diggable floor: packed earth and clay bricks
const Colour kTurf = rgb(0xD9A860);   // its trodden top
const Colour kStone = rgb(0x7C8290);  // the floor no shovel can break
const Colour kRivet = rgb(0xB8BEC8);
const Colour kWood = rgb(0xB8844C);

// A breakable block: a trodden top, two courses of clay bricks, pebbles.
void earthTile(Pen& pen) {
    cairo_t* cr = pen.cr();
    cairo_rectangle(cr, 0, 0, W, H);
    pen.shade(kEarth, 0);
    // Brick joints, offset on the two courses so that neighbouring tiles join up.
    for (int row = 0; row < 2; ++row) {
        double y = 6 + row * 6;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
        double off = row == 0 ? 7 : 21;
        cairo_move_to(cr, off, y);
        cairo_line_to(cr, off, y + 6);
    }
    pen.line(1.0, kEarth.darker(0.45));
    pen.ellipse(4, 9, 1.3, 1);
    pen.ellipse(17, 15, 1.6, 1.1);
    pen.ellipse(24, 9.5, 1.1, 0.9);
    pen.fill(kEarth.lighter(0.35));
    // Top: a lighter, lamp-lit surface.
    cairo_rectangle(cr, 0, 0, W, 5);
    pen.shade(kTurf, 0);
    cairo_move_to(cr, 0, 5.5);
    cairo_line_to(cr, W, 5.5);
    pen.line(1.0, kEarth.darker(0.3));
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, W, 0.5);
    pen.line(1.0, kTurf.lighter(0.4));
    // Bottom edge in shadow.
    cairo_move_to(cr, 0, H - 0.5);
    cairo_line_to(cr, W, H - 0.5);
    pen.line(1.0, kOutline);
}

void crack(Pen& pen, int stage) {
    cairo_t* cr = pen.cr();
    cairo_move_to(cr, 13, 0);
    cairo_line_to(cr, 11, 5);
    cairo_line_to(cr, 15, 9);
    cairo_line_to(cr, 12, 14);
    if (stage >= 2) {
        cairo_move_to(cr, 11, 5);
        cairo_line_to(cr, 6, 8);
        cairo_line_to(cr, 4, 13);
        cairo_move_to(cr, 15, 9);
        cairo_line_to(cr, 21, 7);
        cairo_line_to(cr, 24, 11);
        cairo_move_to(cr, 12, 14);
        cairo_line_to(cr, 14, H);
    }
    pen.line(stage >= 2 ? 2.0 : 1.6, rgb(0x3A2416));
    if (stage >= 2) {
        // Loose crumbs on the top.
        pen.ellipse(8, 1.5, 1.8, 1.2);
        pen.ellipse(19, 1.2, 1.5, 1);
        pen.shade(kEarth.darker(0.1), 0.8);
    }
}

// The open hole: the middle of the block is gone, jagged edges and loose earth stay.
void hole(Picture& pic) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_move_to(cr, 5, 0);
    cairo_line_to(cr, 23, 0);
    cairo_line_to(cr, 24, 6);
    cairo_line_to(cr, 22, 11);
    cairo_line_to(cr, 24, H);
    cairo_line_to(cr, 4, H);
    cairo_line_to(cr, 6, 12);
    cairo_line_to(cr, 4, 6);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    pen.line(1.8, rgb(0x3A2416));
    // Torn edges: a few crumbs hanging at the rims.
    pen.ellipse(4.5, 15, 1.5, 1.6);
    pen.ellipse(23.5, 16, 1.4, 1.5);
    pen.fill(kEarth.darker(0.2));
}

// An unbreakable block: dressed stone with iron bands and rivets.
void stoneTile(Pen& pen) {
    cairo_t* cr = pen.cr();
    cairo_rectangle(cr, 0, 0, W, H);
    pen.shade(kStone, 0);
    cairo_rectangle(cr, 0, 0, W, 4);
    pen.shade(kStone.lighter(0.25), 0);
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, W, 0.5);
    pen.line(1.0, kStone.lighter(0.55));
    cairo_move_to(cr, 0, 4.5);
    cairo_line_to(cr, W, 4.5);
    cairo_move_to(cr, 0.5, 4.5);
    cairo_line_to(cr, 0.5, H);
    pen.line(1.0, kStone.darker(0.4));
    cairo_move_to(cr, W - 0.5, 4.5);
    cairo_line_to(cr, W - 0.5, H);
    pen.line(1.0, kStone.lighter(0.2));
    for (double x : {6.0, 22.0}) {
        pen.ellipse(x, 11, 1.8, 1.8);
        pen.shade(kRivet, 1.0);
    }
    cairo_move_to(cr, 0, H - 0.5);
    cairo_line_to(cr, W, H - 0.5);
    pen.line(1.0, kOutline);
}

// The socket a pole stands in, on the foot tile.
void poleFoot(Pen& pen) {
    pen.roundRect(6, -0.5, 14, 5, 1.5);
    pen.shade(rgb(0x6A6E78), 1.2);
    pen.ellipse(9, 2, 0.9, 0.9);
    pen.ellipse(17, 2, 0.9, 0.9);
    pen.fill(kRivet);
}

// The hatch on the top tile: the ladder's top showing through an opening in the floor.
void poleTop(Pen& pen) {
    pen.roundRect(3.5, 1.5, 20, 15, 2);
    pen.shade(rgb(0x3A2C24), 1.2);
    for (double y : {6.0, 12.5}) {
        pen.capsule(6, y, 21, y, 2.6);
        pen.shade(kWood.darker(0.15), 1.0);
    }
    for (double x : {5.5, 21.5}) {
        pen.roundRect(x - 2, 1, 4, 17, 1.5);
        pen.shade(kWood, 1.2);
    }
}

// A wooden ladder from the underside of the top tile down to the foot tile.
void ladder(Picture& pic) {
    Pen pen(pic.cr());
    int h = pic.height();
    const int w = WorldPainter::kPoleWidth;
    // Rungs every 14 pixels: one per climbing step.
    for (double y = 8; y < h - 2; y += 14) {
        pen.capsule(5, y, w - 5, y, 3.2);
        pen.shade(kWood.darker(0.1), 1.3);
    }
    for (double x : {4.5, w - 4.5}) {
        pen.roundRect(x - 2.5, -2, 5, h + 1, 2);
        pen.shade(kWood, 1.5);
    }
}

}  // namespace

void WorldPainter::addClips(ClipBook& book) {
    ClipDraft& tile = book.add("Tile");
    for (int stage = 0; stage < 4; ++stage) {
        Picture& p = tile.addFrame(W, H);
        Pen pen(p.cr());
        earthTile(pen);
        if (stage == 1 || stage == 2) crack(pen, stage);
        if (stage == 3) {
            crack(pen, 2);
            hole(p);
        }
    }
    {
        Picture& p = book.add("TileUnv").addFrame(W, H);
        Pen pen(p.cr());
        stoneTile(pen);
    }
    ClipDraft& up = book.add("TileUp");
    for (int bottom = 0; bottom < 2; ++bottom) {
        Picture& p = up.addFrame(W, H);
        Pen pen(p.cr());
        // On the bottom floor the pole stands on stone like the rest of that floor.
        if (bottom) {
            stoneTile(pen);
        } else {
            earthTile(pen);
        }
        poleFoot(pen);
    }
    {
        Picture& p = book.add("TileDown").addFrame(W, H);
        Pen pen(p.cr());
        earthTile(pen);
        poleTop(pen);
    }
    // The poles hang from the underside of their top tile (18 px) down to the top of the foot
    // tile, floors being 114 px apart.
    const int spans[3] = {1, 2, 3};
    for (int s : spans) {
        ClipDraft& c = book.add("Staircase" + std::to_string(s));
        Picture& p = c.addFrame(kPoleWidth, 114 * s - H);
        ladder(p);
    }
    {
        Picture& p = book.add("TileShadow").addFrame(W, 8);
        cairo_t* cr = p.cr();
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 8);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.04, 0.06, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.04, 0.06, 0.3);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, 0, 0, W, 8);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

}  // namespace artgen
