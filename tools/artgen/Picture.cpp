/*
 * Owns a cairo surface and its context for as long as the picture lives, and turns the painted
 * pixels into opaque, colour-keyed bytes without altering the surface.
 */
#include "tools/artgen/Picture.h"

#include "tools/artgen/Pen.h"

namespace artgen {

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::vector<uint8_t> Picture::bgrTopDown() const {
    // Drawing may still be pending in cairo, so it is flushed before the memory is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    const int edge[3] = {int(kOutline.b * 255), int(kOutline.g * 255), int(kOutline.r * 255)};
    std::vector<uint8_t> out;
    out.reserve(size_t(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];
            int a = p >> 24;
            uint8_t c[3];
            // Below 110 of 255 the pixel is cut out entirely; from 110 up it becomes fully opaque.
            if (a < 110) {
                c[0] = kKey & 255;
                c[1] = (kKey >> 8) & 255;
                c[2] = (kKey >> 16) & 255;
            } else {
                // Premultiplied channels: what is missing of full cover comes from the outline.
                int pc[3] = {int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255)};
                // A premultiplied channel is at most alpha, so the sum cannot pass 255. Example:
                // half-covered white with alpha 128 gets blue 128 + 127 * 25 / 255 = 140.
                for (int i = 0; i < 3; ++i) c[i] = uint8_t(pc[i] + (255 - a) * edge[i] / 255);
                uint32_t v = c[0] | (c[1] << 8) | (c[2] << 16);
                if (v == kKey) c[1] = 1;  // never the key by accident
            }
            out.insert(out.end(), c, c + 3);
        }
    }
    return out;
}

}  // namespace artgen
