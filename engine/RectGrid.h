#pragma once
// A coarse grid of square cells over a window that lists, for each cell, the numbered
// rectangles touching it. Overlap searches then look only at the rectangles near the
// one in question instead of at every rectangle of the frame, which keeps a frame of
// many small changes linear in their number.

#include <cstdint>
#include <vector>

#include "engine/platform/Platform.h"

class RectGrid {
  public:
    // Cells of 2^cellShift pixels a side.
    explicit RectGrid(int cellShift) : shift(cellShift) { reset(0, 0); }

    // Covers a width x height area and forgets every rectangle. Rectangles reaching
    // beyond the area are listed in its edge cells, so nothing is ever missed.
    void reset(int width, int height);
    // Forgets every rectangle (the area stays).
    void clear();
    // Lists rects[index], the next of `rects` to be listed (they are listed in order).
    void add(const std::vector<platform::Rect>& rects, uint32_t index);
    // How many rectangles are listed.
    uint32_t count() const { return listed; }
    // The numbers of the listed rectangles of `rects` that overlap `q` (share a pixel
    // with it), each once and in rising order.
    void overlapping(const platform::Rect& q, const std::vector<platform::Rect>& rects,
                     std::vector<uint32_t>& out) const;

  private:
    struct Span {
        int c0, r0, c1, r1;  // first and last column and row, inclusive
    };
    int column(int x) const;
    int row(int y) const;

    int shift;
    int cols = 1, rows = 1;
    std::vector<std::vector<uint32_t>> cells;
    std::vector<uint32_t> used;  // cells holding anything, to clear only those
    uint32_t listed = 0;
};
