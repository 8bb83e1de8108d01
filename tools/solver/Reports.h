#pragma once
// The reports of one search's worlds, as the search reads them off its pipe. Every world ends
// up a child of the search (it is their reaper), so a world that ends without a word (killed,
// or a program that never started) is seen when it is reaped, and counts as a failed world
// once the pipe holds nothing more from it: a round does not wait for a report that cannot
// come. Reaping as the reports come in also keeps the ended worlds from using up the system's
// process numbers.

#include <signal.h>
#include <sys/types.h>

#include <map>
#include <set>

#include "tools/solver/SearchLink.h"

namespace solver {

class Reports {
  public:
    // `fd` is the read end of the pipe; nothing heard for `silenceLimit` seconds, or `stop`
    // set, ends the reading.
    Reports(int fd, int silenceLimit, const volatile sig_atomic_t* stop)
        : fd_(fd), silenceLimit_(silenceLimit), stop_(stop) {}

    // The next report (for a world that ended without one, a failed report with no process);
    // false at the end of the pipe, or with `silent` set after the silence limit or a stop.
    bool next(Report& r, bool& silent);

    // Takes every ended child off the system's table and notes those that never reported.
    void reap();

  private:
    bool readWhole(Report& r);

    int fd_;
    int silenceLimit_;
    const volatile sig_atomic_t* stop_;
    std::set<pid_t> spoke_;         // worlds alive that have reported
    std::map<pid_t, int> unheard_;  // worlds ended whose report has not been read, and how
    int wordless_ = 0;
};

}  // namespace solver
