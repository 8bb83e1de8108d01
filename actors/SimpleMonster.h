#pragma once
// The plain monster: a green, yellow or red blob by the floors a fall must span to kill it.

#include "actors/Monster.h"

class SimpleMonster : public Monster {
  public:
    SimpleMonster(int floor, int position, int killThreshold);
    Actor* copy() const override;

    void init(int depth) override;
    const char* name() const override;
};
