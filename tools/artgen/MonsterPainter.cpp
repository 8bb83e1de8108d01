/*
 * Draws the monsters as vector figures with cairo and builds each monster's clip of 38 frames.
 * addClip derives its poses from a few templates and sends each one through paint, which moves the
 * origin to the feet, mirrors and squashes the figure, and hands over to the painter of its kind.
 * The body painters work in that space, facing right with y negative upwards, and paint from back
 * to front, so the order of their steps decides what covers what. They share the helpers for eyes,
 * mouth, stars and danger marks. A frame's number is simply its place in the order of adding, so
 * that order must stay as it is.
 */
#include "tools/artgen/MonsterPainter.h"

#include <cmath>

namespace artgen {

namespace {

const Colour kWhite = rgb(0xFFFFFF);
const Colour kMouth = rgb(0x5A1620);
const Colour kFang = rgb(0xFFF8E8);

// Draws two eyes at cx - spread and cx + spread, or in side view a single eye at cx, where spread
// plays no part. Dead eyes win over dizzy ones, and both win over a blink. Brows are drawn only
// over eyes that are open and normal.
void eyes(Pen& pen, const MonsterPose& p, double cx, double cy, double spread, double r,
          bool side) {
    cairo_t* cr = pen.cr();
    double xs[2] = {cx - spread, cx + spread};
    int n = side ? 1 : 2;
    if (side) xs[0] = cx;
    for (int i = 0; i < n; ++i) {
        double x = xs[i];
        if (p.deadEyes || p.dizzy) {
            pen.ellipse(x, cy, r, r);
            pen.flat(kWhite, 1.3);
            if (p.deadEyes) {
                cairo_move_to(cr, x - r * 0.55, cy - r * 0.55);
                cairo_line_to(cr, x + r * 0.55, cy + r * 0.55);
                cairo_move_to(cr, x + r * 0.55, cy - r * 0.55);
                cairo_line_to(cr, x - r * 0.55, cy + r * 0.55);
                pen.line(1.2);
            } else {
                // cairo_arc draws a line from the current point to the start of the arc if there
                // is one, so the path is emptied first. The arc stops at 1.6 pi, which leaves a
                // ring with a gap.
                cairo_new_path(cr);
                cairo_arc(cr, x, cy, r * 0.5, 0, 1.6 * M_PI);
                pen.line(1.1);
            }
            continue;
        }
        if (p.blink) {
            cairo_move_to(cr, x - r, cy);
            cairo_curve_to(cr, x - r * 0.4, cy + r * 0.6, x + r * 0.4, cy + r * 0.6, x + r, cy);
            pen.line(1.5);
            continue;
        }
        pen.ellipse(x, cy, r, r * 1.1);
        pen.flat(kWhite, 1.3);
        // In side view the pupil always looks ahead, and the mirroring in paint turns it for a
        // monster facing left. The pupil moves 0.35 r and is 0.48 r wide to each side, so for look
        // between -1 and 1 it reaches 0.83 r at most and stays inside the white.
        double look = side ? 1 : p.look;
        pen.ellipse(x + look * r * 0.35, cy + r * 0.1, r * 0.48, r * 0.55);
        pen.fill(kOutline);
        pen.ellipse(x + look * r * 0.35 - r * 0.18, cy - r * 0.15, r * 0.16, r * 0.16);
        pen.fill(kWhite);
    }
    // Frowning brows make them look like they mean it.
    if (!p.blink && !p.deadEyes && !p.dizzy) {
        for (int i = 0; i < n; ++i) {
            double x = xs[i];
            // The sign makes each brow start high on the outside and fall towards the nose, which
            // gives the frown. In side view the front end is the low one.
            double inward = side ? 1 : (i == 0 ? 1 : -1);
            cairo_move_to(cr, x - r * 0.9 * inward, cy - r * 1.45);
            cairo_line_to(cr, x + r * 0.8 * inward, cy - r * 1.05);
            pen.line(1.8);
        }
    }
}

// Mouth 1 is a round "O" and ends here early; 2 is the wide roar, and any other value gives the
// normal mouth with fangs.
void mouth(Pen& pen, const MonsterPose& p, double cx, double cy, double w) {
    cairo_t* cr = pen.cr();
    if (p.mouth == 1) {
        pen.ellipse(cx, cy + 1, w * 0.25, w * 0.3);
        pen.flat(kMouth, 1.3);
        return;
    }
    // h is the depth of the curve's control points, not of the mouth: the lip reaches only three
    // quarters of h, less a quarter pixel. With w = 14, a roar has h = 7.7 and hangs about 5.5 px
    // below cy, a normal mouth has h = 4.48 and hangs about 3.1 px.
    double h = p.mouth == 2 ? w * 0.55 : w * 0.32;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, cy - 1);
    cairo_curve_to(cr, cx - w / 3, cy + h, cx + w / 3, cy + h, cx + w / 2, cy - 1);
    cairo_close_path(cr);
    pen.flat(kMouth, 1.4);
    // Two fangs.
    for (double fx : {cx - w * 0.22, cx + w * 0.22}) {
        cairo_move_to(cr, fx - 1.7, cy - 0.2);
        cairo_line_to(cr, fx + 1.7, cy - 0.2);
        cairo_line_to(cr, fx, cy + 3.2);
        cairo_close_path(cr);
        pen.flat(kFang, 0.8);
    }
}

// A monster's danger in marks as well as in colour: one, two or three white dots in a row,
// centred on (cx, cy), `gap` apart, each ringed dark so that it reads on any body colour.
void dangerMarks(Pen& pen, int marks, double cx, double cy, double gap, double r) {
    // Dividing by 2.0 keeps the half step for an even count: two marks with a gap of 6.5 stand at
    // -3.25 and +3.25, three at -6.5, 0 and +6.5. With marks at 0 nothing is drawn.
    for (int i = 0; i < marks; ++i) {
        pen.ellipse(cx + (i - (marks - 1) / 2.0) * gap, cy, r, r);
        pen.shade(kWhite, 1.1);
    }
}

// Three stars a third of a turn apart on a flat ellipse, 12 px wide and 4 px high to each side of
// the centre, so that they seem to circle the head. Their places are fixed and do not change
// between frames.
void stars(Pen& pen, double cx, double cy) {
    for (int i = 0; i < 3; ++i) {
        double a = 0.5 + i * 2 * M_PI / 3;
        pen.star(cx + 12 * std::cos(a), cy + 4 * std::sin(a), 3.2, 1.4, a);
        pen.flat(rgb(0xFFE45C), 1.0);
    }
}

void puffCloud(Pen& pen, double t) {
    // A round cloud of dust that grows and thins out.
    double r = 6 + 8 * t;
    // The offsets are multiples of r, so the whole cloud grows with t around a point 16 px above
    // the feet: at t = 0.6, r is 10.8. The balls overlap, and later ones cover earlier ones.
    const double dx[5] = {-1, 1, 0, -0.6, 0.7}, dy[5] = {0, 0, -0.8, 0.7, 0.6};
    for (int i = 0; i < 5; ++i) {
        pen.ellipse(dx[i] * r * 0.8, -16 + dy[i] * r * 0.7, r * 0.62, r * 0.55);
        pen.flat(rgb(0xD8D4CC).darker(0.1 * (i % 2)), 1.4);
    }
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2 + 0.7;
        pen.star((r + 6) * std::cos(a), -16 + (r + 3) * std::sin(a), 3, 1.2, a);
        pen.flat(rgb(0xFFF0A0), 0.9);
    }
}

// --- the blob -----------------------------------------------------------------------------

void blob(Pen& pen, const Colour& c, const MonsterPose& p) {
    // Feet and arms come first, so that the body covers their inner ends; belly, marks and face go
    // on top of it.
    cairo_t* cr = pen.cr();
    double b = p.bob;
    bool side = p.view == View::Side, back = p.view == View::Back;
    double bodyH = 17.5, bodyW = 16.5;
    // The bob moves the body, arms and face but not the feet, which stay on the ground while the
    // body bounces over them.
    double cy = -17.5 + b;
    // Feet.
    double f1 = side ? 5 * p.step : 0, f2 = side ? -5 * p.step : 0;
    if (!p.hanging) {
        // Only the foot that is ahead is lifted. At step 1 the second foot drawn stands at x = 11,
        // raised by 2 px, and the first at -11 on the ground; at step -1 they have crossed to 1
        // and -1 and the first is raised.
        double lift1 = side && p.step > 0.3 ? 2 : 0, lift2 = side && p.step < -0.3 ? 2 : 0;
        pen.ellipse(-6 + f2, -2.5 - lift2, 5.5, 3.2);
        pen.shade(c.darker(0.35), 1.6);
        pen.ellipse(6 + f1, -2.5 - lift1, 5.5, 3.2);
        pen.shade(c.darker(0.25), 1.6);
    } else {
        pen.ellipse(-5, -1, 3.6, 4.2);
        pen.ellipse(5, -0.5, 3.6, 4.2);
        pen.shade(c.darker(0.3), 1.5);
    }
    // Little arms.
    auto arm = [&](double sx, double up) {
        // sx is the side, -1 or 1. The callers pass a bool for up, which arrives as 0 or 1 and is
        // only tested for being non-zero. A raised hand ends 4.5 px above the crown, so it shows
        // although the body is painted over the arm.
        double x0 = sx * 12, y0 = cy + 2;
        // Hanging, the hands close in over the head to grip the hole from inside.
        double x1 = sx * (p.hanging ? 7 : up ? 13 : 19), y1 = up ? cy - 22 : cy + 7;
        pen.capsule(x0, y0, x1, y1, 5.5);
        pen.shade(c.darker(0.12), 1.6);
    };
    bool up = p.armsUp || p.hanging;
    // A climbing pose overrides armsUp and hanging: exactly one hand is up, the left for a
    // negative climb and the right for a positive one.
    if (p.climb != 0) {
        arm(-1, p.climb < 0);
        arm(1, p.climb > 0);
    } else {
        arm(-1, up);
        arm(1, up);
    }
    // Body: a round blob, slightly pear shaped.
    cairo_new_path(cr);
    // The outline starts at the crown and runs down the right side, along the bottom and up the
    // left side as a mirror image. It is widest at cy + 6, below the middle, which gives the pear
    // shape.
    cairo_move_to(cr, 0, cy - bodyH);
    cairo_curve_to(cr, bodyW * 0.75, cy - bodyH, bodyW * 1.05, cy - 3, bodyW * 1.08, cy + 6);
    cairo_curve_to(cr, bodyW * 1.1, cy + bodyH, -bodyW * 1.1, cy + bodyH, -bodyW * 1.08, cy + 6);
    cairo_curve_to(cr, -bodyW * 1.05, cy - 3, -bodyW * 0.75, cy - bodyH, 0, cy - bodyH);
    cairo_close_path(cr);
    pen.shade(c, 2.0);
    // Belly and gloss.
    if (!back) {
        pen.ellipse(side ? 4 : 0, cy + 8, 9, 6);
        pen.fill(c.lighter(0.3), 0.7);
    }
    pen.ellipse(-8, cy - 10, 4, 2.6);
    pen.fill(c.lighter(0.7), 0.8);
    // The marks sit on the crown, above the eyes, seen from every side.
    dangerMarks(pen, p.marks, side ? 2 : 0, cy - 12.5, 6.5, 2.3);
    if (back) {
        // Three spines down the back.
        for (int i = 0; i < 3; ++i) {
            double y = cy - 12 + i * 7;
            cairo_move_to(cr, -3, y + 3);
            cairo_line_to(cr, 0, y - 2);
            cairo_line_to(cr, 3, y + 3);
            cairo_close_path(cr);
            pen.flat(c.darker(0.35), 1.0);
        }
    } else {
        double ex = side ? 7 : 0;
        eyes(pen, p, ex, cy - 5, side ? 0 : 6, 4.6, side);
        if (side) {
            MonsterPose q = p;
            // The far eye is smaller and sits 8 px behind the near one. Their radii add up to 8.2,
            // so they just overlap.
            eyes(pen, q, ex - 8, cy - 5.5, 0, 3.6, true);
        }
        mouth(pen, p, side ? 8 : 0, cy + 5, side ? 11 : 14);
    }
    if (p.dizzy) stars(pen, 0, cy - bodyH - 3);
    // Hanging, two round fists hold on at the top of the raised arms.
    if (p.hanging && p.climb == 0) {
        for (double sx : {-1.0, 1.0}) {
            // This is the same point at which the hanging arms end, so a change to the arm's reach
            // has to be made here too. The fists come after the body to lie on top of it.
            pen.ellipse(sx * 7, cy - 22, 3.6, 3.2);
            pen.shade(c.darker(0.05), 1.5);
        }
    }
}

// --- the dwarf ----------------------------------------------------------------------------

void dwarf(Pen& pen, const Colour& cap, const MonsterPose& p) {
    cairo_t* cr = pen.cr();
    const Colour tunic = rgb(0x6A5A8C), boots = rgb(0x4A3020), skin = rgb(0xF0BE98);
    const Colour beard = rgb(0xF4F0E6), belt = rgb(0x3A2A1A);
    double b = p.bob;
    bool side = p.view == View::Side, back = p.view == View::Back;
    // Hip, shoulder and head all carry the bob, while the boots below use fixed heights. The legs
    // therefore stretch or shorten between a moving hip and a standing foot.
    double hip = -9 + b, shoulder = -20 + b, headY = -26 + b;
    double s = side ? p.step : 0;
    // Legs and boots.
    if (!p.hanging) {
        // The legs swing against each other: at step 1 the feet are at -8 and 8, at step -1 they
        // have crossed to 2 and -2. Outside the side view s is 0 and the legs stand still.
        pen.capsule(-3, hip, -3 - 5 * s, -3, 5);
        pen.shade(tunic.darker(0.45), 1.4);
        pen.ellipse(-3 - 5 * s + (side ? 2 : -1), -2.5, 4.5, 2.8);
        pen.shade(boots.darker(0.1), 1.5);
        pen.capsule(3, hip, 3 + 5 * s, -3, 5);
        pen.shade(tunic.darker(0.35), 1.4);
        pen.ellipse(3 + 5 * s + (side ? 2 : 1), -2.5, 4.5, 2.8);
        pen.shade(boots, 1.5);
    } else {
        pen.capsule(-3, hip, -4, 0, 5);
        pen.capsule(3, hip, 4, 1, 5);
        pen.shade(tunic.darker(0.4), 1.4);
    }
    // Arms.
    auto arm = [&](double sx, bool up) {
        double x1 = sx * (p.hanging ? 6 : up ? 9 : 11), y1 = up ? shoulder - 18 : shoulder + 11;
        pen.capsule(sx * 7, shoulder + 1, x1, y1, 4.8);
        pen.shade(tunic.darker(0.1), 1.5);
        pen.ellipse(x1, y1, 2.6, 2.6);
        pen.shade(skin, 1.2);
    };
    bool up = p.armsUp || p.hanging;
    // Body: a stout tunic with a belt.
    pen.roundRect(-9, shoulder - 2, 18, hip - shoulder + 5, 6);
    pen.shade(tunic, 1.8);
    pen.capsule(-8.5, hip - 2, 8.5, hip - 2, 2.6);
    pen.flat(belt, 0.8);
    pen.roundRect(-2.2, hip - 3.8, 4.4, 3.6, 0.8);
    pen.fill(rgb(0xE8C860));
    // Climbing, front and back views draw both arms now, under the head and beard. In side view
    // without climbing none is drawn here, as the single visible arm must come last.
    if (p.climb != 0) {
        arm(-1, p.climb < 0);
        arm(1, p.climb > 0);
    } else if (back || !side) {
        arm(-1, up);
        arm(1, up);
    }
    // Head: face, big nose, white beard, pointed cap of its colour.
    double hx = side ? 2 : 0;
    pen.ellipse(hx, headY, 7, 6.8);
    // From behind, the same ellipse takes the beard's colour and reads as white hair.
    pen.shade(back ? beard.darker(0.1) : skin, 1.7);
    if (!back) {
        // Beard down over the chest.
        cairo_new_path(cr);
        double bx = side ? hx + 2 : hx;
        cairo_move_to(cr, bx - 7, headY + 1);
        cairo_curve_to(cr, bx - 8, headY + 10, bx - 3, headY + 15, bx + (side ? 3 : 0), headY + 17);
        cairo_curve_to(cr, bx + 3, headY + 15, bx + 8, headY + 10, bx + 7, headY + 1);
        cairo_curve_to(cr, bx + 3, headY + 4, bx - 3, headY + 4, bx - 7, headY + 1);
        cairo_close_path(cr);
        pen.shade(beard, 1.6);
        eyes(pen, p, side ? hx + 3.5 : hx, headY - 1.5, side ? 0 : 3.2, 2.4, side);
        pen.ellipse(side ? hx + 6.5 : hx, headY + 1.8, 2.8, 2.4);
        pen.shade(rgb(0xE8907A), 1.3);
        if (p.mouth != 0) {
            pen.ellipse(side ? hx + 4 : hx, headY + 6, 1.8, 1.5);
            pen.flat(kMouth, 1.0);
        }
    }
    // The cap flops backwards.
    double tip = side ? -11 : 0, tipY = headY - 13.5;  // the tip stays inside the frame
    // In side view the tip lies 11 px behind the head's centre, from the front straight above it.
    // The band is drawn after the cap to cover its lower edge.
    cairo_new_path(cr);
    cairo_move_to(cr, hx - 8, headY - 2);
    cairo_curve_to(cr, hx - 7, headY - 10, hx + tip * 0.4, tipY + 2, hx + tip, tipY);
    cairo_curve_to(cr, hx + 2, headY - 14, hx + 7, headY - 9, hx + 8, headY - 2);
    cairo_close_path(cr);
    pen.shade(cap, 1.8);
    pen.ellipse(hx + tip, tipY, 2.4, 2.4);
    pen.shade(rgb(0xFFFFFF), 1.2);
    pen.capsule(hx - 8.5, headY - 2, hx + 8.5, headY - 2, 3);
    pen.shade(cap.darker(0.2), 1.3);
    // The marks sit on the cap above its band.
    dangerMarks(pen, p.marks, hx, headY - 6.5, 4.4, 1.7);
    // The near arm goes over beard and cap, so that a raised sleeve and hand are not hidden by
    // them.
    if (side && p.climb == 0) arm(1, up);
    if (p.dizzy) stars(pen, hx, headY - 12);
}

// --- the flame ----------------------------------------------------------------------------

void flame(Pen& pen, const MonsterPose& p) {
    // The flame has its own fixed colours and neither takes the clip's colour nor shows danger
    // marks. Everything that moves in it follows from flicker, so the same pose gives the same
    // picture.
    cairo_t* cr = pen.cr();
    double b = p.bob, f = p.flicker;
    bool back = p.view == View::Back, side = p.view == View::Side;
    const Colour outer = rgb(0xE8401C), mid = rgb(0xFF8C1A), inner = rgb(0xFFE066);
    auto tongue = [&](double scale, const Colour& c, double sway, double outline) {
        // All tongues stand on the same base and differ in scale, so they nest: 40, 31.2 and 20 px
        // high at scales 1, 0.78 and 0.5. An outline of 0 means a plain filling without a rim.
        double h = 40 * scale, w = 15 * scale;
        double base = -1 + b;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, base);
        cairo_curve_to(cr, -w * 1.25, base, -w * 1.2, base - h * 0.5, -w * 0.5, base - h * 0.7);
        cairo_curve_to(cr, -w * 0.2, base - h * 0.82, sway - 4, base - h * 0.9, sway, base - h);
        cairo_curve_to(cr, sway + 2, base - h * 0.8, w * 0.4, base - h * 0.78, w * 0.6,
                       base - h * 0.62);
        cairo_curve_to(cr, w * 0.9, base - h * 0.74, w * 1.0, base - h * 0.85, w * 0.9 + sway * 0.3,
                       base - h * 0.88);
        cairo_curve_to(cr, w * 1.4, base - h * 0.5, w * 1.25, base, 0, base);
        cairo_close_path(cr);
        if (outline > 0) {
            pen.shade(c, outline);
        } else {
            pen.fill(c);
        }
    };
    // The tip swings 4 px to each side, and in side view 3 px further back, as if trailing behind
    // the movement. The inner tongues take a smaller share of the sway, so the layers do not move
    // as one block.
    double sway = 4 * std::sin(f) + (side ? -3 : 0);
    tongue(1.0 * p.squash, outer, sway, 2.0);
    tongue(0.78 * p.squash, mid, sway * 0.7 + 1, 0);
    tongue(0.5 * p.squash, inner, sway * 0.4 + 1, 0);
    // Sparks.
    for (int i = 0; i < 3; ++i) {
        double a = f + i * 2.1;
        pen.ellipse(10 * std::sin(a * 1.3), -36 - 5 * std::fabs(std::sin(a)) + b, 1.5, 1.5);
        pen.fill(inner);
    }
    // Arms of fire when reaching up.
    if (p.armsUp || p.hanging || p.climb != 0) {
        for (int sx : {-1, 1}) {
            // With climb at 0 both arms go up; otherwise only the one on the side that climb
            // names, while the other hand hangs 4 px above the feet line.
            bool handUp = p.climb == 0 || p.climb == sx;
            cairo_new_path(cr);
            cairo_move_to(cr, sx * 10, -14 + b);
            const double tipX = p.hanging ? 7 : 11;  // hanging hands grip inside the hole
            cairo_curve_to(cr, sx * 18, -20 + b, sx * 14, handUp ? -34 + b : -8 + b, sx * tipX,
                           handUp ? -42 + b : -4 + b);
            cairo_curve_to(cr, sx * 10, handUp ? -34 + b : -10 + b, sx * 8, -20 + b, sx * 5,
                           -16 + b);
            cairo_close_path(cr);
            pen.shade(outer, 1.6);
        }
    }
    if (!back) {
        double cy = -16 + b;
        eyes(pen, p, side ? 6 : 0, cy - 3, side ? 0 : 5.5, 3.8, side);
        if (side) eyes(pen, p, -1, cy - 3.5, 0, 3.0, true);
        mouth(pen, p, side ? 6 : 0, cy + 5, side ? 10 : 13);
    } else {
        pen.ellipse(0, -18 + b, 6, 7);
        pen.fill(rgb(0xFFD040), 0.9);
    }
}

}  // namespace

void MonsterPainter::paint(Picture& pic, MonsterKind kind, const Colour& colour,
                           const MonsterPose& p) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    cairo_save(cr);
    // A hanging frame is placed 53 px below the standing place, 7 px lower than the feet line:
    // the figure is drawn higher up in it so that its raised hands (a dwarf's cap) show inside
    // the open hole instead of ending under the floor.
    const double hangLift = kind == MonsterKind::Dwarf ? 6 : 8;
    // Seen against a standing figure, a hanging blob or flame ends up 1 px higher in its frame and
    // a hanging dwarf 1 px lower.
    double feet = p.hanging ? kFeetY + 7 - hangLift : kFeetY;
    cairo_translate(cr, kWidth / 2.0, feet);
    // Mirroring the coordinates here lets the body painters know only one direction. It comes
    // after the move to the frame's centre, so the figure flips about its own axis.
    if (p.left) cairo_scale(cr, -1, 1);
    // The puff replaces the monster altogether, whatever its kind or colour. It leaves before the
    // squash, so the cloud keeps its shape, and has to restore the cairo state itself.
    if (p.puff > 0) {
        puffCloud(pen, p.puff);
        cairo_restore(cr);
        return;
    }
    // The figure gets wider as it gets flatter, about the feet: at squash 0.55 it is about 1.2
    // times as wide, at 0.35 about 1.37 times. squash must be above 0, as the power has no finite
    // value there.
    cairo_scale(cr, std::pow(p.squash, -0.3), p.squash);
    switch (kind) {
        case MonsterKind::Blob:
            blob(pen, colour, p);
            break;
        case MonsterKind::Dwarf:
            dwarf(pen, colour, p);
            break;
        case MonsterKind::Flame: {
            MonsterPose q = p;
            // The scale above has already squashed the figure, and the flame multiplies its
            // tongues by squash as well. Without this reset 0.94 would act twice and give about
            // 0.88.
            q.squash = 1;
            flame(pen, q);
            break;
        }
    }
    cairo_restore(cr);
}

void MonsterPainter::addClip(ClipBook& book, const std::string& name, MonsterKind kind,
                             const Colour& colour, int marks) {
    ClipDraft& clip = book.add(name, 0);
    int flick = 0;
    // The pose comes in by value, so the templates stay unchanged. The flicker grows by 1.3 with
    // each frame, which means that moving a frame also changes how its flame looks.
    auto frame = [&](MonsterPose p) {
        p.flicker = 1.3 * flick++;
        p.marks = marks;
        Picture& pic = clip.addFrame(kWidth, kHeight);
        paint(pic, kind, colour, p);
    };
    auto facing = [](MonsterPose p, bool left) {
        p.left = left;
        return p;
    };
    MonsterPose front;
    front.view = View::Front;
    front.look = 0;
    MonsterPose stand;
    MonsterPose walk1 = stand, walk2 = stand, walk3 = stand;
    // The body is high when the feet are apart and low and slightly flattened when they pass each
    // other, which gives the walk its bounce.
    walk1.step = 1, walk1.bob = -1.5;
    walk2.step = 0, walk2.bob = 0.5, walk2.squash = 0.94;
    walk3.step = -1, walk3.bob = -1.5;
    frame(front);  // 0 facing the player (just created)
    // Each of these loops adds the complete right-facing group before the left-facing one, so the
    // left twin of a frame lies one group further on: 4 frames here, 2 for hanging and falling, 3
    // for the landing.
    for (bool left : {false, true}) {
        frame(facing(stand, left));  // 1 / 5
        frame(facing(walk1, left));  // 2 / 6
        frame(facing(walk2, left));  // 3 / 7
        frame(facing(walk3, left));  // 4 / 8
    }
    MonsterPose back;
    back.view = View::Back;
    frame(back);  // 9 back to the player (at a pole's end)
    MonsterPose climbA = back, climbB = back;
    climbA.climb = -1, climbB.climb = 1;
    frame(climbA);  // 10
    frame(climbB);  // 11
    MonsterPose turn = front;
    turn.look = 1;
    frame(turn);  // 12 turning
    MonsterPose hangA = stand, hangB = stand;
    // The two hanging frames differ in the mouth and in a body 1.5 px lower, so switching between
    // them looks like struggling.
    hangA.hanging = hangB.hanging = true;
    hangA.mouth = 1, hangB.mouth = 2, hangB.bob = 1.5;
    for (bool left : {false, true}) {
        frame(facing(hangA, left));  // 13 / 15
        frame(facing(hangB, left));  // 14 / 16
    }
    MonsterPose fallA = stand, fallB = stand;
    fallA.armsUp = fallB.armsUp = true, fallA.mouth = fallB.mouth = 1;
    fallA.squash = 0.98, fallB.squash = 1.02, fallB.step = 0.6;  // raised arms stay in the frame
    for (bool left : {false, true}) {
        frame(facing(fallA, left));  // 17 / 19
        frame(facing(fallB, left));  // 18 / 20
    }
    MonsterPose flat = stand, dazed = stand, shake = stand;
    // Flat, then half risen and still dizzy, then upright with raised arms: the squash goes from
    // 0.55 over 0.8 back to the standing height.
    flat.squash = 0.55, flat.dizzy = true;
    dazed.squash = 0.8, dazed.dizzy = true;
    shake.bob = -2, shake.mouth = 2, shake.armsUp = true;
    for (bool left : {false, true}) {
        frame(facing(flat, left));   // 21 / 24
        frame(facing(dazed, left));  // 22 / 25
        frame(facing(shake, left));  // 23 / 26
    }
    MonsterPose splat = stand, splat2 = stand, gone = stand;
    splat.squash = 0.6, splat.deadEyes = true, splat.mouth = 1;
    splat2.squash = 0.35, splat2.deadEyes = true, splat2.mouth = 1;
    // The dying frames to the right are 27, 28 and 30, with a picture in between, while those to
    // the left are 32 to 34 in a row. Code that picks them cannot use one fixed offset for both.
    gone.puff = 0.6;
    MonsterPose menace = front;
    menace.armsUp = true, menace.mouth = 2;
    MonsterPose menaceSide = stand;
    menaceSide.mouth = 2, menaceSide.armsUp = true, menaceSide.bob = -1;
    frame(splat);                 // 27 dying, facing right
    frame(splat2);                // 28
    frame(menace);                // 29 picture: front, arms up, roaring
    frame(gone);                  // 30 dying: the puff
    frame(menaceSide);            // 31 picture: facing right, roaring
    frame(facing(splat, true));   // 32 dying, facing left
    frame(facing(splat2, true));  // 33
    frame(facing(gone, true));    // 34
    MonsterPose blink = front, grin = front;
    blink.blink = true;
    // A look of -1 turns the pupils to the left of the picture, opposite to the turning frame 12.
    grin.mouth = 2, grin.look = -1;
    frame(blink);                     // 35 front, blinking
    frame(grin);                      // 36 front, grinning
    frame(facing(menaceSide, true));  // 37 picture: facing left, roaring
}

}  // namespace artgen
