#pragma once
// The heart: beats now and then and gives a life, but only to a player short of three.

#include "actors/AnimatedWidget.h"

class Heart : public AnimatedWidget {
  public:
    Heart(int floor, int position);
    Actor* copy() const override;

    const char* name() const override;
    void startPosition(int& x, int& y) override;
    void use() override;
    void readRelaxTime() override;
    void buildAnimation() override;
};
