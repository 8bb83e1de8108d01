#include "tools/artgen/UiPainter.h"

#include <cmath>

#include "tools/artgen/Pen.h"

namespace artgen {

namespace {

const Colour kWood = rgb(0x8A5A34);
const Colour kBrass = rgb(0xD0A24C);
const Colour kText = rgb(0xFFF0D0);
const Colour kHoverText = rgb(0xFFE070);
const Colour kParchment = rgb(0xF4E8CC);

// The loops below list these in the order normal, hover, pressed, which makes them frames 0, 1 and
// 2. The edit box has no pressed state and uses the third value for focus.
enum class Look { Normal, Hover, Pressed };

// A wooden plaque with a brass rim: the body of every push button and label.
void plaque(Pen& pen, double w, double h, Look look, double radius) {
    cairo_t* cr = pen.cr();
    // A pressed plaque sits one pixel lower. Whatever is drawn on it must add the same offset, or
    // it would seem to slide over the wood.
    double down = look == Look::Pressed ? 1 : 0;
    // Drop shadow (gone when pressed).
    if (look != Look::Pressed) {
        // Starts lower and further right than the body, so only a sliver shows below and beside
        // it. At 110 x 36 the shadow ends at y 35.5 and the raised body at 33.5.
        pen.roundRect(1.5, 2.5, w - 2.5, h - 3, radius);
        pen.fill(rgb(0x100C0A), 0.9);
    }
    Colour body = look == Look::Hover     ? kWood.lighter(0.18)
                  : look == Look::Pressed ? kWood.darker(0.2)
                                          : kWood;
    // The same outline is laid down three times: for the wood, for the brass rim and for a thin
    // dark line. The dark line is 0.8 wide on a 2.2 rim, so 0.7 of brass stays visible on either
    // side of it.
    pen.roundRect(1, 1 + down, w - 2.5, h - 3.5, radius);
    pen.shade(body, 0);
    pen.roundRect(1, 1 + down, w - 2.5, h - 3.5, radius);
    pen.line(2.2, look == Look::Hover ? kBrass.lighter(0.35) : kBrass);
    pen.roundRect(1, 1 + down, w - 2.5, h - 3.5, radius);
    cairo_set_line_width(cr, 0.8);
    pen.set(kOutline);
    cairo_stroke(cr);
    // The lamp light along the top edge.
    cairo_move_to(cr, radius + 1, 3.2 + down);
    // Stops short of the rounded corners: with width 110 and radius 7 the light runs from x 8 to x
    // 101.
    cairo_line_to(cr, w - radius - 2, 3.2 + down);
    pen.line(1, body.lighter(0.4));
}

// Clear room around a dialog's button inside its clip. A dialog puts some of its buttons
// flush with its own edges; the room keeps the plaque off the dialog's rim there, so that the
// buttons of one row stand on one line, clear of the frame.
struct Room {
    int left = 0, right = 0, bottom = 0;
};

// A push button without words, in its three looks: the game writes each button's word on it
// in the player's language (ui/PlaqueWords knows where: in the middle of the plaque).
void button(ClipBook& book, const std::string& name, int w, int h, Room room = {}) {
    ClipDraft& clip = book.add(name);
    for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
        Picture& p = clip.addFrame(w + room.left + room.right, h + room.bottom);
        Pen pen(p.cr());
        cairo_translate(p.cr(), room.left, 0);
        plaque(pen, w, h, look, 7);
    }
}

// Room below every dialog button: enough to clear a dialog's rim.
constexpr int kRoomBelow = 8;

// The emblem of the panels: a medallion carved into the wood (a pick crossed with a shovel
// in a sunken ring), 48 x 40 with the carving in the top-left 38 x 32, so that in the options
// window it ends where Cancel above it ends. Its callers use frame 0 alone: it is no button,
// and it looks like none (no raised plaque, no shadow).
void carvedEmblem(ClipBook& book) {
    Picture& p = book.add("btEmpty").addFrame(48, 40);
    Pen pen(p.cr());
    cairo_t* cr = p.cr();
    const double cx = 20, cy = 16;
    // The sunken ring: dark on the upper left where the light does not reach, light below.
    pen.ellipse(cx, cy, 15.5, 15.5);
    pen.fill(kWood.darker(0.45));
    pen.ellipse(cx + 0.8, cy + 0.8, 14.2, 14.2);
    pen.fill(kWood.lighter(0.12));
    pen.ellipse(cx, cy, 13.5, 13.5);
    pen.fill(kWood.darker(0.12));
    pen.ellipse(cx, cy, 10.5, 10.5);
    pen.line(1, kWood.darker(0.4));
    // The crossed tools, cut into the wood: a dark groove with a lit lower edge.
    for (int pass = 0; pass < 2; ++pass) {
        const double d = pass == 0 ? 0.7 : 0;
        const Colour c = pass == 0 ? kWood.lighter(0.25) : kWood.darker(0.5);
        cairo_move_to(cr, cx - 6 + d, cy + 6 + d);
        cairo_line_to(cr, cx + 5 + d, cy - 5 + d);
        cairo_move_to(cr, cx + 6 + d, cy + 6 + d);
        cairo_line_to(cr, cx - 5 + d, cy - 5 + d);
        pen.line(1.8, c);
        // The pick's head and the shovel's blade.
        cairo_move_to(cr, cx + 1 + d, cy - 8 + d);
        cairo_curve_to(cr, cx + 5 + d, cy - 7 + d, cx + 7 + d, cy - 5 + d, cx + 8 + d, cy - 1 + d);
        pen.line(1.8, c);
        pen.ellipse(cx - 6.5 + d, cy - 6.5 + d, 2.6, 2.6);
        pen.fill(c);
    }
    for (double a = 0; a < 2 * M_PI - 0.1; a += M_PI / 2) {
        pen.ellipse(cx + 12 * std::cos(a + M_PI / 4), cy + 12 * std::sin(a + M_PI / 4), 1.3, 1.3);
        pen.fill(kBrass.darker(0.15));
    }
}

// The mark of a pole the hero can climb where he stands, drawn beside the pole's end: a
// glowing gold chevron, 28 x 16. Frame 0 points up (above his head, on a pole that rises from
// his floor), frame 1 down (under his floor, on a pole that goes down from it).
void poleMark(ClipBook& book) {
    ClipDraft& clip = book.add("PoleMark");
    for (int down = 0; down < 2; ++down) {
        Picture& p = clip.addFrame(28, 16);
        Pen pen(p.cr());
        cairo_t* cr = p.cr();
        const double tip = down ? 12.5 : 3.5, base = down ? 4.5 : 11.5;
        // The glow, then the chevron outlined in the sprites' dark line.
        pen.ellipse(14, 8, 12, 7);
        pen.fill(rgb(0xFFD060), 0.35);
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, 6, base);
            cairo_line_to(cr, 14, tip);
            cairo_line_to(cr, 22, base);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            pen.line(pass == 0 ? 5.5 : 3, pass == 0 ? kOutline : rgb(0xFFD860));
        }
    }
}

// The burst over the monster that caught the hero: a red star of spikes with a white "!",
// 30 x 30, one frame.
void catchMark(ClipBook& book) {
    Picture& p = book.add("CatchMark").addFrame(30, 30);
    Pen pen(p.cr());
    pen.star(15, 15, 14, 8.5, -M_PI / 2);
    pen.shade(rgb(0xD83A22), 1.6);
    pen.label("!", 15, 15.5, 17, rgb(0xFFF4E0), 1.6);
}

// The three small buttons at the right of the title strip: help, iconify, close.
void iconButton(ClipBook& book, const std::string& name, int kind) {
    // Kind 0 draws a question mark and 1 a low bar; any other value falls through to the cross,
    // but only 2 gets the red body.
    ClipDraft& clip = book.add(name);
    const int w = 22, h = 18;
    for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
        Picture& p = clip.addFrame(w, h);
        Pen pen(p.cr());
        cairo_t* cr = p.cr();
        double down = look == Look::Pressed ? 1 : 0;
        Colour body = kind == 2 ? rgb(0xA83A2E) : rgb(0x5A4A44);
        if (look == Look::Hover) body = body.lighter(0.25);
        if (look == Look::Pressed) body = body.darker(0.25);
        pen.roundRect(1, 1 + down, w - 2, h - 3, 4);
        pen.shade(body, 1.4);
        Colour ink = look == Look::Hover ? kHoverText : kText;
        double cx = w / 2.0, cy = h / 2.0 - 0.5 + down;
        if (kind == 0) {
            pen.label("?", cx, cy, 13, ink, 1.2);
        } else if (kind == 1) {
            cairo_move_to(cr, cx - 4.5, cy + 3);
            cairo_line_to(cr, cx + 4.5, cy + 3);
            // A wide stroke first, then a narrower one along the same path in the ink colour,
            // which leaves a 1.1 pixel edge on each side.
            pen.line(4.2);
            cairo_move_to(cr, cx - 4.5, cy + 3);
            cairo_line_to(cr, cx + 4.5, cy + 3);
            pen.line(2, ink);
        } else {
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(cr, cx - 4, cy - 4);
                cairo_line_to(cr, cx + 4, cy + 4);
                cairo_move_to(cr, cx + 4, cy - 4);
                cairo_line_to(cr, cx - 4, cy + 4);
                pen.line(pass == 0 ? 4.2 : 2, pass == 0 ? kOutline : ink);
            }
        }
    }
}

// A check box or radio button state: two frames, normal and hover (hover also shows pressed).
void toggle(ClipBook& book, const std::string& name, bool radio, bool ticked, bool plain) {
    // Ticked and unticked are separate clips, not frames of one, so a change of state means a
    // change of clip. A plain box keeps its grey rim on hover and only its face brightens.
    ClipDraft& clip = book.add(name);
    const int s = 24;
    for (bool hover : {false, true}) {
        Picture& p = clip.addFrame(s, s);
        Pen pen(p.cr());
        cairo_t* cr = p.cr();
        Colour rim = plain ? rgb(0x9A9A9A) : (hover ? kBrass.lighter(0.35) : kBrass);
        if (radio) {
            pen.ellipse(12, 12, 10, 10);
        } else {
            pen.roundRect(2, 2, 20, 20, 4);
        }
        pen.shade(hover ? kParchment : kParchment.darker(0.06), 0);
        if (radio) {
            pen.ellipse(12, 12, 10, 10);
        } else {
            pen.roundRect(2, 2, 20, 20, 4);
        }
        pen.line(2.6, rim);
        if (radio) {
            pen.ellipse(12, 12, 10, 10);
        } else {
            pen.roundRect(2, 2, 20, 20, 4);
        }
        pen.line(0.9);
        if (ticked && radio) {
            pen.ellipse(12, 12, 5, 5);
            pen.shade(rgb(0x3E9A3A), 1.2);
        } else if (ticked) {
            // Both passes trace the same tick; the second is 2.2 narrower, so the first stays
            // visible as an edge around the green.
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(cr, 6.5, 12.5);
                cairo_line_to(cr, 10.5, 17);
                cairo_line_to(cr, 18, 6.5);
                pen.line(pass == 0 ? 5 : 2.8, pass == 0 ? kOutline : rgb(0x4CC040));
            }
        }
    }
}

// The name field of the score entry: parchment in a brass frame; normal, hover, focused.
void editBox(ClipBook& book) {
    ClipDraft& clip = book.add("EditBox");
    const int w = 200, h = 28;
    for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
        Picture& p = clip.addFrame(w, h);
        Pen pen(p.cr());
        pen.roundRect(1, 1, w - 2, h - 2, 5);
        pen.flat(kParchment, 0);
        pen.roundRect(1, 1, w - 2, h - 2, 5);
        // Focus shows by a brighter and wider rim alone. The field doesn't move down as a pressed
        // button does.
        Colour rim = look == Look::Pressed ? rgb(0xFFC030)
                     : look == Look::Hover ? kBrass.lighter(0.3)
                                           : kBrass;
        pen.line(look == Look::Pressed ? 3 : 2.2, rim);
        pen.roundRect(1, 1, w - 2, h - 2, 5);
        pen.line(0.8);
        cairo_t* cr = p.cr();
        // A darker line just inside the top edge makes the field look sunken.
        cairo_move_to(cr, 6, 4.5);
        cairo_line_to(cr, w - 6, 4.5);
        pen.line(1, kParchment.darker(0.2));
    }
}

// A heading's plaque, one frame; the game writes the heading's words on it. The dialogs put
// some of their headings 4 pixels below their top edge, so the plaque starts `roomAbove`
// pixels down, clear of the rim.
void heading(ClipBook& book, const std::string& name, int w, int h, int roomAbove = 0) {
    Picture& p = book.add(name).addFrame(w, h + roomAbove);
    Pen pen(p.cr());
    cairo_translate(p.cr(), 0, roomAbove);
    plaque(pen, w, h, Look::Normal, h / 2.5);
}

// The score window's heading: room in the upper half of the plaque for "Top 10", a rule, and
// room below for the skill; the game writes both.
void topHeading(ClipBook& book) {
    const int w = 180, h = 38;
    Picture& p = book.add("lbTop").addFrame(w, h);
    Pen pen(p.cr());
    plaque(pen, w, h, Look::Normal, 12);
    cairo_move_to(p.cr(), 40, 21.5);
    cairo_line_to(p.cr(), w - 42, 21.5);
    pen.line(1, kBrass.darker(0.1));
}

// The score table's backing: parchment with one stripe per row (rows 20 px apart from y 4), a
// rule between the names and the scores, and below the ten rows a row set off by a double
// rule, for a result of the player's that did not make the ten.
void tablePanel(ClipBook& book) {
    const int w = 286, h = 226;
    Picture& p = book.add("lbTable").addFrame(w, h);
    Pen pen(p.cr());
    cairo_t* cr = p.cr();
    pen.roundRect(6, 0, w - 12, h, 6);
    pen.flat(kParchment, 0);
    for (int i = 0; i < 10; ++i) {
        if (i % 2 == 0) continue;
        cairo_rectangle(cr, 8, 4 + 20 * i, w - 16, 20);
        pen.fill(kParchment.darker(0.07));
    }
    cairo_move_to(cr, 198, 6);
    cairo_line_to(cr, 198, 202);
    pen.line(1, kParchment.darker(0.3));
    for (double y : {204.5, 206.5}) {
        cairo_move_to(cr, 10, y);
        cairo_line_to(cr, w - 10, y);
    }
    pen.line(0.8, kParchment.darker(0.35));
    pen.roundRect(6, 0, w - 12, h, 6);
    pen.line(2.4, kBrass);
    pen.roundRect(6, 0, w - 12, h, 6);
    pen.line(0.8);
}

}  // namespace

void UiPainter::addClips(ClipBook& book) {
    // The game window: title strip and bottom panel.
    iconButton(book, "bthelp", 0);
    iconButton(book, "btdown", 1);
    iconButton(book, "btclose", 2);
    button(book, "BtnNew", 62, 16);
    button(book, "BtnNew2", 110, 36);
    button(book, "BtnTop10", 110, 36);
    button(book, "BtnSetup", 78, 36);
    button(book, "btMoreGames", 98, 36);
    carvedEmblem(book);
    // Dialogs: quit, options, help, name entry, scores, clearing the scores. "btOK" of the
    // options window and "btOk" of the quit dialog are this one file. In the options window
    // OK stands left of the emblem and Cancel above both, their left edges in line: Cancel is
    // as wide as OK and the emblem's 48 pixels less its 10-pixel margin.
    const Room underneath{0, 0, kRoomBelow};
    button(book, "btOk", 72, 32, underneath);
    button(book, "btCancel", 110, 32, underneath);
    button(book, "btPlay", 100, 32, underneath);
    // The help page's second page and back.
    button(book, "btKeys", 100, 32, underneath);
    button(book, "btBack", 100, 32, underneath);
    button(book, "btYes", 90, 32, underneath);
    button(book, "btNo", 90, 32, underneath);
    // The score window's three sit on its bottom edge, Close at its left and Clear at its
    // right end.
    button(book, "btClose2", 80, 30, {7, 0, kRoomBelow});
    button(book, "btClear", 80, 30, {0, 7, kRoomBelow});
    button(book, "btPublish", 96, 30, {0, 6, kRoomBelow});
    // The plain push button of the Keys page and the options window, for a label of the
    // game's own choosing. No room for the shadow below: the plaque is the whole picture.
    button(book, "btBlank", 100, 32);
    poleMark(book);
    catchMark(book);
    toggle(book, "CheckBox1", false, false, false);
    toggle(book, "CheckBox2", false, true, false);
    toggle(book, "RadioBtn1", true, false, false);
    toggle(book, "RadioBtn2", true, true, false);
    toggle(book, "def_cbox", false, false, true);
    editBox(book);
    heading(book, "lbOptions", 180, 32, 2);
    heading(book, "lbSkills", 150, 28);
    heading(book, "lbHelp", 220, 26, 2);
    topHeading(book);
    tablePanel(book);
}

}  // namespace artgen
