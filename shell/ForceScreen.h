#pragma once
// The strength meter: a bottle whose liquid sinks as the hero tires. It holds the strength
// value that digging, filling and the widgets read and change.

class OClip;
class OWindow;

class ForceScreen {
  public:
    // A bottle at (x, y) on `window`, `initialPercent` full, that empties in about
    // `expenseTime` seconds at the game's tick rate.
    ForceScreen(OWindow* window, int initialPercent, int expenseTime, int x, int y);
    // A bottle for `ticksPerSecond` game ticks per second.
    ForceScreen(OWindow* window, int initialPercent, int expenseTime, int x, int y,
                int ticksPerSecond);
    // Releases the three sprites.
    ~ForceScreen();

    ForceScreen(const ForceScreen&) = delete;
    ForceScreen& operator=(const ForceScreen&) = delete;

    // Fills the bottle to p per cent of the maximum.
    void setPercent(int p);
    // Adds p per cent of the maximum, never above it.
    void addPercent(int p);
    // Loses one unit unless empty.
    void drop();
    // The strength as a whole percentage of the maximum, 0 to 100.
    int percent() const;

    int x = 0, y = 0;   // top-left of the bottle
    int maximum = 0;    // full strength in units, one unit one pixel of liquid
    int current = 0;    // 0 to maximum
    int unitTicks = 0;  // game ticks per unit lost
    OClip* bottleTop = nullptr;
    OClip* bottleBottom = nullptr;
    OClip* liquid = nullptr;
    int expenseTime = 0;  // seconds for a full bottle to empty

  private:
    void moveLiquid();
};
