#pragma once
// Change records: how a sprite tells its window which part of the screen it
// takes away or now covers. The window collects them between frames and turns
// them into the dirty rectangles of the next frame.

#include <cstdint>

#include "engine/GraphRef.h"

class OGraph;

// A rectangle in logical window coordinates (left and top inclusive, right and
// bottom exclusive once rounded to pixels).
struct GraphRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const GraphRect&) const = default;
};

// One change of one object's appearance, reported through the top-level object
// attached to the window. `removal` 1 takes the object away from the rectangle,
// 0 shows it there.
struct OGraphNotify {
    GraphRef<OGraph> topObject;
    int32_t order = 0;
    GraphRef<OGraph> object;
    double left = 0, top = 0, right = 0, bottom = 0;
    double depth = 0;
    uint8_t removal = 0;

    GraphRect rect() const { return {left, top, right, bottom}; }
};
