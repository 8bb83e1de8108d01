#pragma once
// Which level set this run plays: the shipped one from Params.dat, or a level pack chosen with
// `--levels` or in the new-game dialog. A pack plays with the shipped parameters, and its saved
// game and score table are kept in the pack's own folder; a pack that does not read leaves the
// shipped set in play and its message for the game window to show.

#include <string>

class GameSpace;
class Recording;
struct LevelPack;

// Chooses the pack in `folder` for the next load; an empty folder chooses the shipped set.
void chooseLevelPack(const std::string& folder);
// The folder of the chosen pack, empty for the shipped set.
const std::string& chosenLevelPack();

// Loads Params.dat into `space` and, when a pack is chosen, the pack's levels in place of the
// shipped ones; the save directory then becomes the pack's folder. A pack that does not read
// is dropped (the shipped set is loaded) and its message kept in levelPackProblem(). Throws
// what GameSpace::load throws for Params.dat itself.
void loadChosenLevels(GameSpace& space);

// The pack being played, or nullptr for the shipped set.
const LevelPack* playedLevelPack();

// The message of a chosen pack that did not read ("mine/02-x.txt, line 7: ..."), for the game
// window to show once; empty when there is none.
std::string& levelPackProblem();

// The save directory of the shipped set, as it was before a pack took its place.
const std::string& shippedSaveDirectory();

// Names the level set in play in a recording made now: the pack's hash and name, or nothing
// for the shipped set.
void stampLevelPack(Recording& recording);
// Why `recording` cannot be played on the level set in play (made on another pack, on a pack
// that has changed since, or on the shipped set while a pack is played); empty when it can.
std::string levelPackMismatch(const Recording& recording);
