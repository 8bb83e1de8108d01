#pragma once
// How the sprites of a level stack up (a larger depth is farther back). Every floor has a band
// of depths of its own, the upper floors nearer the front, so that what stands on a floor
// hides the floor below it. Within a floor's band the actors stand in front of the widgets,
// the widgets in front of a pole hanging down to the floor, the pole in front of the cells.

namespace depths {

// How many depths one floor's band spans.
constexpr int kFloorBand = 200;
// The base of the band of `floor` on a level of `floors` floors (an actor on a pole or in a
// hole is drawn at the base itself).
constexpr int floorBase(int floors, int floor) {
    return kFloorBand * (floors - floor);
}

// Offsets from a floor's base.
constexpr int kPoleMark = -5;    // the marks of the poles at the hero's cell, before all else
constexpr int kActorStart = -1;  // the hero and a monster standing on the floor
constexpr int kWidget = 40;      // a widget lying on the floor
constexpr int kStaircase = 45;   // a pole hanging down to the floor from the one above
constexpr int kCells = 50;       // the first cell; each one nearer the floor's start one farther

}  // namespace depths
