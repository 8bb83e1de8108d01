#pragma once
// The recording of a world the search keeps: a won game closed a little after its win, a
// world of the beam handed on to be played back to where it stands, and the last check of a
// win before it is kept: the game played once more by the real game from its first tick.

#include <string>
#include <vector>

#include "data/Recording.h"

namespace solver {

// Closes the recording of a level won at `wonAtTick`: the window stays open for a second
// (`ticksPerSecond` ticks) and a little more, so that a replay sees the level end.
void closeWin(Recording& game, int wonAtTick, int ticksPerSecond);
// Closes the recording of a world handed on at `ticks`: never closed, and the expect line
// carries where it stood, its holes and its closest approach (read back by readHandOn()),
// with `remarks` saying where everything was.
void closeHandOn(Recording& game, int ticks, int holes, int closest,
                 std::vector<std::string> remarks);
// Where a handed-on world stood: its tick, holes and closest approach.
struct HandOn {
    int ticks = 0;
    int holes = 0;
    int closest = 0;
};
HandOn readHandOn(const Recording& game);

// Plays the recording at `path` as the game would, on a desktop without a display; when it
// wins, writes it back with the outcome it reached as its expect line and returns true, else
// false with `why`.
bool confirmWin(const std::string& path, std::string& why);

}  // namespace solver
