#pragma once
// The sandwich: restores some strength; a taken one may come back later.

#include "actors/Widget.h"

class Sandwich : public Widget {
  public:
    Sandwich(int floor, int position);
    Actor* copy() const override;

    const char* name() const override;
    void use() override;
    bool comesBack() const override;
};
