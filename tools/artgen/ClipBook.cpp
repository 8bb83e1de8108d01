/*
 * Collects painted clips in memory and writes them out afterwards. A painter gets a draft by name
 * and appends frames, each of which refers to its picture by index, so several frames can share
 * one. Both writers walk the clips in name order and stop at the first failure, leaving the files
 * already written in place.
 */
#include "tools/artgen/ClipBook.h"

#include <algorithm>
#include <cstdio>

#include "engine/ClipWriter.h"
#include "tools/artgen/Pen.h"

namespace artgen {

// Pictures are held by pointer, so the returned reference stays good when later frames make the
// vectors grow.
Picture& ClipDraft::addFrame(int width, int height, std::vector<int32_t> commands) {
    pictures.push_back(std::make_unique<Picture>(width, height));
    ClipFrameDraft f;
    f.bitmap = int(pictures.size()) - 1;
    f.commands = std::move(commands);
    frames.push_back(f);
    return *pictures.back();
}

// Keeps the earlier frame's picture and position and replaces its commands. The copy is by value
// because push_back may move the frames; at() throws for a frame that does not exist.
void ClipDraft::repeatFrame(int frame, std::vector<int32_t> commands) {
    ClipFrameDraft f = frames.at(frame);
    f.commands = std::move(commands);
    frames.push_back(f);
}

ClipDraft& ClipBook::add(const std::string& name, float fps) {
    ClipDraft& c = clips_[name];
    c.name = name;
    c.fps = fps;
    return c;
}

bool ClipBook::writeClips(const std::string& dir, std::string& error) const {
    for (const auto& [name, clip] : clips_) {
        std::string path = dir + "/" + name + ".clp";
        ClipData clipData;
        clipData.framesPerSecond = clip.fps;
        for (const auto& p : clip.pictures) {
            // Bitmaps keep the order of the pictures, so the frames' indices hold in the file too.
            clipData.bitmaps.push_back({p->width(), p->height(), kKey, p->bgrTopDown()});
        }
        for (const auto& f : clip.frames) {
            clipData.frames.push_back({f.bitmap, f.x, f.y, f.z, f.commands});
        }
        if (!writeClipFile(path, clipData, error)) return false;
    }
    return true;
}

bool ClipBook::writeSheets(const std::string& dir, std::string& error) const {
    for (const auto& [name, clip] : clips_) {
        int cw = 0, ch = 0;
        for (const auto& p : clip.pictures) {
            cw = std::max(cw, p->width());
            ch = std::max(ch, p->height());
        }
        int n = int(clip.frames.size());
        int scale = cw <= 120 && ch <= 120 ? 2 : 1;
        // Pictures 60 wide, shown doubled, need cells of 128, so 1000 / 128 gives 7 columns and 60
        // frames take 9 rows. The minimum of one column keeps the next division valid for an empty
        // clip.
        int cols = std::max(1, std::min(n, 1000 / (cw * scale + 8)));
        int rows = (n + cols - 1) / cols;
        int cellW = cw * scale + 8, cellH = ch * scale + 22;
        Picture sheet(cols * cellW, rows * cellH);
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.30, 0.32, 0.36);
        cairo_paint(cr);
        Pen pen(cr);
        for (int i = 0; i < n; ++i) {
            const ClipFrameDraft& f = clip.frames[i];
            const Picture& p = *clip.pictures[f.bitmap];
            int x = (i % cols) * cellW + 4, y = (i / cols) * cellH + 18;
            cairo_set_source_rgb(cr, 0.22, 0.24, 0.27);
            cairo_rectangle(cr, x, y, cw * scale, ch * scale);
            cairo_fill(cr);
            // What the game draws: the keyed 24-bit pixels, not the painting's alpha.
            std::vector<uint8_t> px = p.bgrTopDown();
            for (int yy = 0; yy < p.height(); ++yy) {
                for (int xx = 0; xx < p.width(); ++xx) {
                    const uint8_t* c = &px[(size_t(yy) * p.width() + xx) * 3];
                    // The bytes run blue, green, red, so this rebuilds 0xRRGGBB for the comparison
                    // with the key.
                    uint32_t v = c[0] | (c[1] << 8) | (c[2] << 16);
                    if (v == kKey) continue;
                    cairo_set_source_rgb(cr, c[2] / 255.0, c[1] / 255.0, c[0] / 255.0);
                    cairo_rectangle(cr, x + (xx + f.x) * scale, y + (yy + f.y) * scale, scale,
                                    scale);
                    cairo_fill(cr);
                }
            }
            char text[32];
            std::snprintf(text, sizeof text, "%d", i);
            pen.label(text, x + 10, y - 8, 11, {1, 1, 0.8});
        }
        std::string path = dir + "/" + name + ".png";
        if (cairo_surface_write_to_png(sheet.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace artgen
