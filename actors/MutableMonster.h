#pragma once
// The dwarf: every fall it survives makes it weaker, every ghost it touches stronger, and
// when it dies it leaves a ghost behind. Its colour is its kill threshold.

#include "actors/Monster.h"

class MutableMonster : public Monster {
  public:
    MutableMonster(int floor, int position, int killThreshold);
    Actor* copy() const override;
    ~MutableMonster() override;

    void init(int depth) override;
    const char* name() const override;
    void tick(uint32_t now) override;
    void survivedFall() override;
    void killed() override;
    void gapOnRight() override;
    void gapOnLeft() override;

    // Shows the sprite of the current kill threshold in place of the old one.
    void switchSprite();

    // The sprites of thresholds 1, 2 and 3; the one shown is the actor's clip, its slot here
    // holds it as it was when it was last put away.
    ClipState colourSprites[3];
    int shownColour = 0;  // the slot of the sprite shown

  private:
    // Plans along the field's route search; false when there is no way.
    bool planRoute();
};
