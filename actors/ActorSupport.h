#pragma once
// What the actors need from the world around them, in one place: the running level, the
// clip library, sound by name, the parameters and the services of the world (GameServices).

#include <string>

#include "world/ClipState.h"

class Cell;
class GameField;

namespace actors {

// The level being played, or nullptr.
GameField* field();
// The cell of the running level at (floor, position), or nullptr off the floor.
Cell* cellAt(int floor, int position);
// Number of floors of the running level (1 when there is none).
int floorCount();
// Base of the depth band an actor on `floor` is drawn in, upper floors nearer the front.
int floorDepth(int floor);
// A new copy of the library clip `name`, not yet on the stage (a frame's dispose command only
// empties it); throws GameFieldException when the library lacks it.
ClipState copyClip(const char* name);
// Puts a sprite on the stage when there is a game window to show it (else it stands still).
void attachSprite(ClipState& sprite);
// Takes a sprite off the stage.
void detachSprite(ClipState& sprite);

// Plays a sound by name.
void play(const std::string& sound);
// The world's game ticks per second.
int ticksPerSecond();
// An integer parameter of the global store.
int paramInt(const std::string& path);
// A parameter that is one integer or one per skill level.
int skillParam(const std::string& path);
// The skill level of the game being played.
int skill();
// The sprite position of the cell at (floor, position), drawn or not.
void cellSpritePosition(int floor, int position, int& x, int& y);
// The world's services; without any installed nothing changes, the lives stand at 3 and the
// strength at 100 per cent.
void addScore(int points);
void lifeLost();
int lives();
void setLives(int n);
int strengthPercent();
void addStrengthPercent(int p);
// Whether the player holds down now what asks for the hero's intent (a TickCommand::Intent).
bool intentHeld(uint8_t intent);

}  // namespace actors
