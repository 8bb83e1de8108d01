#include "ui/DialogLook.h"

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "ui/OButton.h"
#include "ui/PlaqueWords.h"

namespace {

// Depth of the rim: far behind everything else of a dialog.
constexpr double rimDepth = 900;

// One w x h block of a colour at (x, y).
void addBlock(OWindow* w, double x, double y, double width, double height, uint32_t colour) {
    if (width <= 0 || height <= 0) return;
    auto* b = new OBitmap();
    b->create(width, height, 24, 0);
    for (int py = 0; py < int(height); ++py)
        for (int px = 0; px < int(width); ++px) b->setPixel(px, py, colour);
    b->colourKey = int32_t(colour ^ 0xffffff);
    b->moveTo(x, y, rimDepth);
    w->addGraph(b);
}

// The label clip, or nullptr when it cannot be read.
OClip* loadLabel(const char* clip) {
    auto* label = new OClip();
    if (label->load(clip)) return label;
    label->release();
    return nullptr;
}

// Puts the label at (x, y) of the window, standing still on its first frame, with its
// words written on it.
void showLabel(OWindow* w, OClip* label, const char* clip, double x, double y) {
    label->moveTo(x, y, 0);
    label->playToFrameAndStop(0, true);
    w->addGraph(label);
    addPlaqueWord(w, clip, x, y);
}

}  // namespace

void addDialogRim(OWindow* w) {
    const double W = w->logicalWidth(), H = w->logicalHeight();
    const struct {
        double inset, thickness;
        uint32_t colour;
    } rings[] = {{0, 1, dialogRimOuter}, {1, 3, dialogRimWood}, {4, 1, dialogRimInner}};
    static_assert(dialogRimWidth == 5, "the rings reach 5 pixels in");
    for (const auto& r : rings) {
        const double a = r.inset, t = r.thickness;
        addBlock(w, a, a, W - 2 * a, t, r.colour);                    // top
        addBlock(w, a, H - a - t, W - 2 * a, t, r.colour);            // bottom
        addBlock(w, a, a + t, t, H - 2 * (a + t), r.colour);          // left
        addBlock(w, W - a - t, a + t, t, H - 2 * (a + t), r.colour);  // right
    }
}

OButton* makeDialogButton(const char* clip) {
    auto* b = new OButton("", clip, 0, 1, 2, true);
    b->setSounds("over", "over");
    writePlaqueWord(b, clip);
    return b;
}

void addDialogLabel(OWindow* w, const char* clip, double x, double y) {
    if (OClip* label = loadLabel(clip)) showLabel(w, label, clip, x, y);
}

void addDialogHeading(OWindow* w, const char* clip, double y) {
    if (OClip* label = loadLabel(clip))
        showLabel(w, label, clip, (w->logicalWidth() - label->width) / 2, y);
}
