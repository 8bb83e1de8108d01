#pragma once
// One position of a floor: empty, a breakable tile, an unbreakable tile, or one end of a
// staircase. A cell answers what movement asks about its place, holds what hangs in or lies
// on it, and owns its sprite.

#include <cstdint>

#include "world/ClipState.h"

struct ClipScript;
class Monster;
class Widget;

class Cell {
  public:
    // A cell at (floor, position); floor 0 is the bottom floor, position 0 the left end.
    Cell(int floor, int position);
    virtual ~Cell();

    Cell& operator=(const Cell&) = delete;

    // A copy of the cell as it stands (its sprite, its hole); its links to monsters, widgets
    // and the other end of a staircase still point at the original's until the field that
    // copies it re-aims them. The caller owns it.
    virtual Cell* copy() const;

    // Whether the hero and the monsters may move into or across this position.
    virtual bool isPassable() const;
    // Whether a staircase leads up from here (its foot).
    virtual bool hasUpStaircase() const;
    // Whether a staircase leads down from here (its top).
    virtual bool hasDownStaircase() const;
    // The floor at the other end of this cell's staircase, -1 without one.
    virtual int otherEndFloor() const;
    // Whether an actor standing here drops to a lower floor.
    virtual bool canFallThrough() const;
    // The script of the library clip the cell is drawn with, or nullptr for none.
    virtual const ClipScript* makeSprite() const;
    // Shows the cell: a copy of its clip at (x, y) with depth z on the stage.
    virtual void placeSprite(int x, int y, int z);
    // One dig stroke of the given strength (0 to 100 per cent).
    virtual void knock(int strengthPercent);
    // One fill stroke of the given strength (0 to 100 per cent).
    virtual void fill(int strengthPercent);
    // Closes the hole at once (a monster climbed out of it).
    virtual void undoHole();
    // The cell at the other end of this cell's staircase, nullptr without one.
    virtual Cell* partnerCell() const;
    // The sprite of the staircase that rises from this cell, nullptr for every other cell.
    virtual ClipState* staircaseSprite();

    int floor = 0;
    int position = 0;
    ClipState sprite;                   // the cell's own copy of its clip, once shown
    Monster* hangingMonster = nullptr;  // the monster hanging in this cell's hole
    Widget* widgetHere = nullptr;       // the widget lying on this cell
    int32_t searchStamp = 0;            // visited mark of the route search

  protected:
    Cell(const Cell&) = default;
    // Shows frame n of the sprite at once, if the cell has one.
    void selectFrame(int n);
    // Puts a sprite of the cell on the stage, when there is a game window to show it.
    static void attachToGameWindow(ClipState& sprite);
};
