#pragma once
// A tiny world for tests, benchmarks and fuzz targets: a small parameter text with quick
// actions for the hero, the monster kinds and the widgets, tiny clips for every name of the
// clip library written to a data directory of the caller's own, and a hero pressing keys at
// random on a running level. Nothing here depends on a test framework.

#include <filesystem>
#include <string>

#include "world/GameServices.h"

class GameField;
class Grubler;
class OWindow;

namespace tinyworld {

// The game window as a tiny world sees it: it keeps nothing but the lives (two, below three,
// so a heart placed in a level stays) and the window that shows the sprites, if any; the hero
// is weak, so collected widgets come back.
class QuietServices : public GameServices {
  public:
    void addScore(int) override {}
    void scheduleCommand(int, int) override {}
    void lifeLost() override {}
    bool shown() const override { return window != nullptr; }
    int skill() const override { return 0; }
    int lives() const override { return livesLeft; }
    void setLives(int n) override { livesLeft = n > 3 ? 3 : n; }
    int strengthPercent() const override { return 40; }
    void addStrengthPercent(int) override {}
    // The window's clock, which sprites put on it start from (0 without a window).
    uint32_t clipClock() const override;

    OWindow* window = nullptr;
    int livesLeft = 2;
};

// How long the actors of a tiny world take over their actions, in game ticks at 50 ticks
// per second (and the widget timings of the parameters).
struct Pace {
    int widgetAppearTime;  // Game:widgetAppearTime
    int step;              // steps, digs, fills, falls, deaths and the frames of a widget
    int turn;              // turns, and a monster's step up or down a staircase
    int heroClimb;         // the hero's step up a staircase and his standing up after a fall
    int monsterStandUp;    // a monster climbing out of a hole
    int hang;              // a monster hanging in a hole
    int cupRelax;          // Cup:relaxTime
    int heartRelax;        // Heart:relaxTime
};

// Slow enough that a story can watch every stage of an action.
inline constexpr Pace kStoryPace{2, 10, 4, 6, 6, 10, 200, 100};
// Quick, so that a few hundred ticks of a fuzzed level see a lot.
inline constexpr Pace kQuickPace{1, 4, 2, 2, 4, 10, 20, 20};

// The parameter text every actor reads, at 50 ticks per second and with no sounds; `extra`
// goes inside the outer braces after the defaults and, defined later, wins over them.
std::string parameterText(const Pace& pace, const std::string& extra = "");

// How large the actors and widgets of the pose clips are: as large as the game's own
// sprites, or 4x4 dots. Tiles and staircases keep their sizes either way, since they place
// the cells of a level.
enum class Figures { Full, Dots };

// Writes CLP/<name>.clp into `dataDir` for every name of the clip library: one bitmap per
// frame and as many frames as the actors' poses select. False with `error` on a failed write.
bool writePoseClips(const std::filesystem::path& dataDir, Figures figures, std::string& error);

// Writes the pose clips into a scratch directory "<scratchName>-<process id>" of the system's
// temporary directory, loads the whole clip library from it and removes it again; the data
// directory is left pointing there. False with `error` when a clip cannot be written.
bool loadPoseClips(const std::string& scratchName, Figures figures, std::string& error);

// Writes CLP/<name>.clp into `dataDir` for every name of the clip library except `skip`: one
// block of a colour of its own (28x18 for the tiles, 24x48 for the rest) shown for
// `frameCount` frames, enough for any pose. False on a failed write.
bool writeBlockClips(const std::filesystem::path& dataDir, const std::string& skip = "",
                     int frameCount = 64);

// Writes the block clips into a scratch directory "<scratchName>-<process id>", loads the whole
// clip library from it and removes it again; the data directory is left empty. False when a
// clip cannot be written.
bool loadBlockClips(const std::string& scratchName);

// Presses or releases one of the hero's controls as the game window does on a key:
// 0..11 are right, left, dig, fill, up and down, each pressed and then released; any other
// key is the release of down.
void pressKey(Grubler& hero, int key);

// Plays the started field for `ticks` game ticks, the hero first, then the level: every
// `keyEvery` ticks the hero gets a key drawn at random, the same keys for the same level
// number. Stops early once the field is no longer the current one.
void playWithRandomKeys(GameField& field, int ticks, int keyEvery);

}  // namespace tinyworld
