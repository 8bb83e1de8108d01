/*
 * Sets how a recording ends, for a won game or for a world handed on, and confirms a win by a
 * replay before writing its outcome into the file.
 */
#include "tools/solver/WinRecording.h"

#include <utility>

#include "shell/HeadlessReplay.h"

namespace solver {

namespace {

const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

// A tick no game reaches: the window of a handed-on world is never closed.
constexpr int kNeverClosed = 99999999;

}  // namespace

void closeWin(Recording& game, int wonAtTick, int ticksPerSecond) {
    // A win at tick 1000 with 20 ticks a second closes at 1045.
    game.closeTick = wonAtTick + ticksPerSecond + 25;
    const int skill = game.skill >= 0 && game.skill < 3 ? game.skill : 0;
    game.remarks = {"Level " + std::to_string(game.level) + " (" + kSkillNames[skill] +
                    ") won, as found by tools/solver; `make solutions` makes it again."};
}

void closeHandOn(Recording& game, int ticks, int holes, int closest,
                 std::vector<std::string> remarks) {
    game.closeTick = kNeverClosed;
    game.hasExpect = true;
    // The outcome's fields are borrowed: ticks go in as level, holes as score and closest as
    // lives, the order readHandOn() relies on.
    game.expect = {ticks, holes, closest, false};
    game.remarks = std::move(remarks);
}

HandOn readHandOn(const Recording& game) {
    return {game.expect.level, game.expect.score, game.expect.lives};
}

bool confirmWin(const std::string& path, std::string& why) {
    Recording found;
    if (!found.read(path, why)) return false;
    // The file is rewritten only after a won replay; a failure before that leaves it as it was.
    const HeadlessReplayResult replay = playRecordingHeadless(found);
    if (!replay.ran || !replay.outcome.won) {
        why = std::string("the recording does not win: ") +
              (replay.ran ? "the level is not won" : replay.error);
        return false;
    }
    found.hasExpect = true;
    found.expectsWin = true;
    found.expect = replay.outcome;
    return found.write(path, why);
}

}  // namespace solver
