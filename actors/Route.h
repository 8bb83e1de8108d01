#pragma once
// A monster's plan: a list of one-cell or one-staircase moves, read from the front.

#include <cstddef>
#include <cstdint>
#include <vector>

class Route {
  public:
    // The moves of a plan.
    enum Move : uint8_t { kNone = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

    // Appends `count` copies of `move`.
    void add(int move, int count);
    // Forgets every move and rewinds the read position.
    void clear();
    // The next move to make (and advances past it), or kNone when the plan is used up.
    int next();
    // Whether a move is still left to make.
    bool hasMore() const;
    // Moves not yet made, in order (for inspection).
    std::vector<uint8_t> remaining() const;

    std::vector<uint8_t> moves;
    size_t readPos = 0;
};
