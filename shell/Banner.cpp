/*
 * Builds a notice from separate graphs added to a window: an optional veil, a painted plate and
 * two texts for each line. show() compares the request with what stands on screen, measures the
 * lines, replaces the veil or plate only when needed, and then makes the texts anew. place() and
 * setHidden() hold state that show() reads, so a notice prepared while hidden appears later. Graph
 * pointers are tested with isLiveGraph before they are released or toggled.
 */
#include "shell/Banner.h"

#include <algorithm>
#include <cmath>

#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "shell/GameLayout.h"
#include "ui/Otext.h"

namespace {

// Pixel values of the plate (0x00RRGGBB, as bitmaps store them).
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kOutline = 0x14100E;
constexpr uint32_t kBrass = 0xC89A48;
constexpr uint32_t kBrassShade = 0x8A6A30;
constexpr uint32_t kWoodTop = 0x3E312C;
constexpr uint32_t kWoodBottom = 0x221B19;
// The veil over the play area behind a dimming notice: a dark blue, half seen through.
constexpr uint32_t kDimColour = 0x080A10;
constexpr int kDimTranslucency = 120;

// In front of every actor and tile of the play area.
using gamelayout::kDimDepth, gamelayout::kPlateDepth;
constexpr double kShadowDepth = gamelayout::kNoticeShadowDepth;
constexpr double kTextDepth = gamelayout::kNoticeTextDepth;
using gamelayout::kPlayBottom, gamelayout::kPlayTop;
constexpr int kRadius = 10;  // of the plate's rounded corners

// Blends each 8-bit channel on its own, with t from 0 (all a) to 1 (all b). For example, kBrass
// and kBrassShade at 0.5 give 0xA9823C.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// Measuring and drawing both take their font from here; a different height or weight in one would
// make the plate misfit its text.
FontRecord fontFor(const Banner::Line& line, uint32_t colour) {
    FontRecord f;
    f.height = line.height;
    f.weight = 700;
    f.colour = colour;
    return f;
}

}  // namespace

Banner::Banner(OWindow* w, int cx, int cy) : window(w), centreX(cx), centreY(cy) {}

Banner::~Banner() {
    releaseAll();
}

void Banner::releaseTexts() {
    for (OText* t : texts)
        if (isLiveGraph(t)) t->release();
    texts.clear();
}

void Banner::releaseAll() {
    releaseTexts();
    // Goes through the addresses of the members so that they become null themselves; shown() and
    // show() read a null plate as no notice.
    for (OBitmap** b : {&plate, &dimmer}) {
        if (*b && isLiveGraph(*b)) (*b)->release();
        *b = nullptr;
    }
    plateW = plateH = 0;
}

void Banner::paintPlate(int w, int h) {
    // Starts as the key colour, which the pixels outside the rounded corners keep.
    plate->create(w, h, 24, static_cast<int32_t>(kKey));
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // How far the pixel lies inside the rounded outline.
            const double dx = std::max({double(kRadius - px), 0.0, double(px - (w - 1 - kRadius))});
            const double dy = std::max({double(kRadius - py), 0.0, double(py - (h - 1 - kRadius))});
            double inside = 0;
            // Both distances are positive only in a corner, where depth is measured from the arc:
            // pixel (0, 0) gets 10 - 14.14, about -4.14, and stays key. Elsewhere the nearest edge
            // counts, plus half a pixel, so successive pixels inwards have 0.5, 1.5, 2.5, 3.5: one
            // outline, two brass, one shade, then wood.
            if (dx > 0 && dy > 0)
                inside = kRadius - std::hypot(dx, dy);
            else
                inside = std::min({px, py, w - 1 - px, h - 1 - py}) + 0.5;
            uint32_t value = kKey;
            if (inside < 0)
                value = kKey;
            else if (inside < 1.2)
                value = kOutline;
            else if (inside < 3.2)
                value = py < h / 2 ? kBrass : mix(kBrass, kBrassShade, 0.5);
            else if (inside < 4.2)
                value = kBrassShade;
            else
                value = mix(kWoodTop, kWoodBottom, double(py) / h);
            plate->setPixel(px, py, value);
        }
    }
}

// Only records the position; the graphs stay where they are until show() finds that it differs
// from placedX and placedY.
void Banner::place(int cx, int cy, int pad) {
    centreX = cx;
    centreY = cy;
    padding = pad;
}

bool Banner::setHidden(bool h) {
    // The flag outlives hide(), so a later show() still builds its graphs invisible.
    if (h == hidden) return false;
    hidden = h;
    bool changed = false;
    for (OBitmap* b : {dimmer, plate})
        if (b && isLiveGraph(b)) {
            b->setVisible(!h);
            changed = true;
        }
    // Texts don't count towards the result, as they exist only along with a plate.
    for (OText* t : texts)
        if (isLiveGraph(t)) t->setVisible(!h);
    return changed;
}

bool Banner::show(const std::vector<Line>& lines, bool dim, int reservedW, int reservedH) {
    if (!window) return false;
    const bool samePlace = placedX == centreX && placedY == centreY;
    if (plate && samePlace && lines == current && dim == currentDim &&
        reservedW == currentReservedW && reservedH == currentReservedH)
        return false;
    // A plate gets its position only when it is created, so a moved notice must drop the old one
    // even if the size stays the same.
    if (plate && !samePlace) releaseAll();

    // Measure the lines; the plate holds the widest with room around it.
    int width = reservedW, height = reservedH;
    std::vector<int> heights;
    for (const Line& line : lines) {
        FontRecord f = fontFor(line, line.colour);
        width = std::max(width, window->textWidth(line.text.c_str(), f));
        heights.push_back(window->textHeight(line.text.c_str(), f));
        // The gap goes between items, and reserved space counts as one: measured heights of 34 and
        // 20 give 60, or 106 below a reserved 40.
        if (height > 0) height += kGap;
        height += heights.back();
    }
    // The sides get more room than top and bottom: padding 16 adds 48 to the width and 32 to the
    // height. The minimum of 8 keeps 24 in width for a slim notice.
    const int w = width + 3 * std::max(padding, 8), h = height + 2 * padding;

    // A veil that is already in the wanted state is kept as it is.
    if (dim != (dimmer != nullptr)) {
        if (dimmer && isLiveGraph(dimmer)) dimmer->release();
        dimmer = nullptr;
        if (dim) {
            dimmer = new OBitmap();
            dimmer->create(gamelayout::kWindowWidth, kPlayBottom - kPlayTop, 24,
                           static_cast<int32_t>(kDimColour));
            dimmer->colourKey = static_cast<int32_t>(kKey);
            dimmer->setTranslucency(kDimTranslucency);
            dimmer->moveTo(0, kPlayTop, kDimDepth);
            dimmer->setVisible(!hidden);
            window->addGraph(dimmer);
        }
    }
    // New lines that need the same size reuse the plate, with plateTop still valid for placing
    // them.
    if (!plate || w != plateW || h != plateH) {
        if (plate && isLiveGraph(plate)) plate->release();
        plate = new OBitmap();
        paintPlate(w, h);
        plateW = w;
        plateH = h;
        plateTop = centreY - h / 2;
        plate->moveTo(centreX - w / 2, plateTop, kPlateDepth);
        plate->setVisible(!hidden);
        window->addGraph(plate);
        placedX = centreX;
        placedY = centreY;
    }

    releaseTexts();
    // Must follow the plate step, which sets plateTop, and must mirror the gaps counted in the
    // height above.
    int y = plateTop + padding + reservedH + (reservedH > 0 ? kGap : 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Each line becomes two texts, the shadow being the same words moved right and down and
        // set at its own depth.
        for (bool shadow : {true, false}) {
            auto* t = new OText(line.text.c_str());
            t->setFont(fontFor(line, shadow ? kShadow : line.colour));
            t->setVisible(!hidden);
            window->addGraph(t);  // measures it
            const int offset = shadow ? kShadowOffset : 0;
            // Rounding down keeps the text on whole pixels: a width of 101 starts 50 left of the
            // centre.
            t->moveTo(centreX - std::floor(t->width / 2) + offset, y + offset,
                      shadow ? kShadowDepth : kTextDepth);
            texts.push_back(t);
        }
        y += heights[i] + kGap;
    }
    // Remembered for the comparison at the top of the next call, which returns false on an exact
    // repeat.
    current = lines;
    currentDim = dim;
    currentReservedW = reservedW;
    currentReservedH = reservedH;
    return true;
}

bool Banner::hide() {
    if (!plate) return false;
    releaseAll();
    // releaseAll() leaves the remembered request alone, so it is cleared here and lines() is empty
    // once hidden.
    current.clear();
    currentDim = false;
    currentReservedW = currentReservedH = 0;
    return true;
}
