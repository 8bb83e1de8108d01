#pragma once
// The fire monster: it never dies, plans its way with the field's route search and avoids
// every unfinished hole it has bumped into until that hole closes.

#include <set>

#include "actors/Monster.h"

class UnvulnerableMonster : public Monster {
  public:
    UnvulnerableMonster(int floor, int position, int killThreshold = 100);
    Actor* copy() const override;
    void aimAt(const Actor& original, const std::function<Cell*(const Cell*)>& cellOf) override;
    ~UnvulnerableMonster() override;

    void init(int depth) override;
    const char* name() const override;
    bool isMortal() const override;
    void decide() override;
    void blockedAt(int floor, int position) override;
    void onTileRestored(Cell* tile) override;

    std::set<Cell*> stopSet;  // cells its route searches must not enter
};
