#pragma once
// How the search has its worlds run: the driver makes the field's first world, runs every
// move of the worlds the search keeps to the next decision point (or a win, or a failure),
// and hands back what each world reported. It keeps the worlds that wait for an order; the
// search names them by their reports and never touches a world itself.

#include <string>
#include <vector>

#include "tools/solver/Report.h"

namespace solver {

class WorldDriver {
  public:
    virtual ~WorldDriver() = default;

    // What came back from one round of worlds.
    struct Round {
        std::vector<Report> reports;  // in no particular order
        bool silent = false;          // the round was cut short (see why)
        bool gone = false;            // fewer reports came than worlds were run
        std::string why;              // why the round was cut short
    };

    // Makes the field's first world and runs it to its first decision point; its report comes
    // with the next gather(). False, with `why`, when it cannot be made.
    virtual bool start(std::string& why) = 0;
    // Runs every move of the world of `report` (a decision), as world `rank` of the beam.
    virtual void expand(const Report& report, int rank) = 0;
    // Waits for the `expected` reports of the worlds run since the last gather.
    virtual Round gather(int expected) = 0;
    // The world of `report` is not wanted any more.
    virtual void drop(const Report& report) = 0;
    // Writes the recording of the world of `report` to `path` (a win, or the best world of a
    // field not won), and drops it.
    virtual void write(const Report& report, const std::string& path) = 0;
    // Called with the worlds kept after round `round`, before they are expanded: a driver
    // may move them into fresh worlds that stand where they stood (with fresh reports, in
    // the same order). False, with `why`, when that failed; `kept` then holds the worlds
    // still waiting.
    virtual bool renew(int round, std::vector<Report>& kept, std::string& why) {
        (void)round;
        (void)kept;
        (void)why;
        return true;
    }
    // Waits for the recordings to be written, ends every world left and cleans up.
    virtual void finish() = 0;
};

}  // namespace solver
