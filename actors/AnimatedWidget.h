#pragma once
// A widget that plays a short animation after every idle pause.

#include "actors/Widget.h"

class AnimatedWidget : public Widget {
  public:
    AnimatedWidget(int floor, int position);
    void aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) override;

    void init(int depth) override;
    // Counts the idle pause down while nothing plays, then plays the animation once.
    void tick(uint32_t now) override;

    // Reads the length of the idle pause.
    virtual void readRelaxTime();
    // Builds the animation played after each pause.
    virtual void buildAnimation();

    int relaxTicks = 0;      // idle ticks between two animations
    int relaxCountdown = 0;  // idle ticks left until the next one
    Scenario* animation = nullptr;
};
