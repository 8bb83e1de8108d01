#pragma once
// A level pack: a folder of level files written like the shipped ones (one level per file, its
// Novice, Expert and Master fields in that order, the levels in the order of the file names),
// with an optional title in a file "title" beside them. The player's packs live in the folder
// "levels" of the save directory; a pack keeps its own saved game and score table in its
// folder, so the shipped set's state.dat and table.dat are never touched by it.

#include <string>
#include <string_view>
#include <vector>

class GameSpace;

struct LevelPack {
    std::string folder;              // the pack's folder as found, without a trailing '/'
    std::string title;               // the first line of "title", else the folder's name
    std::vector<std::string> files;  // the level files (*.txt), full paths, in name order
    std::string levelText;           // the files joined: the pack's level section
    std::string hash;                // 16 hex digits naming exactly these levels (levelTextHash)
};

// The name of the file that holds a pack's title.
inline constexpr const char* kLevelPackTitleFile = "title";
// The largest level file a pack may hold; a real one is a kilobyte or two.
inline constexpr size_t kMaxLevelFileBytes = size_t(256) << 10;
// The most levels one pack may hold.
inline constexpr size_t kMaxPackLevels = 999;

// Reads and checks the pack in `folder`: every level file must hold exactly three fields that
// parse and build as the game's level reader parses and builds them, with only "//" comments
// between them. Throws GameFieldException with the file, its line and the level reader's own
// message ("levels/02-x.txt, line 7: Line 7 - Too short line") for the first fault; a missing
// folder or a folder without level files is refused the same way. The global parameter store
// must hold the game's parameters (the fields are built once to check them). The level
// reader's line counter is left as it was.
LevelPack readLevelPack(const std::string& folder);

// A hash of a pack's level text: FNV-1a over its bytes, as 16 lower-case hex digits.
std::string levelTextHash(std::string_view levelText);

// The parameter part of a parameters file's text: everything up to and including the
// character that ends its closing "}", where the level section begins. Throws the parameter
// store's message when the text does not read.
std::string parameterPart(const std::string& parametersText);

// Loads the game's parameters from the text of Params.dat and the levels of `pack` in place of
// the shipped ones into `space` (GameSpace::loadText over the joined text).
void loadLevelPack(GameSpace& space, const std::string& parametersText, const LevelPack& pack);

// The folder of the player's packs: "levels" in the save directory (beside the program in a
// build tree, $XDG_DATA_HOME/grubler otherwise); empty when the game has nowhere to save.
std::string levelPacksFolder(const std::string& saveDirectory);

// The packs found in `packsFolder`: its sub-folders holding at least one level file, in name
// order. Nothing is checked beyond that; a pack is read when it is chosen.
std::vector<std::string> findLevelPacks(const std::string& packsFolder);

// The title of the pack in `folder`, read without reading its levels: the first line of its
// "title" file, else the folder's name.
std::string levelPackTitle(const std::string& folder);

// Where `--levels NAME` or `--edit NAME` points: NAME itself when it is a folder or holds a
// '/', else NAME inside `packsFolder`.
std::string levelPackPath(const std::string& name, const std::string& packsFolder);
