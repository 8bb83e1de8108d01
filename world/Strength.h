#pragma once
// The hero's strength: a measure of whole units (one pixel of the bottle's liquid each) that
// runs down by one unit every few ticks while a level is played. Digging and filling are as
// strong as it is; some widgets give some back.

#include <cstdint>

class Strength {
  public:
    // Full, of one unit: what the game has before its strength meter is made.
    Strength() = default;
    // `maximum` units (at least 1), `initialPercent` full, running dry in `expenseSeconds`
    // at `ticksPerSecond` ticks a second; the countdown to the first unit lost starts full.
    Strength(int maximum, int initialPercent, int expenseSeconds, int ticksPerSecond);

    // Fills it to p per cent of the maximum.
    void setPercent(int p);
    // Adds p per cent of the maximum, never above it.
    void addPercent(int p);
    // Loses one unit unless empty.
    void drop();
    // One tick of a level being played: a unit is lost when the countdown runs out.
    void tick();
    // The countdown to the next unit lost starts again from the full count.
    void restartCountdown() { countdown = unitTicks; }
    // The strength as a whole percentage of the maximum, 0 to 100.
    int percent() const;

    bool operator==(const Strength&) const = default;

    int32_t maximum = 1;    // full strength in units
    int32_t current = 1;    // 0 to maximum
    int32_t unitTicks = 0;  // game ticks per unit lost
    int32_t countdown = 0;  // ticks left until the next unit is lost
};
