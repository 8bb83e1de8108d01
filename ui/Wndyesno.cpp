#include "ui/Wndyesno.h"

#include <mutex>

#include "engine/OBitmap.h"
#include "engine/platform/Platform.h"
#include "shell/GameServices.h"
#include "ui/OButton.h"
#include "ui/Olongtext.h"
#include "world/Sound.h"

namespace {

// Pixel values are blue in the low byte.
constexpr uint32_t bgr(uint32_t r, uint32_t g, uint32_t b) {
    return b | (g << 8) | (r << 16);
}

// One w x h block of a colour at (x, y), far behind everything else of the window.
void addBlock(OWindow* w, double x, double y, double width, double height, uint32_t colour) {
    if (width <= 0 || height <= 0) return;
    auto* b = new OBitmap();
    b->create(width, height, 24, 0);
    for (int py = 0; py < int(height); ++py)
        for (int px = 0; px < int(width); ++px) b->setPixel(px, py, colour);
    b->colourKey = int32_t(colour ^ 0xffffff);
    b->moveTo(x, y, 900);
    w->addGraph(b);
}

// A wooden rim around the question, so it stands out from the game behind it.
void addRim(OWindow* w) {
    const double W = w->logicalWidth, H = w->logicalHeight;
    const struct {
        double inset, thickness;
        uint32_t colour;
    } rings[] = {{0, 1, bgr(28, 22, 18)}, {1, 3, bgr(139, 98, 58)}, {4, 1, bgr(70, 52, 36)}};
    for (const auto& r : rings) {
        const double a = r.inset, t = r.thickness;
        addBlock(w, a, a, W - 2 * a, t, r.colour);                    // top
        addBlock(w, a, H - a - t, W - 2 * a, t, r.colour);            // bottom
        addBlock(w, a, a + t, t, H - 2 * (a + t), r.colour);          // left
        addBlock(w, W - a - t, a + t, t, H - 2 * (a + t), r.colour);  // right
    }
}

}  // namespace

OWndYesNo::OWndYesNo(OWindow* owner) : OWindow(owner) {}

bool OWndYesNo::open() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    gameValues.dialogAnswer = 1;
    if (gameValues.directSoundOn) bindDirectSound(this);
    addRim(this);
    buildContent();
    frameRate = 12;
    return OWindow::open();
}

bool OWndYesNo::closeContents() {
    return OWindow::closeContents();
}

void OWndYesNo::answer(uint8_t value) {
    gameValues.dialogAnswer = value;
    postClose();
}

void OWndYesNo::keyDown(int code, int x, int y) {
    if (code == platform::vk::Escape) answer(1);
    OWindow::keyDown(code, x, y);
}

void OWndYesNo::command(const void* source, uint16_t code) {
    if (code != OControl::clicked) return;
    if (isSender(source, firstButton))
        answer(0);
    else if (isSender(source, secondButton))
        answer(1);
}

void OWndYesNo::buildContent() {}

void OWndQuit::buildContent() {
    const double W = logicalWidth, H = logicalHeight;
    firstButton = new OButton("", "CLP\\btOk.clp", 0, 1, 2, true);
    secondButton = new OButton("", "CLP\\btCancel.clp", 0, 1, 2, true);
    for (OButton* b : {firstButton, secondButton}) b->setSounds("over", "over");
    firstButton->moveTo(W / 2 - firstButton->width - 10, H - firstButton->height - 10,
                        firstButton->z);
    secondButton->moveTo(W / 2 + 10, H - secondButton->height - 10, secondButton->z);
    addGraph(firstButton);
    addGraph(secondButton);
    setFocus(firstButton);

    OLongText text(this);
    text.y = 37;
    text.alignment = OLongText::alignCentre;
    text.height = 28;
    text.colour = 0xffffff;
    text.addParagraph("Are you sure?");
}
