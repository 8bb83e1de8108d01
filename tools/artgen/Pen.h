#pragma once
// Drawing helpers shared by every painter of the game's art: colours, the dark outline,
// the two-tone shading lit from the top left, and a few cartoon shapes.
#include <cairo.h>

#include <string>

namespace artgen {

// An RGB colour with channels 0..1.
struct Colour {
    double r = 0, g = 0, b = 0;
    // The colour moved towards white by t (0..1).
    Colour lighter(double t) const;
    // The colour moved towards black by t (0..1).
    Colour darker(double t) const;
    // The colour mixed with another by t (0 = this, 1 = other).
    Colour mix(const Colour& other, double t) const;
};

// Colour from a 0xRRGGBB value.
Colour rgb(unsigned hex);

// The common dark outline of every sprite.
extern const Colour kOutline;

// Thin stateless helpers around a cairo context.
class Pen {
  public:
    explicit Pen(cairo_t* cr) : cr_(cr) {}
    cairo_t* cr() const { return cr_; }

    void set(const Colour& c, double alpha = 1.0);
    // Fills the current path with the two-tone light of the top left, then outlines it.
    void shade(const Colour& base, double outline = 2.0);
    // Fills the current path flat and outlines it.
    void flat(const Colour& base, double outline = 2.0);
    // Fills the current path flat without an outline.
    void fill(const Colour& base, double alpha = 1.0);
    // Strokes the current path with the outline colour, or another colour.
    void line(double width, const Colour& c = kOutline);

    void ellipse(double cx, double cy, double rx, double ry);
    void roundRect(double x, double y, double w, double h, double r);
    // A limb: a capsule from (x0, y0) to (x1, y1) of the given thickness.
    void capsule(double x0, double y0, double x1, double y1, double thick);
    // A five-pointed star centred at (cx, cy).
    void star(double cx, double cy, double outer, double inner, double rotation = 0);
    // Text centred at (cx, cy) in the bold sans face of the game, filled and outlined.
    void label(const std::string& text, double cx, double cy, double size, const Colour& fill,
               double outline = 0, const Colour& outlineColour = kOutline, bool bold = true);
    // The width of text at that size.
    double textWidth(const std::string& text, double size, bool bold = true);

  private:
    cairo_t* cr_;
};

}  // namespace artgen
