/*
 * Keeps a meter in whole units and drains it by a countdown of ticks. Percentages become units on
 * the way in and whole percentages again in percent().
 */
#include "world/Strength.h"

#include <algorithm>
#include <climits>

namespace {

// p per cent of the maximum, kept to 0 … maximum; computed wide so no percentage overflows.
int unitsOf(int p, int maximum) {
    return static_cast<int>(std::clamp(1LL * p * maximum / 100, 0LL, 1LL * maximum));
}

}  // namespace

Strength::Strength(int maximum_, int initialPercent, int expenseSeconds, int ticksPerSecond)
    : maximum(maximum_ < 1 ? 1 : maximum_) {
    current = unitsOf(initialPercent, maximum);
    // 100 units over 120 seconds at 50 ticks a second give 60 ticks a unit.
    unitTicks = static_cast<int>(std::clamp(1LL * ticksPerSecond * expenseSeconds / maximum, 0LL,
                                            static_cast<long long>(INT_MAX)));
    countdown = unitTicks;
}

void Strength::setPercent(int p) {
    current = unitsOf(p, maximum);
}

void Strength::addPercent(int p) {
    current = static_cast<int>(std::clamp(current + 1LL * p * maximum / 100, 0LL, 1LL * maximum));
}

void Strength::drop() {
    if (current > 0) current -= 1;
}

void Strength::tick() {
    // Testing before counting down makes a count of 60 lose its unit on the 60th tick.
    if (countdown == 1) {
        countdown = unitTicks;
        drop();
    } else {
        --countdown;
    }
}

int Strength::percent() const {
    return maximum > 0 ? current * 100 / maximum : 0;
}
