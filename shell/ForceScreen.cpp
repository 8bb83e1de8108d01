#include "shell/ForceScreen.h"

#include <algorithm>

#include "actors/ActorSupport.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"

ForceScreen::ForceScreen(OWindow* window, int initialPercent, int expenseTime, int x, int y)
    : ForceScreen(window, initialPercent, expenseTime, x, y, actors::ticksPerSecond()) {}

ForceScreen::ForceScreen(OWindow* window, int initialPercent, int expenseTime, int x, int y,
                         int ticksPerSecond)
    : x(x), y(y), expenseTime(expenseTime) {
    bottleTop = actors::copyClip("BottleTop");
    bottleTop->moveTo(x, y, 10);
    bottleTop->playToFrameAndStop(0, true);
    if (window) window->addGraph(bottleTop);
    maximum = static_cast<int>(bottleTop->height - 2);
    if (maximum < 1) maximum = 1;  // a degenerate bottle still divides safely
    current = std::clamp(initialPercent * maximum / 100, 0, maximum);
    bottleBottom = actors::copyClip("BottleBottom");
    bottleBottom->moveTo(x, y + bottleTop->height, 0);
    bottleBottom->playToFrameAndStop(0, true);
    if (window) window->addGraph(bottleBottom);
    liquid = actors::copyClip("Liquid");
    liquid->moveTo(x, y + maximum - current + 2, 5);
    liquid->playToFrameAndStop(0, true);
    if (window) window->addGraph(liquid);
    unitTicks = ticksPerSecond * expenseTime / maximum;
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
    current = std::clamp(p * maximum / 100, 0, maximum);
    moveLiquid();
}

void ForceScreen::addPercent(int p) {
    current = std::clamp(current + p * maximum / 100, 0, maximum);
    moveLiquid();
}

void ForceScreen::drop() {
    if (current > 0) current -= 1;
    moveLiquid();
}

int ForceScreen::percent() const {
    return maximum > 0 ? current * 100 / maximum : 0;
}
