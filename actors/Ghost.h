#pragma once
// The ghost a dead dwarf leaves: it floats along its floor at random and gives points and
// strength to the hero who touches it, or strength to a dwarf that absorbs it.

#include "actors/AnimatedWidget.h"

class Ghost : public AnimatedWidget {
  public:
    Ghost(int floor, int position);
    Actor* copy() const override;
    void aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) override;

    // Appears where its dwarf died; it lies on no cell.
    void init(int depth) override;
    void startPosition(int& x, int& y) override;
    // Wanders while idle and is taken when the hero's centre comes within 14 pixels.
    void tick(uint32_t now) override;
    const char* name() const override;
    const char* prototype() const override;
    // The hero touched it: points, strength, and it leaves the level.
    void use() override;
    void buildAnimation() override;

    // A dwarf absorbed it: it leaves the level.
    void takenByDwarf();
    // Picks a random next move: stand, or one cell left or right where passable.
    void wander();

    Scenario* appearance = nullptr;
    Scenario* stepRight = nullptr;
    Scenario* stepLeft = nullptr;
    Scenario* standOnPlace = nullptr;
};
