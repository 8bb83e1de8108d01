#pragma once
// The game's icon: the digger's helmeted head with its lamp lit, over his shovel and a stone
// badge, drawn once as vectors and written at every size a desktop asks for.
#include <cairo.h>

#include <string>

namespace artgen {

class IconPainter {
  public:
    // The sizes of the PNG icons, in pixels.
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    // The size of the window icon the game sets on its own windows.
    static constexpr int kWindowIconSize = 64;

    // Paints the icon into a square of `size` user units at the origin.
    static void paint(cairo_t* cr, double size);
    // Writes DIR/hicolor/NxN/apps/grubler.png for every size, DIR/hicolor/scalable/apps/
    // grubler.svg, and the window icon `windowIcon` (a 32-bit BMP with alpha).
    static bool writeIcons(const std::string& dir, const std::string& windowIcon,
                           std::string& error);
};

}  // namespace artgen
