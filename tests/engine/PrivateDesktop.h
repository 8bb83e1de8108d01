#pragma once
// A private X desktop for the tests that open real windows: an Xvfb server of their own
// (which picks a free display itself, so tests running side by side never share one),
// openbox as the window manager, and HOME and the XDG folders in a scratch directory.
// Everything it starts dies with the test, even when the test crashes.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace desktop {

// A child process that is killed when the test process ends.
struct Child {
    pid_t pid = -1;
    // Starts argv[0] with its output thrown away; closeInChild is closed in the child.
    bool start(const std::vector<std::string>& argv, int closeInChild = -1);
    bool running();
    void stop();
    ~Child() { stop(); }
};

// Polls `done` every 20 ms until it is true or `ms` have passed; returns its last answer.
bool waitFor(const std::function<bool()>& done, int ms);

// The desktop itself. start() returns false with a reason in `why` when no X server can be
// had here; the caller then skips its test. `screen` is Xvfb's WIDTHxHEIGHTxDEPTH; a `dpi`
// above 0 gives the screen that density.
class PrivateDesktop {
public:
    bool start(std::string& why, const std::string& screen = "1024x768x24", int dpi = 0);
    void stop();
    ~PrivateDesktop() { stop(); }
    const std::string& scratch() const { return dir_; }
    int display() const { return display_; }

private:
    Child xvfb_, wm_;
    std::string dir_;
    int display_ = -1;
};

}  // namespace desktop
