#pragma once
// A container that shows all its children at once (where a clip shows one): composite
// pictures of the game screen and every control. Children keep their own visibility;
// hiding the group hides them all, showing it brings back those that were visible.

#include "engine/OClip.h"

class OGroup : public OClip {
  public:
    OGroup();
    ~OGroup() override;

    // A copy sharing this group's source, with a clone of every child in order.
    OGraph* clone() override;
    // Nests the group; unlike a clip it has no frame to start over from.
    void setParent(OGraph* p) override;
    // Attaches the group and every child to the window.
    void attach(OWindow* w) override;
    // Ticks every child at the group's frame rate (the highest of its child clips').
    void tick(uint32_t now) override;
    // Idle while it holds nothing (its tick then only notes the time).
    bool idle() const override;
    // Draws every visible child in list order, the later over the earlier.
    void draw(GraphRect& r) override;
    void setVisible(bool b) override;
    // Appends a child without touching its visibility.
    void addChild(OGraph* g) override;
};
