#pragma once
// The coffee cup: steams now and then, restores strength; a taken one may come back later.

#include "actors/AnimatedWidget.h"

class Cup : public AnimatedWidget {
  public:
    Cup(int floor, int position);
    Actor* copy() const override;

    const char* name() const override;
    void startPosition(int& x, int& y) override;
    void use() override;
    bool comesBack() const override;
    void readRelaxTime() override;
    void buildAnimation() override;
};
