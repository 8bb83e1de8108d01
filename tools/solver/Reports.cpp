/*
 * Merges two sources of news about worlds: the reports read from the pipe and the children reaped
 * by waitpid(). Either may come first for a given process, so spoke_ remembers a report awaiting
 * its reaping and unheard_ a reaping awaiting its report; the second event clears the entry.
 */
#include "tools/solver/Reports.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace solver {

bool Reports::next(Report& r, bool& silent) {
    silent = false;
    for (int quiet = 0;;) {
        if (stop_ && *stop_) {
            silent = true;
            return false;
        }
        pollfd pfd{fd_, POLLIN, 0};
        int ready = poll(&pfd, 1, 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            // Quiet for a second: a world reaped now has written all it ever will, so look
            // once more before taking its silence for an end.
            reap();
            ready = poll(&pfd, 1, 0);
            // One silent world is handed out per call, as a failed report with pid 0; others left
            // in unheard_ wait for later calls.
            if (ready == 0 && !unheard_.empty()) {
                const int status = unheard_.begin()->second;
                unheard_.erase(unheard_.begin());
                if (++wordless_ <= 3)
                    std::fprintf(stderr, "solver: a world ended without a report (%s %d)\n",
                                 WIFSIGNALED(status) ? "signal" : "exit status",
                                 WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
                r = Report{};
                r.status = Report::kFailed;
                return true;
            }
            if (ready == 0) {
                if (++quiet >= silenceLimit_) {
                    silent = true;
                    return false;
                }
                continue;
            }
        }
        if (ready < 0) {
            silent = true;
            return false;
        }
        // The end of the pipe, even in the middle of a report, returns false with `silent` still
        // unset.
        if (!readWhole(r)) return false;
        // If the world was already reaped, its report settles the unheard_ entry; otherwise its
        // pid is noted before reap() runs, which would else count it as wordless.
        if (r.pid > 0 && unheard_.erase(r.pid) == 0) spoke_.insert(r.pid);
        reap();
        return true;
    }
}

void Reports::reap() {
    int status = 0;
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;)
        if (!spoke_.erase(pid)) unheard_[pid] = status;
}

bool Reports::readWhole(Report& r) {
    char* p = reinterpret_cast<char*>(&r);
    size_t got = 0;
    while (got < sizeof r) {
        const ssize_t n = ::read(fd_, p + got, sizeof r - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace solver
