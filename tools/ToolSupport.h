#pragma once
// What the command-line tools that play the game headless share: the skills' names, finding
// the build's data, and running jobs in child processes of their own, a few at a time, each
// sending its result back through a pipe (a world of the game is process-wide, so one job
// cannot share a process with another).

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/DataPath.h"

namespace tools {

// The skills by number, as the tools print them.
inline const char* const kSkillNames[3] = {"Novice", "Expert", "Master"};

// Where a tool of the build finds the game's data: `given` when it is not empty, else the
// build tree that holds the tool (the tools live in build/tools, the data in build).
inline void chooseDataDirectory(const std::string& given) {
    namespace fs = std::filesystem;
    if (!given.empty()) {
        setDataDirectory(given);
        return;
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    for (const fs::path& dir : {self.parent_path().parent_path(), self.parent_path()})
        if (fs::exists(dir / "Params.dat")) {
            setDataDirectory(dir.string() + "/");
            return;
        }
}

// Runs work(i) for every i below `count` in a child process, at most `jobs` at once. Each
// child hands its Result (plain bytes) back; done(i, result, ok) is called in this process as
// each ends, in the order they end, with ok false when the child ended without a result.
// False when no child process could be made.
template <class Result, class Work, class Done>
bool runInChildren(size_t count, int jobs, Work work, Done done) {
    static_assert(std::is_trivially_copyable_v<Result>, "a result crosses a pipe as bytes");
    std::map<pid_t, std::pair<size_t, int>> running;  // pid -> (job, pipe)
    size_t next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) return false;
            std::fflush(stdout);
            const pid_t parent = getpid();
            const pid_t pid = fork();
            if (pid == 0) {
                // A job ends with the program that runs it, even when that one is killed.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (getppid() != parent) _exit(1);
                close(fds[0]);
                const Result r = work(next);
                ssize_t ignored = ::write(fds[1], &r, sizeof r);
                (void)ignored;
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                return false;
            }
            running[pid] = {next++, fds[0]};
        }
        const pid_t ended = waitpid(-1, nullptr, 0);
        auto it = running.find(ended);
        if (it == running.end()) continue;
        Result r{};
        const bool ok = ::read(it->second.second, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        close(it->second.second);
        const size_t job = it->second.first;
        running.erase(it);
        done(job, r, ok);
    }
    return true;
}

}  // namespace tools
