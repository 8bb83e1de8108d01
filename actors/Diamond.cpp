/*
 * Defines a widget that must be collected and may add strength when used.
 */
#include "actors/Diamond.h"

#include "actors/ActorSupport.h"

Diamond::Diamond(int floor, int position) : Widget(floor, position) {}

const char* Diamond::name() const {
    return "Diamond";
}

bool Diamond::mustCollect() const {
    return true;
}

void Diamond::use() {
    actors::play("useDiamond");
    const int bonus = actors::paramInt("Diamond:forceAddition");
    // A bonus of zero or less leaves the strength as it is.
    if (bonus > 0) actors::addStrengthPercent(bonus);
    baseUse();
}

Actor* Diamond::copy() const {
    return new Diamond(*this);
}
