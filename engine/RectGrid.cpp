#include "engine/RectGrid.h"

#include <algorithm>

void RectGrid::reset(int width, int height) {
    const int side = 1 << shift;
    cols = std::max(1, (width + side - 1) / side);
    rows = std::max(1, (height + side - 1) / side);
    cells.assign(size_t(cols) * size_t(rows), {});
    used.clear();
    listed = 0;
}

void RectGrid::clear() {
    for (uint32_t c : used) cells[c].clear();
    used.clear();
    listed = 0;
}

// Arithmetic shifts: negative coordinates fall into column or row 0, and everything
// beyond the area into the last one.
int RectGrid::column(int x) const {
    return std::clamp(x >> shift, 0, cols - 1);
}

int RectGrid::row(int y) const {
    return std::clamp(y >> shift, 0, rows - 1);
}

void RectGrid::add(const std::vector<platform::Rect>& rects, uint32_t index) {
    listed = index + 1;
    const platform::Rect& r = rects[index];
    if (r.empty()) return;
    for (int y = row(r.top), y1 = row(r.bottom - 1); y <= y1; ++y)
        for (int x = column(r.left), x1 = column(r.right - 1); x <= x1; ++x) {
            const uint32_t c = uint32_t(y * cols + x);
            if (cells[c].empty()) used.push_back(c);
            cells[c].push_back(index);
        }
}

void RectGrid::overlapping(const platform::Rect& q, const std::vector<platform::Rect>& rects,
                           std::vector<uint32_t>& out) const {
    out.clear();
    if (q.empty() || listed == 0) return;
    bool rising = true;
    for (int y = row(q.top), y1 = row(q.bottom - 1); y <= y1; ++y)
        for (int x = column(q.left), x1 = column(q.right - 1); x <= x1; ++x)
            for (uint32_t i : cells[size_t(y * cols + x)]) {
                const platform::Rect& e = rects[i];
                if (e.left >= q.right || q.left >= e.right || e.top >= q.bottom ||
                    q.top >= e.bottom)
                    continue;
                // A rectangle listed in several of these cells is reported from one:
                // the cell holding the top left corner of what the two share.
                if (column(std::max(e.left, q.left)) != x || row(std::max(e.top, q.top)) != y)
                    continue;
                if (!out.empty() && i < out.back()) rising = false;
                out.push_back(i);
            }
    if (!rising) std::sort(out.begin(), out.end());
}
