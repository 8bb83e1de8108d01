#pragma once
// One frame's picture while it is being painted: a cairo surface with alpha, turned into
// the 24-bit colour-keyed pixels of a clip bitmap when the clip is written.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace artgen {

// The colour key of every bitmap the game ships: magenta, far from every sprite colour.
constexpr uint32_t kKey = 0xFF00FF;

class Picture {
  public:
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Blue, green, red bytes, rows top to bottom. Pixels mostly transparent become the key;
    // half-covered edge pixels are blended onto the outline colour so that no pale fringe
    // of the key shows around a sprite.
    std::vector<uint8_t> bgrTopDown() const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace artgen
