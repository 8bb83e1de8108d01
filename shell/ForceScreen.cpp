/*
 * Builds the meter from three sprite copies and shows strength by sliding the liquid up or down.
 * The height of the bottle's top sets maximum, which show uses both as its limit and to place the
 * liquid.
 */
#include "shell/ForceScreen.h"

#include <algorithm>

#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "shell/GameLayout.h"
#include "world/ClipLibrary.h"
#include "world/Strength.h"

ForceScreen::ForceScreen(OWindow* window, int x, int y) : x(x), y(y) {
    bottleTop = copyOfClip("BottleTop");
    bottleTop->moveTo(x, y, gamelayout::kBottleTopDepth);
    bottleTop->playToFrameAndStop(0, true);
    if (window) window->addGraph(bottleTop);
    maximum = wholePixels(bottleTop->height - 2);
    if (maximum < 1) maximum = 1;  // a degenerate bottle still divides safely
    bottleBottom = copyOfClip("BottleBottom");
    bottleBottom->moveTo(x, y + bottleTop->height, gamelayout::kHudDepth);
    bottleBottom->playToFrameAndStop(0, true);
    if (window) window->addGraph(bottleBottom);
    liquid = copyOfClip("Liquid");
    liquid->moveTo(x, y + maximum + 2, gamelayout::kLiquidDepth);
    liquid->playToFrameAndStop(0, true);
    if (window) window->addGraph(liquid);
}

ForceScreen::~ForceScreen() {
    releaseClipCopy(liquid);
    releaseClipCopy(bottleBottom);
    releaseClipCopy(bottleTop);
}

void ForceScreen::show(const Strength& strength) {
    const int units = std::clamp(strength.current, 0, maximum);
    // The position is compared too, so a liquid moved elsewhere is put back even when the units
    // are unchanged. With a maximum of 60, 20 units stand at y + 42 and none at y + 62.
    if (units == shown && liquid && liquid->y == y + maximum - units + 2) return;
    shown = units;
    if (liquid) liquid->moveTo(x, y + maximum - shown + 2, gamelayout::kLiquidDepth);
}
