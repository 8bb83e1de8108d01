/*
 * Starts and stops an X server and a window manager as child processes, and points the environment
 * of the test process at them. PrivateDesktop::start() checks the tools, makes the scratch folder,
 * starts Xvfb and reads its display number from a pipe, sets the variables, and only then starts
 * openbox, which needs them. stop() undoes the processes and the folder but leaves the variables
 * set. Child handles a single process from fork to reaping.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PrivateDesktop.h"

namespace desktop {

bool Child::start(const std::vector<std::string>& argv, int closeInChild) {
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // This setting survives the exec. Linux sends the signal when the thread that forked ends,
        // so start() belongs on a thread that lives as long as the child is needed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (closeInChild >= 0) close(closeInChild);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. start() has already returned true in the parent by then,
        // so only running() shows the failure. _exit leaves the parent's exit handlers and copied
        // stream buffers alone.
        _exit(127);
    }
    return true;
}

bool Child::running() {
    // waitpid gives 0 while the child lives. The call that finds it ended also reaps it, and later
    // calls get an error, which counts as not running too.
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

void Child::stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Up to 100 waits of 10 ms give the child about a second to end by itself before it is killed.
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Makes a second stop() do nothing, so the destructor may follow an explicit call.
    pid = -1;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so even with ms at 0 the condition is asked once.
    return done();
}

bool PrivateDesktop::start(std::string& why, const std::string& screen, int dpi) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "import", "wmctrl"}) {
        if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
            why = std::string(tool) + " is not installed: no real desktop for this test";
            return false;
        }
    }
    char tmpl[] = "/tmp/grubler-desktop-XXXXXX";
    if (!mkdtemp(tmpl)) {
        why = "no temporary directory";
        return false;
    }
    dir_ = tmpl;
    // Xvfb tells the display it took once it accepts clients; a server that cannot start
    // closes the pipe without a number.
    int fds[2];
    if (pipe(fds) == 0) {
        std::vector<std::string> argv{"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                      "-screen",   "0",          screen,
                                      "-nolisten", "tcp"};
        if (dpi > 0) argv.insert(argv.end(), {"-dpi", std::to_string(dpi)});
        if (xvfb_.start(argv, fds[0])) {
            // The parent must give up its copy of the write end. Otherwise the read would not see
            // the pipe close when Xvfb dies, and the loop would sit out its 10 seconds.
            close(fds[1]);
            std::string digits;
            char c = 0;
            pollfd pfd{fds[0], POLLIN, 0};
            while (poll(&pfd, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') digits += c;
            if (!digits.empty() && xvfb_.running()) display_ = std::atoi(digits.c_str());
        } else {
            close(fds[1]);
        }
        close(fds[0]);
    }
    if (display_ < 0) {
        why = "cannot start Xvfb: no X server for this test";
        stop();
        return false;
    }
    // Set in this process, so openbox and the commands started later inherit them.
    setenv("DISPLAY", (":" + std::to_string(display_)).c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (wm_.start({"openbox", "--sm-disable"})) {
        waitFor([] { return std::system("wmctrl -m >/dev/null 2>&1") == 0; }, 5000);
        // openbox names itself before it has finished taking over the screen; a window
        // mapped in that moment may never see its MapNotify, and SDL waits for it forever.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return true;
}

void PrivateDesktop::stop() {
    // The window manager is a client of the server and goes first. This also runs after a start()
    // that failed halfway, when some of these were never begun.
    wm_.stop();
    xvfb_.stop();
    display_ = -1;
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
    }
}

}  // namespace desktop
