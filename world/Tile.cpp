/*
 * Moves a breakable floor through its hole stages: strokes gather strength until a stage is
 * complete, a fill takes one back at once, and the stage number picks the clip frame.
 */
#include "world/Tile.h"

#include "actors/Monster.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/WorldSound.h"

Tile::Tile(int floor, int position) : Cell(floor, position) {}

bool Tile::isPassable() const {
    // A hanging monster keeps the tile passable even after a fill has turned the hole back into a
    // crack.
    return holeState == kIntact || holeState == kHoleOpen || hangingMonster != nullptr;
}

bool Tile::canFallThrough() const {
    return holeState == kHoleOpen;
}

const ClipScript* Tile::makeSprite() const {
    return scriptByName("Tile");
}

void Tile::knock(int strengthPercent) {
    // The added 34 lets three strokes finish a stage even at strength 0 (34, 68, 102); from 66 up,
    // one does.
    strokeTotal += strengthPercent + 34;
    if (strokeTotal < 100) {
        if (holeState != kHoleOpen) worldSound("knock");
        return;
    }
    // A completed stage drops whatever strength went beyond it.
    strokeTotal = 0;
    // The open hole is the last stage, so the increment below must not be reached.
    if (holeState == kHoleOpen) return;
    worldSound(holeState == kSecondCrack ? "knockBreak" : "knockCrack");
    holeState = static_cast<uint8_t>(holeState + 1);
    selectFrame(holeState);
}

void Tile::fill(int strengthPercent) {
    worldSound("repair");
    if (holeState == kFirstCrack) {
        holeState = kIntact;
        selectFrame(0);
        if (GameField* level = fieldInPlay()) level->tileRestored(this);
    } else if (holeState > kFirstCrack) {
        holeState = static_cast<uint8_t>(holeState - 1);
        selectFrame(holeState);
    }
    if (hangingMonster) hangingMonster->filledWhileHanging(strengthPercent);
}

void Tile::undoHole() {
    holeState = kIntact;
    selectFrame(0);
    if (GameField* level = fieldInPlay()) level->tileRestored(this);
}

void Tile::openHole() {
    holeState = kHoleOpen;
    selectFrame(3);
}

Cell* Tile::copy() const {
    return new Tile(*this);
}
