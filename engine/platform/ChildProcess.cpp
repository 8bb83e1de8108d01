/*
 * Spawns a program with its output on a pipe and follows it by polling. start() sets the pid and
 * the pipe's read end; readLines() cuts what has arrived into lines, and running() or stop() reaps
 * the process and records its exit code. The pid and the pipe end separately, so output can still
 * be read after running() has returned false.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

int codeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program killed by signal 9 gives 128 + 9 = 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
    stop(1000);
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                         std::string& error) {
    if (pid_ > 0) {
        error = "a program is already running";
        return false;
    }
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the copies made by
    // dup2 as 1 and 2 lack the flag and survive. A stray write end elsewhere would delay the end
    // of output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The game keeps the end-of-session signals off its threads; the program must hear them.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, s);
    // Both settings are needed: blocked signals and ignored signals are each inherited across
    // exec.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 makes the child's pid its group id, which is why stop() can signal `-group`.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so `failed` is what strerror gets, not errno.
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this process held a write end, read() could never report the end of output.
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        error = "cannot start " + program + ": " + std::strerror(failed);
        return false;
    }
    // Non-blocking, so the loop in readLines() stops with an error when the pipe is empty instead
    // of waiting.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    output_ = fds[0];
    exitCode_ = -1;
    pending_.clear();
    return true;
}

std::vector<std::string> ChildProcess::readLines() {
    std::vector<std::string> lines;
    bool ended = false;
    if (output_ >= 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n > 0) {
                pending_.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) ended = true;
            if (n < 0 && errno == EINTR) continue;
            break;
        }
    }
    size_t start = 0;
    // "ab\ncd" yields "ab" and keeps "cd" in `pending_` until its line end or the end of output
    // arrives.
    for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(pending_.substr(start, end - start));
    pending_.erase(0, start);
    if (ended) {
        if (!pending_.empty()) lines.push_back(pending_);
        pending_.clear();
        close(output_);
        output_ = -1;
    }
    return lines;
}

void ChildProcess::waitForOutput(int ms) {
    // Without a pipe the full time is slept, so a caller polling in a loop does not spin.
    if (output_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    pollfd p{output_, POLLIN, 0};
    poll(&p, 1, ms);
}

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for; its status is unknown, so the code
    // becomes -1.
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
        exitCode_ = r == pid_ ? codeOf(status) : -1;
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::stop(int graceMs) {
    if (pid_ > 0) {
        // A copy, because running() sets `pid_` to -1 once it reaps the leader while the group
        // must still be signalled.
        const pid_t group = pid_;
        kill(-group, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
        // The leader goes first; the rest of its group may still be ending its own children.
        auto groupAlive = [&] { return running() || kill(-group, 0) == 0; };
        while (groupAlive() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Sent even when the leader has gone, for members of the group that outlasted the grace
        // time.
        kill(-group, SIGKILL);
        if (pid_ > 0) {
            int status = 0;
            if (waitpid(group, &status, 0) == group) exitCode_ = codeOf(status);
            pid_ = -1;
        }
    }
    if (output_ >= 0) {
        close(output_);
        output_ = -1;
    }
}

}  // namespace platform
