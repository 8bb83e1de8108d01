/*
 * Describes a position with no floor: it can be entered and fallen through, and ignores knocks.
 */
#include "world/EmptyCell.h"

EmptyCell::EmptyCell(int floor, int position) : Cell(floor, position) {}

bool EmptyCell::isPassable() const {
    return true;
}

bool EmptyCell::canFallThrough() const {
    return true;
}

void EmptyCell::knock(int) {}

Cell* EmptyCell::copy() const {
    return new EmptyCell(*this);
}
