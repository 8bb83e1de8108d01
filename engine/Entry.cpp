#include "engine/Entry.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/TickScheduler.h"
#include "engine/Words.h"
#include "engine/platform/Platform.h"

namespace {

using namespace std::chrono_literals;
using Lock = std::lock_guard<std::recursive_mutex>;

int runGuarded(const ProgramWindows& windows);

bool& endingFailed() {
    static bool failed = false;
    return failed;
}

void box(const std::string& text) {
    platform::desktopPort().messageBox(text, "");
}

// A failure's box: what failed, then the message of the step that failed (which file, which
// key), when there is one.
void boxWithDetail(const std::string& what) {
    box(lastErrorText().empty() ? what : what + ": " + lastErrorText());
}

// Every way out of the program stops the tick thread first, then ends the windows that
// are still open (a dialog over the game, the game itself when the loop ended otherwise)
// through their usual teardown, newest first, so each gives back what it holds.
int finish(int code) {
    stopTickThread(1000);
    Lock lock(platform::engineLock());
    for (const WindowRef<OWindow>& ref : windowsNewestFirst()) {
        OWindow* w = ref;
        if (!w) continue;
        w->setMainWindow(false);  // the program is ending already
        w->destroy();
    }
    return code;
}

void setUp(uint32_t background, OWindowSetup::Style style, int32_t w, int32_t h) {
    OWindowSetup& s = windowSetup();
    s.background = background;
    s.style = style;
    s.clientWidth = w;
    s.clientHeight = h;
}

// Makes a window with `make` and opens it; `main` marks the window whose closing ends the
// program. When it cannot be made or opened, the window is gone again, `tellOpenFailure` has
// told the player why it did not open (when it was made but would not open), and the result
// is null with `failure` the exit code: 1 not made or not opened, 2 made but failed.
OWindow* makeAndOpen(const std::function<OWindow*()>& make, bool main,
                     const std::function<void()>& tellOpenFailure, int& failure) {
    // Windows and their contents are made under the engine lock, like all engine work,
    // so the tick thread never sees a half-built window or object.
    std::unique_lock<std::recursive_mutex> making(platform::engineLock());
    OWindow* w = make();
    making.unlock();
    if (!w) {
        failure = 1;
        return nullptr;
    }
    if (w->failed()) {
        w->destroy();
        failure = 2;
        return nullptr;
    }
    w->setMainWindow(main);
    if (!w->open()) {
        tellOpenFailure();
        w->destroy();
        failure = 1;
        return nullptr;
    }
    return w;
}

int run(const ProgramWindows& windows) {
    if (!windows.makeIntro) {
        box("Could not read clip");
        return 1;
    }
    lastErrorText().clear();  // only this run's failures are told
    setUp(0xFFC0C0, OWindowSetup::styleNoCaption | OWindowSetup::styleFixedSize, 400, 400);
    int failure = 0;
    OWindow* intro = makeAndOpen(
        windows.makeIntro, false, [] { boxWithDetail(tr("Could not read clip")); }, failure);
    if (!intro) return finish(failure);
    // The player may close the intro at any time: from here on it is known only by reference.
    const WindowRef<OWindow> introRef = intro;
    OWindow* game = nullptr;
    platform::Message msg;
    for (;;) {
        if (!platform::messagePort().getMessage(msg)) {
            if (!tickFailure().empty()) box(tickFailure());
            return finish(msg.code);
        }
        OWindow::dispatch(msg);
        if (game) continue;
        int result = 0;
        {
            Lock lock(platform::engineLock());
            // The player closed the intro before it was done: the program just ends.
            intro = introRef;
            if (!intro) return finish(0);
            if (!intro->closed()) continue;
            result = windows.introResult ? windows.introResult(*intro) : 0;
            intro->destroy();
        }
        if (result == 0) {
            boxWithDetail("Could not read clip");
            return finish(1);
        }
        if (result == 1) {
            box(lastErrorText());
            return finish(1);
        }
        if (result != 100 || !windows.makeGame) {
            boxWithDetail(tr("Could not load data"));
            return finish(1);
        }
        setUpGameWindow();
        game = makeAndOpen(
            windows.makeGame, true, [] { box(lastErrorText()); }, failure);
        if (!game) return finish(failure);
        Lock lock(platform::engineLock());
        game->compose(false);
        // Loading made and dropped a great many small blocks (the clip files, the parameter
        // text, every level): give the free memory back instead of keeping it for the run.
        malloc_trim(0);
    }
}

}  // namespace

std::string& lastErrorText() {
    static std::string text;
    return text;
}

void reportEndingFailure(const std::string& text) {
    std::fprintf(stderr, "grubler: %s\n", text.c_str());
    std::fflush(stderr);
    endingFailed() = true;
}

void setUpGameWindow() {
    setUp(0x656D7A,
          OWindowSetup::styleNoCaption | OWindowSetup::styleFixedSize | OWindowSetup::styleBorder,
          800, 600);
}

int runProgram(const ProgramWindows& windows) {
    endingFailed() = false;
    const int code = runGuarded(windows);
    return code == 0 && endingFailed() ? 1 : code;
}

namespace {

int runGuarded(const ProgramWindows& windows) {
    // The display went away: the windows cannot be shown any more, but what they hold (the
    // game in progress) is still saved by their own closing, if the engine can be had soon.
    platform::setDisplayLostHandler([] {
        std::unique_lock<std::recursive_mutex> lock(platform::engineLock(), std::defer_lock);
        for (int i = 0; i < 30 && !lock.try_lock(); ++i) std::this_thread::sleep_for(10ms);
        if (!lock.owns_lock()) return;
        for (const WindowRef<OWindow>& ref : windowsNewestFirst()) {
            try {
                if (OWindow* w = ref; w && !w->closing()) w->closeContents();
            } catch (...) {
            }
        }
    });
    try {
        return run(windows);
    } catch (const std::exception& e) {
        // Nothing in the game should throw this far; if it does, say so and stop.
        box(e.what()[0] ? e.what() : "Unexpected error");
    } catch (...) {
        box("Unexpected error");
    }
    return finish(exitFailure);
}

}  // namespace
