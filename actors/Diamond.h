#pragma once
// The star: every one of a level must be collected to win it.

#include "actors/Widget.h"

class Diamond : public Widget {
  public:
    Diamond(int floor, int position);
    Actor* copy() const override;

    const char* name() const override;
    void use() override;
    bool mustCollect() const override;
};
