/*
 * Adds a configured percentage of strength when the hero takes the sandwich, and marks it as a
 * widget that may reappear.
 */
#include "actors/Sandwich.h"

#include "actors/ActorSupport.h"

Sandwich::Sandwich(int floor, int position) : Widget(floor, position) {}

const char* Sandwich::name() const {
    return "Sandwich";
}

bool Sandwich::comesBack() const {
    return true;
}

void Sandwich::use() {
    actors::play("useSandwich");
    actors::addStrengthPercent(actors::paramInt("Sandwich:forceAddition"));
    // Stays last, because baseUse may delete this widget.
    baseUse();
}

Actor* Sandwich::copy() const {
    return new Sandwich(*this);
}
