#pragma once
// Breakable floor: the hero digs a hole in it with a few strokes (two cracks, then the open
// hole) and fills it again; a monster that walks onto an open hole drops into it.

#include <cstdint>

#include "world/Cell.h"

class Tile : public Cell {
  public:
    Tile(int floor, int position);
    Cell* copy() const override;

    // An intact tile or an open hole lets actors pass; a cracked one is a barrier.
    bool isPassable() const override;
    bool canFallThrough() const override;
    const ClipScript* makeSprite() const override;
    // Accumulates stroke strength; each 100 reached advances the hole one stage.
    void knock(int strengthPercent) override;
    // Lowers the hole one stage and tells a monster hanging in it.
    void fill(int strengthPercent) override;
    void undoHole() override;
    // Opens the hole at once, silently (a monster stepping on a second crack).
    void openHole();

    // The stages of a hole, in the order the strokes take it; each is also the frame of the
    // tile's clip that shows it.
    enum HoleState : uint8_t {
        kIntact = 0,
        kFirstCrack = 1,
        kSecondCrack = 2,
        kHoleOpen = 3,  // a monster that walks onto it drops in
    };

    uint8_t holeState = kIntact;  // a HoleState; a stroke or a fill moves it by one stage
    int32_t strokeTotal = 0;      // knock strength gathered towards the next stage
};
