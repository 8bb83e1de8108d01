#include "actors/Widget.h"

#include "actors/ActorSupport.h"
#include "actors/Scenario.h"
#include "world/Cell.h"
#include "world/GameField.h"

Widget::Widget(int floor, int position) : Actor(floor, position) {}

void Widget::init(int depth) {
    if (Cell* cell = actors::cellAt(floor, position)) cell->widgetHere = this;
    createSprite(depth);
    readCost();
}

void Widget::offsetFromCell(int dx, int dy, int& x, int& y) const {
    actors::cellSpritePosition(floor, position, x, y);
    x += dx;
    y += dy;
}

void Widget::startPosition(int& x, int& y) {
    offsetFromCell(-23, -35, x, y);
}

void Widget::createSprite(int depth) {
    // A widget coming back from the reserve is shown again with a fresh sprite; whatever it
    // was playing when it was taken is dropped with the old one.
    if (clip.exists()) abortScenarios();
    clip = actors::copyClip(prototype());
    int x = 0, y = 0;
    startPosition(x, y);
    clip.moveTo(x, y, depth);
    clip.playToFrameAndStop(0, true);
    actors::attachSprite(clip);
    refreshCentre();
}

const char* Widget::prototype() const {
    return name();
}

bool Widget::mustCollect() const {
    return false;
}

bool Widget::comesBack() const {
    return false;
}

void Widget::use() {
    baseUse();
}

void Widget::baseUse() {
    actors::addScore(cost);
    Cell* cell = actors::cellAt(floor, position);
    if (cell && cell->widgetHere == this) cell->widgetHere = nullptr;
    actors::field()->removeWidget(this);  // may delete this widget
}
