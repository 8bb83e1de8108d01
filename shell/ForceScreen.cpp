#include "shell/ForceScreen.h"

#include <algorithm>
#include <climits>

#include "actors/ActorSupport.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"

namespace {

// p per cent of the maximum, kept to 0 … maximum; computed wide so no percentage overflows.
int unitsOf(int p, int maximum) {
    return static_cast<int>(std::clamp(1LL * p * maximum / 100, 0LL, 1LL * maximum));
}

}  // namespace

ForceScreen::ForceScreen(OWindow* window, int initialPercent, int expenseTime, int x, int y)
    : ForceScreen(window, initialPercent, expenseTime, x, y, actors::ticksPerSecond()) {}

ForceScreen::ForceScreen(OWindow* window, int initialPercent, int expenseTime, int x, int y,
                         int ticksPerSecond)
    : x(x), y(y), expenseTime(expenseTime) {
    bottleTop = actors::copyClip("BottleTop");
    bottleTop->moveTo(x, y, 10);
    bottleTop->playToFrameAndStop(0, true);
    if (window) window->addGraph(bottleTop);
    maximum = wholePixels(bottleTop->height - 2);
    if (maximum < 1) maximum = 1;  // a degenerate bottle still divides safely
    current = unitsOf(initialPercent, maximum);
    bottleBottom = actors::copyClip("BottleBottom");
    bottleBottom->moveTo(x, y + bottleTop->height, 0);
    bottleBottom->playToFrameAndStop(0, true);
    if (window) window->addGraph(bottleBottom);
    liquid = actors::copyClip("Liquid");
    liquid->moveTo(x, y + maximum - current + 2, 5);
    liquid->playToFrameAndStop(0, true);
    if (window) window->addGraph(liquid);
    unitTicks = static_cast<int>(std::clamp(1LL * ticksPerSecond * expenseTime / maximum, 0LL,
                                            static_cast<long long>(INT_MAX)));
}

ForceScreen::~ForceScreen() {
    actors::releaseSprite(liquid);
    actors::releaseSprite(bottleBottom);
    actors::releaseSprite(bottleTop);
}

void ForceScreen::moveLiquid() {
    if (liquid) liquid->moveTo(x, y + maximum - current + 2, 5);
}

void ForceScreen::setPercent(int p) {
    current = unitsOf(p, maximum);
    moveLiquid();
}

void ForceScreen::addPercent(int p) {
    current = static_cast<int>(std::clamp(current + 1LL * p * maximum / 100, 0LL, 1LL * maximum));
    moveLiquid();
}

void ForceScreen::drop() {
    if (current > 0) current -= 1;
    moveLiquid();
}

int ForceScreen::percent() const {
    return maximum > 0 ? current * 100 / maximum : 0;
}
