#include "engine/platform/SignalWatch.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::mutex handlerLock;
std::function<void(int)> handler;
std::atomic<int> boxDepth{0};
std::atomic<int> boxExitCode{1};

sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// In a child process (the browser launcher, the process that shows a message box): the
// signals work as usual again, and a message box's helper ends with the game.
void inChild() {
    const sigset_t set = watchedSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    if (boxDepth.load() > 0) prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Ends the program's own child processes (the helper that shows a message box) and waits
// for them, so that none outlives the game, not even as an unreaped entry.
void endChildren() {
    std::vector<pid_t> children;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* t = readdir(tasks)) {
            if (t->d_name[0] == '.') continue;
            std::ifstream in(std::string("/proc/self/task/") + t->d_name + "/children");
            for (pid_t c = 0; in >> c;) children.push_back(c);
        }
        closedir(tasks);
    }
    for (pid_t c : children) kill(c, SIGKILL);
    for (pid_t c : children) waitpid(c, nullptr, 0);
}

void watch() {
    const sigset_t set = watchedSignals();
    std::chrono::steady_clock::time_point first{};
    for (bool received = false;;) {
        int signo = 0;
        if (sigwait(&set, &signo) != 0) continue;
        const auto now = std::chrono::steady_clock::now();
        if (!received) {
            received = true;
            first = now;
        } else if (now - first > std::chrono::seconds(1)) {
            // Asked again a while later: whatever should have ended the program did not (it is
            // stuck, or it never reads its messages). The signal now does what it always does.
            signal(signo, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signo);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            raise(signo);
        }
        // With a message box up the program has nothing left to save: it just ends.
        if (boxDepth.load() > 0) {
            endChildren();
            _exit(boxExitCode.load());
        }
        std::function<void(int)> h;
        {
            std::lock_guard<std::mutex> g(handlerLock);
            h = handler;
        }
        if (h) h(signo);
    }
}

}  // namespace

void SignalWatch::start(std::function<void(int)> onSignal) {
    {
        std::lock_guard<std::mutex> g(handlerLock);
        handler = std::move(onSignal);
    }
    static std::once_flag once;
    std::call_once(once, [] {
        const sigset_t set = watchedSignals();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        pthread_atfork(nullptr, nullptr, &inChild);
        std::thread(&watch).detach();
    });
}

SignalWatch::MessageBoxScope::MessageBoxScope(int exitCode) {
    boxExitCode = exitCode;
    ++boxDepth;
}

SignalWatch::MessageBoxScope::~MessageBoxScope() {
    --boxDepth;
}

}  // namespace platform
