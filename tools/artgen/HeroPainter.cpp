#include "tools/artgen/HeroPainter.h"

#include <cmath>

#include "tools/artgen/Pen.h"

namespace artgen {

namespace {

const Colour kSkin = rgb(0xF2C29B);
const Colour kShirt = rgb(0xC8463A);
const Colour kOveralls = rgb(0x3E6FB0);
const Colour kBoot = rgb(0x5A3A24);
const Colour kHelmet = rgb(0xF2B632);
const Colour kLamp = rgb(0xFFF6C0);
const Colour kMoustache = rgb(0x7A4C2C);
const Colour kHandle = rgb(0xA87444);
const Colour kBlade = rgb(0xA9B4BE);
const Colour kEarth = rgb(0x7A5231);
const Colour kCharcoal = rgb(0x2E2A2A);

// Mixes a colour with charcoal by the pose's soot, so that one number chars the whole figure.
// Colours that do not pass through it, such as the eyes, the lamp's glow and the stars, are not
// darkened.
struct Ink {
    double soot;
    Colour operator()(const Colour& c) const { return c.mix(kCharcoal, soot); }
};

// The angle is in radians from straight down: 0 hangs, pi / 2 points ahead (+x) and pi points up,
// since y grows downwards.
void limb(Pen& pen, double x, double y, double angle, double len, double thick, const Colour& c) {
    double ex = x + len * std::sin(angle), ey = y + len * std::cos(angle);
    pen.capsule(x, y, ex, ey, thick);
    pen.shade(c, 1.6);
}

// Takes the same start and angle as the arm but a slightly larger len, 11 against 10, so that the
// hand covers the end of the sleeve.
void hand(Pen& pen, double x, double y, double angle, double len, const Colour& c) {
    double ex = x + len * std::sin(angle), ey = y + len * std::cos(angle);
    pen.ellipse(ex, ey, 2.8, 2.8);
    pen.shade(c, 1.4);
}

void boot(Pen& pen, double hx, double hy, double angle, double len, const Colour& c, double dir) {
    double ex = hx + len * std::sin(angle), ey = hy + len * std::cos(angle);
    pen.ellipse(ex + 1.8 * dir, ey - 1.2, 4.6, 3.0);
    pen.shade(c, 1.6);
}

// The point (hx, hy) is the hand on the handle: 9 units of the handle lie behind it and 12 lie
// between it and the blade. The angle counts as for a limb, so 0 points the blade at the floor.
void shovel(Pen& pen, const HeroPose& p, double hx, double hy, const Ink& ink) {
    cairo_t* cr = pen.cr();
    double a = p.shovelAngle;
    double dx = std::sin(a), dy = std::cos(a);
    double bx = hx - 9 * dx, by = hy - 9 * dy;    // butt of the handle
    double tx = hx + 12 * dx, ty = hy + 12 * dy;  // where the blade starts
    pen.capsule(bx, by, tx, ty, 3);
    pen.shade(ink(kHandle), 1.3);
    // The blade: a rounded spade along the handle's direction.
    cairo_save(cr);
    // Rotating by -a carries (0, 1) to (sin a, cos a), so +y now runs along the handle and the
    // blade and its load can be drawn as if pointing straight down. The grip needs the figure's
    // coordinates again and so comes after the restore.
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, -a);
    cairo_new_path(cr);
    cairo_move_to(cr, -4, 0);
    cairo_line_to(cr, 4, 0);
    cairo_curve_to(cr, 4.5, 6, 2.5, 9, 0, 10.5);
    cairo_curve_to(cr, -2.5, 9, -4.5, 6, -4, 0);
    cairo_close_path(cr);
    pen.shade(ink(kBlade), 1.6);
    if (p.dirt) {
        pen.ellipse(0, 7, 4.2, 3.2);
        pen.shade(ink(kEarth), 1.2);
    }
    cairo_restore(cr);
    // The butt's grip.
    pen.capsule(bx - 2.5 * dy, by + 2.5 * dx, bx + 2.5 * dy, by - 2.5 * dx, 2.6);
    pen.shade(ink(kHandle), 1.2);
}

// The hair under the helmet: a few brown tufts, standing on end when he is frightened.
void hair(Pen& pen, double cx, double cy, bool onEnd, const Ink& ink) {
    cairo_t* cr = pen.cr();
    cairo_new_path(cr);
    if (onEnd) {
        // Spikes fanning out of the crown.
        cairo_move_to(cr, cx - 7.5, cy - 3);
        const double tips[5][2] = {{-9, -10}, {-4.5, -14}, {0.5, -15}, {5.5, -13.5}, {9.5, -9}};
        const double roots[4] = {-5.5, -1.5, 3, 6.5};
        for (int i = 0; i < 5; ++i) {
            cairo_line_to(cr, cx + tips[i][0], cy + tips[i][1]);
            if (i < 4) cairo_line_to(cr, cx + roots[i], cy - 7.2);
        }
        cairo_line_to(cr, cx + 7.5, cy - 3);
        cairo_curve_to(cr, cx + 5, cy - 8.5, cx - 5, cy - 8.5, cx - 7.5, cy - 3);
    } else {
        // A flat brown cap of hair with a little tuft.
        cairo_move_to(cr, cx - 7.8, cy - 2);
        cairo_curve_to(cr, cx - 7, cy - 10, cx + 7, cy - 10, cx + 7.8, cy - 2);
        cairo_curve_to(cr, cx + 4, cy - 5, cx - 4, cy - 5, cx - 7.8, cy - 2);
        cairo_close_path(cr);
        cairo_move_to(cr, cx - 1, cy - 7.5);
        cairo_curve_to(cr, cx - 1, cy - 12, cx + 3, cy - 12.5, cx + 4, cy - 11);
        cairo_curve_to(cr, cx + 2, cy - 10.5, cx + 1, cy - 9, cx + 1.5, cy - 7.5);
    }
    cairo_close_path(cr);
    pen.shade(ink(kMoustache), 1.4);
}

// The helmet off his head: brim centre at (0, 0) of the current transformation, side view.
void looseHelmet(Pen& pen) {
    cairo_t* cr = pen.cr();
    cairo_new_path(cr);
    cairo_arc(cr, -0.8, 0, 9.0, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    pen.shade(kHelmet, 1.8);
    pen.capsule(-11, 0, 12, 0, 3.0);
    pen.shade(kHelmet.darker(0.12), 1.4);
    pen.ellipse(8.6, -4.6, 4.2, 4.2);
    pen.fill(kLamp, 0.45);
    pen.roundRect(7.6 - 2.3, -4.6 - 2.3, 4.6, 4.6, 1.2);
    pen.flat(rgb(0x6A6258), 1.0);
    pen.ellipse(8.4, -4.6, 1.4, 1.4);
    pen.fill(rgb(0xFFFFFF));
}

void head(Pen& pen, const HeroPose& p, double cx, double cy, const Ink& ink) {
    cairo_t* cr = pen.cr();
    bool front = p.view == View::Front, back = p.view == View::Back;
    // Face.
    pen.ellipse(cx, cy, 8.2, 8.0);
    pen.shade(ink(back ? kMoustache : kSkin), 1.8);
    if (!back) {
        double nx = front ? cx : cx + 7.4;
        double ex1 = front ? cx - 3.2 : cx + 3.6, ex2 = cx + 3.2;
        double ey = cy - 0.2;
        if (p.dizzy) {
            const double eyes[2] = {ex1, ex2};
            for (int i = 0; i < (front ? 2 : 1); ++i) {
                double ex = eyes[i];
                cairo_move_to(cr, ex - 1.4, ey - 1.4);
                cairo_line_to(cr, ex + 1.4, ey + 1.4);
                cairo_move_to(cr, ex + 1.4, ey - 1.4);
                cairo_line_to(cr, ex - 1.4, ey + 1.4);
                pen.line(1.1);
            }
        } else if (p.fright) {
            const double eyes[2] = {ex1, ex2};
            for (int i = 0; i < (front ? 2 : 1); ++i) {
                pen.ellipse(eyes[i], ey - 0.4, 2.1, 2.6);
                pen.flat(rgb(0xFFFFFF), 1.0);
                pen.ellipse(eyes[i] + (front ? 0 : 0.5), ey - 0.4, 0.8, 0.9);
                pen.fill(kOutline);
            }
        } else {
            pen.ellipse(ex1, ey, 1.1, 1.7);
            pen.fill(kOutline);
            if (front) {
                pen.ellipse(ex2, ey, 1.1, 1.7);
                pen.fill(kOutline);
            }
        }
        // Rosy cheek.
        pen.ellipse(front ? cx - 4.6 : cx + 1.2, cy + 2.2, 2.0, 1.3);
        pen.fill(ink(rgb(0xE88A7A)), 0.8);
        // Nose.
        pen.ellipse(nx, cy + 1.8, front ? 2.2 : 2.6, 2.1);
        pen.shade(ink(kSkin.darker(0.05)), 1.3);
        // Moustache.
        double mx = front ? cx : cx + 5.2;
        pen.ellipse(mx - (front ? 2.2 : 0.6), cy + 4.6, 2.4, 1.3);
        pen.ellipse(mx + (front ? 2.2 : 0.6), cy + 4.6, 2.4, 1.3);
        pen.flat(ink(kMoustache), 0.9);
        // Mouth.
        double mox = front ? cx : cx + 4.4, moy = cy + 6.6;
        if (p.mouth == 1 || p.mouth == 3) {
            pen.ellipse(mox, moy, p.mouth == 3 ? 2.2 : 1.5, p.mouth == 3 ? 1.9 : 1.5);
            pen.flat(rgb(0x6A1F1F), 0.9);
        } else if (p.mouth == 2) {
            cairo_move_to(cr, mox - 2, moy + 0.4);
            cairo_line_to(cr, mox + 1.6, moy);
            pen.line(1.0);
        }
    }
    if (!p.helmet) {
        hair(pen, cx, cy, p.fright, ink);
        return;
    }
    // Helmet: a dome with a brim and the lamp in front.
    cairo_new_path(cr);
    cairo_arc(cr, cx - (front || back ? 0 : 0.8), cy - 4.4, 9.0, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    pen.shade(ink(kHelmet), 1.8);
    double bx0 = cx - 11, bx1 = front || back ? cx + 11 : cx + 12;
    pen.capsule(bx0, cy - 4.4, bx1, cy - 4.4, 3.0);
    pen.shade(ink(kHelmet.darker(0.12)), 1.4);
    if (!back) {
        double lx = front ? cx : cx + 7.6, ly = front ? cy - 9.8 : cy - 9.0;
        if (p.soot < 0.5) {
            pen.ellipse(lx + (front ? 0 : 1), ly, 4.2, 4.2);
            pen.fill(kLamp, 0.45);
        }
        pen.roundRect(lx - 2.3, ly - 2.3, 4.6, 4.6, 1.2);
        pen.flat(ink(rgb(0x6A6258)), 1.0);
        pen.ellipse(lx + (front ? 0 : 0.8), ly, 1.4, 1.4);
        pen.fill(ink(rgb(0xFFFFFF)));
    }
}

// The jolt of a catch: short strokes fanned around the figure.
void shockLines(Pen& pen, double cx, double cy) {
    cairo_t* cr = pen.cr();
    const double angles[6] = {-2.5, -1.9, -1.25, 1.25, 1.9, 2.5};
    for (double a : angles) {
        double dx = std::sin(a), dy = -std::cos(a);
        cairo_move_to(cr, cx + 23 * dx, cy + 20 * dy);
        cairo_line_to(cr, cx + 30 * dx, cy + 26 * dy);
    }
    pen.line(2.0);
}

// Motion strokes trailing something that flies: three short parallel strokes starting at
// (x, y) and pointing back along its way (dx, dy), a unit direction.
void whoosh(Pen& pen, double x, double y, double dx, double dy) {
    cairo_t* cr = pen.cr();
    for (int i = -1; i <= 1; ++i) {
        double ox = x - 4 * i * dy, oy = y + 4 * i * dx;
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + 6 * dx, oy + 6 * dy);
    }
    pen.line(1.4);
}

// The stars stand a third of a turn apart on a flat ellipse, which looks like a ring seen at a
// slant. Another phase moves them round it.
void dizzyStars(Pen& pen, double cx, double cy, double phase) {
    for (int i = 0; i < 3; ++i) {
        double a = phase + i * 2 * M_PI / 3;
        pen.star(cx + 10 * std::cos(a), cy + 3.5 * std::sin(a), 3.2, 1.4, a);
        pen.flat(rgb(0xFFE45C), 1.0);
    }
}

}  // namespace

// Later parts cover earlier ones, so the order of the calls decides what hides what. The transform
// is undone at the end, which lets a caller go on in plain picture coordinates, as the smoke does.
void HeroPainter::paint(Picture& pic, const HeroPose& p) {
    cairo_t* cr = pic.cr();
    Pen pen(cr);
    Ink ink{p.soot};
    cairo_save(cr);
    // A figure knocked over backwards slides forward so that he stays inside the frame.
    double slide = p.tilt > 0 ? 21 * std::sin(p.tilt) : 0;
    // Cairo applies the last transform to a point first: the figure is scaled, tilted, mirrored
    // and only then moved into place. Because the mirror follows the tilt, a positive tilt falls
    // backwards whichever way he faces. The slide lies outside the mirror and needs its own sign;
    // a tilt of 1.5 makes it 20.9 pixels.
    cairo_translate(cr, kWidth / 2.0 + (p.left ? -slide : slide), kFeetY - p.lift);
    if (p.left) cairo_scale(cr, -1, 1);
    cairo_rotate(cr, -p.tilt);
    // The whole figure a shade smaller than its frame, so that the helmet's dome and the
    // shovel's blade keep a clean edge of key colour instead of being cut off.
    const double fit = 0.95;
    // Squashing works about the feet, so he stays on the floor, and it widens him as it flattens
    // him: 0.25 gives 0.95 * 1.52 = 1.44 in width and 0.24 in height. The value must stay above 0,
    // where the power and the matrix would break down.
    cairo_scale(cr, fit * std::pow(p.squash, -0.3), fit * p.squash);

    double b = p.bob;
    // Heights are negative because the origin is at the feet. Body, head and limbs hang on these
    // three values, so a positive bob lowers the figure and a negative one raises it.
    double hipY = (p.sitting ? -5 : -12.5) + b;
    double shoulderY = (p.sitting ? -19 : -26) + b;
    double headY = (p.sitting ? -30 : -37) + b;

    if (p.view == View::Side) {
        // This is the point that hand() reaches below from the same shoulder, angle and length of
        // 11, so the shovel goes through the fist. A change to one must be made to the other.
        double sa = std::sin(p.armFront), ca = std::cos(p.armFront);
        double handX = 1 + 11 * sa, handY = shoulderY + 11 * ca;
        // Back arm and leg, a shade darker: they are in the shadow of the body.
        limb(pen, -1, shoulderY, p.armBack, 10, 5, ink(kShirt.darker(0.2)));
        hand(pen, -1, shoulderY, p.armBack, 11, ink(kSkin.darker(0.15)));
        // A seated pose ignores the leg angles: both legs run forward from the hip to fixed points
        // near the floor.
        if (p.sitting) {
            pen.capsule(-3, hipY, 7, -2.5, 6.2);
            pen.shade(ink(kOveralls.darker(0.2)), 1.6);
            pen.ellipse(9.5, -3.2, 3.0, 4.2);
            pen.shade(ink(kBoot.darker(0.15)), 1.5);
        } else {
            limb(pen, -2, hipY, p.legBack, 9, 6.2, ink(kOveralls.darker(0.2)));
            boot(pen, -2, hipY, p.legBack, 9.5, ink(kBoot.darker(0.15)), 1);
        }
        // Body: shirt, overall bib, belt.
        pen.roundRect(-9.5, shoulderY - 4, 19, hipY - shoulderY + 6, 6);
        pen.shade(ink(kShirt), 1.8);
        pen.roundRect(-6.5, shoulderY + 1, 14, hipY - shoulderY + 0.5, 3);
        pen.shade(ink(kOveralls), 1.4);
        pen.capsule(-8, hipY - 3, 8, hipY - 3, 2.4);
        pen.flat(ink(rgb(0x3A2A20)), 0.8);
        pen.roundRect(3, hipY - 4.4, 3.2, 2.8, 0.6);
        pen.fill(ink(rgb(0xE0C060)));
        // Front leg.
        if (p.sitting) {
            pen.capsule(1, hipY, 12, -2.5, 6.2);
            pen.shade(ink(kOveralls), 1.6);
            pen.ellipse(14, -3.2, 3.0, 4.2);
            pen.shade(ink(kBoot), 1.5);
        } else {
            limb(pen, 2, hipY, p.legFront, 9, 6.2, ink(kOveralls));
            boot(pen, 2, hipY, p.legFront, 9.5, ink(kBoot), 1);
        }
        head(pen, p, 2, headY, ink);
        // The shovel is drawn before the front arm, so that the hand closes over the handle.
        if (p.shovel) shovel(pen, p, handX, handY, ink);
        limb(pen, 1, shoulderY, p.armFront, 10, 5, ink(kShirt));
        hand(pen, 1, shoulderY, p.armFront, 11, ink(kSkin));
        // A negative dirtFlight means that no earth is in the air. Otherwise the clod leaves from
        // (6, 6) off the hand on a parabola that is highest at t = 10 / 32; the 0.8 used for
        // filling puts it 18.8 ahead of the hand and 8.2 below it.
        if (p.dirtFlight >= 0) {
            double t = p.dirtFlight;
            double x = handX + 6 + 16 * t, y = handY + 6 - 10 * t + 16 * t * t;
            pen.ellipse(x, y, 3.4, 2.6);
            pen.shade(ink(kEarth), 1.2);
            pen.ellipse(x - 4, y + 2, 1.6, 1.4);
            pen.shade(ink(kEarth), 1.0);
        }
    } else {
        bool back = p.view == View::Back;
        // Arms: down at the sides, or reaching up a pole when climbing.
        double la = -0.35, ra = 0.35;
        // The sign of climbHands picks the arm that reaches up, below 0 the left one in the
        // picture and above 0 the right one, while the other hangs 0.55 off straight down.
        // Climbing wins over raised arms, which need armFront above 2, as in the cheer with 3.
        if (p.climbHands != 0) {
            la = p.climbHands < 0 ? -(M_PI - 0.45) : -0.55;
            ra = p.climbHands > 0 ? (M_PI - 0.45) : 0.55;
        } else if (p.armFront > 2) {  // both arms up (a wave or a fright)
            la = -(M_PI - 0.5);
            ra = M_PI - 0.5;
        }
        auto arm = [&](double sx, double a) {
            limb(pen, sx, shoulderY, a, 10, 5, ink(kShirt));
            hand(pen, sx, shoulderY, a, 11, ink(kSkin));
        };
        if (back) {  // seen from behind, the arms are in front of nothing but the pole
            arm(-6.5, la);
            arm(6.5, ra);
        }
        // In these views the leg angles swing sideways across the picture. The legs are splayed by
        // a further 0.12; the boots leave that out of their angle and start 1.5 further out
        // instead.
        double lk = p.legBack, rk = p.legFront;
        limb(pen, -3.5, hipY, -0.12 + lk, 9, 6.2, ink(kOveralls.darker(0.1)));
        pen.ellipse(-5 + 9 * std::sin(lk), hipY + 9.5 * std::cos(lk) - 1.3, 3.6, 3.0);
        pen.shade(ink(kBoot), 1.6);
        limb(pen, 3.5, hipY, 0.12 + rk, 9, 6.2, ink(kOveralls.darker(0.1)));
        pen.ellipse(5 + 9 * std::sin(rk), hipY + 9.5 * std::cos(rk) - 1.3, 3.6, 3.0);
        pen.shade(ink(kBoot), 1.6);
        pen.roundRect(-8.5, shoulderY - 4, 17, hipY - shoulderY + 6, 5.5);
        pen.shade(ink(kShirt), 1.8);
        if (back) {
            pen.capsule(-4, shoulderY - 2, -3, hipY - 2, 2.2);
            pen.capsule(4, shoulderY - 2, 3, hipY - 2, 2.2);
            pen.flat(ink(kOveralls), 1.0);
            pen.roundRect(-6.5, hipY - 8, 13, 8, 2.5);
            pen.shade(ink(kOveralls), 1.4);
        } else {
            pen.roundRect(-5.5, shoulderY + 1, 11, hipY - shoulderY + 0.5, 3);
            pen.shade(ink(kOveralls), 1.4);
            pen.ellipse(-3.2, shoulderY + 3, 1.1, 1.1);
            pen.ellipse(3.2, shoulderY + 3, 1.1, 1.1);
            pen.fill(ink(rgb(0xE0C060)));
        }
        head(pen, p, 0, headY, ink);
        if (!back) {
            if (p.shovel) {
                // Only the copy's angle changes: seen from the front, the shovel hangs almost
                // straight down beside him whatever the pose says. The arms are drawn afterwards
                // and so lie over the handle.
                HeroPose sp = p;
                sp.shovelAngle = 0.12;
                shovel(pen, sp, 9.5, shoulderY + 9, ink);
            }
            arm(-7, la);
            arm(7, ra);
        }
    }
    // The phase follows the tilt, so the stars circle as he falls: 0.3 gives 1.0 and 0.85 gives
    // 2.1. They are still inside the transform and tip over with the head.
    if (p.dizzy) dizzyStars(pen, p.view == View::Side ? 2 : 0, headY - 9, p.tilt * 2 + 0.4);
    cairo_restore(cr);
}

namespace {

// Smoke over a charred hero, and the heap of ash he ends as.
void smoke(Picture& pic, double cx, double cy, double size) {
    Pen pen(pic.cr());
    // Each puff sits 5 further right and 6 higher than the one before, times size, and is a little
    // lighter.
    for (int i = 0; i < 3; ++i) {
        pen.ellipse(cx + (i - 1) * 5 * size, cy - i * 6 * size, 4.5 * size, 3.8 * size);
        pen.flat(rgb(0x8E8A8C).lighter(0.1 * i), 1.2);
    }
}

void ashHeap(Picture& pic, bool withHelmet, bool left) {
    Pen pen(pic.cr());
    cairo_t* cr = pic.cr();
    double cx = HeroPainter::kWidth / 2.0, y = HeroPainter::kFeetY;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 14, y);
    // The curve does not reach its control points: with 9 and 11 above the floor the heap rises
    // only about 7.5, which is why the helmet sits at y - 7.
    cairo_curve_to(cr, cx - 10, y - 9, cx + 8, y - 11, cx + 14, y);
    cairo_close_path(cr);
    pen.shade(rgb(0x4A4444), 1.8);
    pen.ellipse(cx - 4, y - 4, 1.5, 1);
    pen.ellipse(cx + 5, y - 3, 1.2, 0.9);
    pen.fill(rgb(0xE0602A));
    if (withHelmet) {
        double hx = cx + (left ? -3 : 3);
        cairo_new_path(cr);
        cairo_arc(cr, hx, y - 7, 8, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        pen.shade(rgb(0xC89A3A), 1.8);
        pen.capsule(hx - 10, y - 7, hx + 10, y - 7, 2.8);
        pen.shade(rgb(0xA8822E), 1.3);
    }
}

}  // namespace

void HeroPainter::addClip(ClipBook& book) {
    // The clip's own rate only matters for the climb: frame 18 runs on to 19 and back.
    ClipDraft& clip = book.add("Grubler", 5);
    auto frame = [&](const HeroPose& p, std::vector<int32_t> cmd = {kCmdStop}) -> Picture& {
        Picture& pic = clip.addFrame(kWidth, kHeight, std::move(cmd));
        paint(pic, p);
        return pic;
    };
    auto facing = [](HeroPose p, bool left) {
        p.left = left;
        return p;
    };
    HeroPose stand;
    // Walk cycle: stride, passing, other stride (the stand pose closes the cycle).
    HeroPose walkA = stand, walkB = stand, walkC = stand;
    walkA.legFront = 0.5, walkA.legBack = -0.45, walkA.armFront = -0.05, walkA.armBack = 0.35;
    walkA.shovelAngle = -0.75;
    walkB.legFront = 0.05, walkB.legBack = -0.05, walkB.bob = -1.2, walkB.shovelAngle = -0.55;
    walkC.legFront = -0.45, walkC.legBack = 0.5, walkC.armFront = 0.55, walkC.armBack = -0.4;
    walkC.shovelAngle = -0.3;
    for (bool left : {false, true}) {
        frame(facing(stand, left));  // 0 / 4
        frame(facing(walkA, left));  // 1 / 5
        frame(facing(walkB, left));  // 2 / 6
        frame(facing(walkC, left));  // 3 / 7
    }
    HeroPose front;
    front.view = View::Front;
    frame(front);  // 8 turning: facing the player
    // Dig: shovel raised, swung, blade in the floor beside him.
    HeroPose dig1 = stand, dig2 = stand, dig3 = stand;
    dig1.armFront = 2.3, dig1.shovelAngle = 1.2, dig1.bob = -1, dig1.legFront = 0.25;
    dig2.armFront = 1.3, dig2.shovelAngle = 1.75, dig2.legFront = 0.3, dig2.mouth = 2;
    dig3.armFront = 0.9, dig3.shovelAngle = 2.55, dig3.bob = 1.5, dig3.legFront = 0.45;
    dig3.legBack = -0.3, dig3.mouth = 3, dig3.tilt = -0.12;
    dig1.shovelAngle = 2.3, dig2.shovelAngle = 1.25, dig3.shovelAngle = 0.75;
    for (bool left : {false, true}) {
        frame(facing(dig1, left));  // 9 / 12
        frame(facing(dig2, left));  // 10 / 13
        frame(facing(dig3, left));  // 11 / 14
    }
    // Fill: scoop earth behind, swing, throw it into the hole ahead.
    HeroPose fill1 = stand, fill2 = stand, fill3 = stand;
    fill1.armFront = -0.2, fill1.shovelAngle = -0.5, fill1.dirt = true, fill1.bob = 1.5;
    fill1.legBack = -0.3, fill1.tilt = -0.08;
    fill2.armFront = 0.9, fill2.shovelAngle = 1.2, fill2.dirt = true, fill2.legFront = 0.25;
    fill3.armFront = 1.2, fill3.shovelAngle = 1.15, fill3.dirtFlight = 0.8, fill3.legFront = 0.35;
    fill3.mouth = 3;
    frame(fill1);  // 15
    frame(fill2);  // 16
    frame(fill3);  // 17
    // On a climbing pole, seen from behind.
    HeroPose climbA, climbB;
    climbA.view = climbB.view = View::Back;
    climbA.climbHands = -1, climbA.legBack = 0.0, climbA.legFront = -0.6, climbA.bob = 0;
    climbB.climbHands = 1, climbB.legBack = -0.6, climbB.legFront = 0.0;
    frame(climbA, {});              // 18 climbing up: runs on to 19
    frame(climbB, {kCmdGoTo, 18});  // 19 climbing up, and back to 18
    HeroPose climbDown = climbA;
    climbDown.climbHands = 1, climbDown.legFront = 0.0, climbDown.legBack = 0.0;
    frame(climbDown);  // 20 climbing down
    HeroPose atEnd;
    atEnd.view = View::Back;
    frame(atEnd);  // 21 arrived at a pole's end, back to the player
    HeroPose wave = front;
    wave.armFront = 3, wave.mouth = 3, wave.shovel = false;
    frame(wave);                 // 22 cheering: the lives counter and the help page
    frame(facing(fill1, true));  // 23
    frame(facing(fill2, true));  // 24
    frame(facing(fill3, true));  // 25
    // Falling: arms up, legs kicking, mouth open.
    HeroPose fallA = stand, fallB = stand;
    fallA.armFront = 2.3, fallA.armBack = 2.5, fallA.legFront = 0.5, fallA.legBack = -0.3;
    fallA.mouth = 1, fallA.shovelAngle = 1.9, fallA.bob = 1;
    fallB = fallA;
    fallB.armFront = 2.5, fallB.armBack = 2.2, fallB.legFront = -0.2, fallB.legBack = 0.4;
    fallB.shovelAngle = 2.1;
    for (bool left : {false, true}) {
        frame(facing(fallA, left));  // 26 / 28
        frame(facing(fallB, left));  // 27 / 29
    }
    // Standing up after a fall: sitting dazed, getting up, shaking his fist.
    HeroPose sit = stand, rise = stand, oath = stand;
    sit.sitting = true, sit.dizzy = true, sit.armFront = 0.9, sit.armBack = 0.7, sit.mouth = 1;
    sit.shovelAngle = 1.9;
    rise.bob = 4, rise.legFront = 0.7, rise.legBack = -0.6, rise.armFront = 0.6, rise.mouth = 2;
    rise.tilt = -0.15;
    // The fist is the back hand; the front hand leans on the shovel.
    oath.armFront = 0.3, oath.shovelAngle = -0.45, oath.mouth = 3, oath.armBack = 2.7;
    for (bool left : {false, true}) {
        frame(facing(sit, left));   // 30 / 33
        frame(facing(rise, left));  // 31 / 34
        frame(facing(oath, left));  // 32 / 35
    }
    // Caught by a simple monster: the jolt of the catch, knocked off his feet with his helmet
    // flying, then flat on his back seeing stars, the helmet rocking beside him.
    HeroPose fright = stand;  // the fire monster's first frame starts from it
    fright.armFront = 2.4, fright.armBack = 2.5, fright.mouth = 1, fright.lift = 1;
    fright.shovel = false;
    HeroPose jolt = stand, knocked = stand, falling = stand, flat = stand;
    jolt.fright = true, jolt.helmet = false, jolt.mouth = 1, jolt.shovel = false;
    jolt.armFront = 2.1, jolt.armBack = -2.0, jolt.legFront = 0.55, jolt.legBack = -0.55;
    jolt.tilt = 0.12, jolt.squash = 0.88;
    knocked = jolt, knocked.squash = 1, knocked.tilt = 0.7, knocked.armFront = 2.6,
    knocked.armBack = 2.9;
    knocked.legFront = 0.9, knocked.legBack = 0.2;
    falling = knocked, falling.tilt = 1.2, falling.fright = false, falling.dizzy = true;
    falling.armFront = 2.2, falling.armBack = 2.6, falling.legFront = 0.6, falling.legBack = 0.1;
    flat = stand, flat.helmet = false, flat.shovel = false, flat.dizzy = true, flat.mouth = 1;
    flat.tilt = M_PI / 2, flat.armFront = 1.2, flat.armBack = 1.9, flat.legFront = 0.25;
    flat.legBack = -0.1;
    // Where the helmet is in each frame (frame coordinates for the right-facing hero): brim
    // centre and turn.
    struct Flight {
        double x, y, angle;
    };
    // It jumps off his head, tumbles over high above him and comes down on his belly.
    const Flight helmetAt[4] = {{30, 10.5, -0.12}, {40, 4.5, 3.3}, {46, 18, 2.9}, {43, 37.5, 3.35}};
    const HeroPose caught[4] = {jolt, knocked, falling, flat};
    for (bool left : {false, true}) {
        for (int i = 0; i < 4; ++i) {  // 36..39 / 40..43
            Picture& pic = frame(facing(caught[i], left));
            cairo_t* cr = pic.cr();
            Pen pen(cr);
            cairo_save(cr);
            if (left) {
                cairo_translate(cr, kWidth, 0);
                cairo_scale(cr, -1, 1);
            }
            if (i == 0) shockLines(pen, 34, 26);
            cairo_save(cr);
            cairo_translate(cr, helmetAt[i].x, helmetAt[i].y);
            cairo_rotate(cr, helmetAt[i].angle);
            cairo_scale(cr, 0.95, 0.95);
            looseHelmet(pen);
            cairo_restore(cr);
            if (i == 1) whoosh(pen, helmetAt[i].x - 9, helmetAt[i].y + 11, -0.6, 0.8);
            if (i == 2) whoosh(pen, helmetAt[i].x, helmetAt[i].y - 4, -0.3, -1);
            cairo_restore(cr);
        }
    }
    // Caught by the fire monster: singed, charred, a heap of ash.
    HeroPose hot = fright, burnt = stand;
    hot.soot = 0.35, hot.lift = 0;
    burnt.soot = 0.95, burnt.mouth = 1, burnt.shovel = false, burnt.armFront = 0.1;
    burnt.armBack = -0.1;
    for (bool left : {false, true}) {
        Picture& a = frame(facing(hot, left));  // 44 / 48
        smoke(a, 33 + (left ? 6 : -6), 20, 0.8);
        Picture& b = frame(facing(burnt, left));  // 45 / 49
        smoke(b, 33, 18, 1.0);
        Picture& c = clip.addFrame(kWidth, kHeight);  // 46 / 50
        ashHeap(c, true, left);
        smoke(c, 33, 30, 0.9);
        Picture& d = clip.addFrame(kWidth, kHeight);  // 47 / 51
        ashHeap(d, true, left);
    }
    // Caught by a dwarf: knocked over backwards, seeing stars.
    HeroPose hit = stand, over1 = stand, over2 = stand, over3 = stand;
    hit.tilt = 0.3, hit.dizzy = true, hit.mouth = 1, hit.armFront = 1.8, hit.armBack = 2.2;
    hit.shovel = false;
    over1 = hit, over1.tilt = 0.85;
    over2 = hit, over2.tilt = 1.45, over2.lift = -2, over2.armFront = 2.6;
    over3 = over2, over3.tilt = 1.5, over3.armFront = 1.2, over3.legFront = 0.4, over3.lift = 0;
    for (bool left : {false, true}) {
        frame(facing(hit, left));    // 52 / 56
        frame(facing(over1, left));  // 53 / 57
        frame(facing(over2, left));  // 54 / 58
        frame(facing(over3, left));  // 55 / 59
    }
}

}  // namespace artgen
