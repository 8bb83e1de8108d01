#pragma once
// Something the hero collects from the cell it lies on: points, strength, a life or a star.

#include "actors/Actor.h"

class Widget : public Actor {
  public:
    Widget(int floor, int position);

    // Lies down on its cell, makes its sprite and reads its worth.
    void init(int depth) override;
    // Widgets lie 23 pixels left of and 35 above their cell's sprite.
    void startPosition(int& x, int& y) override;

    // Makes the sprite from the prototype at startPosition, on the stage.
    virtual void createSprite(int depth);
    // The hero takes it: the widget's own reward, then the points and it leaves the level.
    virtual void use();
    // Name of the library clip the sprite is copied from.
    virtual const char* prototype() const;
    // Whether the level is won only once it has been collected.
    virtual bool mustCollect() const;
    // Whether a collected one is kept to reappear later.
    virtual bool comesBack() const;

  protected:
    // The points, the cell forgets it, and it leaves the level.
    void baseUse();
    // Places the sprite `dx`, `dy` from the cell's sprite.
    void offsetFromCell(int dx, int dy, int& x, int& y) const;
};
